// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The file format of the card library "Quintimg.dll", written by the deck generator
// and read by the game. Plain bytes, Qt Core only.
//
//   offset  size
//   0       8    magic "QUINTIMG"
//   8       32   SHA-256 of every byte from offset 40 to the end of the file
//   40      4    format version, 1
//   44      4    number of pictures n
//   48      4    length of the whole file
//   52      32n  index: per picture a name of up to 20 ASCII letters, digits or "_"
//                padded with zero bytes, the pixel ratio (1 or 2), the offset and the
//                length of its PNG data
//   ...          the PNG data
//
// Numbers are unsigned 32-bit big-endian. The seal over the rest of the file lets the
// reader turn away any damaged file before a single picture is looked at.
namespace cardbundle {

struct Picture {
    QString name;   // "CARD_1" ...
    int ratio = 1;  // 1 for the 71 x 96 picture, 2 for the one drawn at twice the resolution
    QByteArray png; // the encoded picture
};

// The name of a picture: "CARD_" and the card code 1..54 in the standard set, or
// "CARD4C_" and the face 1..52 in the four-colour set.
QString PictureName(int code, bool fourColour = false);
// Every picture the game uses: the 54 of the standard set, then the 52 four-colour faces.
QStringList RequiredNames();

// Largest file the reader accepts; the real library is well under a tenth of it.
constexpr qint64 kMaxFileSize = 32 * 1024 * 1024;

// The file holding the pictures in the order given. Names must be valid (see above).
QByteArray Write(const QList<Picture>& pictures);

// Stamps the seal over the file as it stands: the writer's last step, and the tests'
// way of making a damaged file that the seal alone would not reveal.
void Seal(QByteArray& file);

// Where a picture's PNG data lies in the file.
struct Entry {
    QString name;
    int ratio = 1;
    qsizetype offset = 0;
    qsizetype length = 0;
};

// The index of an intact, well-formed file in index order; nothing for any damage:
// wrong magic, seal or version, a length that is not the file's, an index or a picture
// reaching outside the file, a bad name or ratio, or a name held twice at one ratio.
// Nothing is copied and the PNG data is not decoded.
std::optional<QList<Entry>> ReadIndex(const QByteArray& file);

// The pictures of a file that ReadIndex accepts, in index order, each with a copy of its
// data; nothing when it refuses the file.
std::optional<QList<Picture>> Read(const QByteArray& file);

} // namespace cardbundle

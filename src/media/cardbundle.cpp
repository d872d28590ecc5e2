// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "media/cardbundle.h"

#include "rules/cards.h"

#include <QCryptographicHash>
#include <QSet>
#include <QtEndian>

#include <cstring>
#include <utility>

namespace cardbundle {

namespace {

// Builds and parses the card picture container in memory, with no file access of its own. Write
// lays down the header, the index and then the picture data, and calls Seal last because the hash
// covers everything after the seal field. ReadIndex goes the other way: it checks size, magic,
// seal, header numbers and each index entry, and gives up at the first mismatch. Read builds on it
// and copies the data out. Both directions share the constants below, so a layout change must be
// made in Write and ReadIndex together.
constexpr char kMagic[8] = {'Q', 'U', 'I', 'N', 'T', 'I', 'M', 'G'};
constexpr qsizetype kSealAt = 8;
constexpr qsizetype kSealSize = 32;
constexpr qsizetype kSealedFrom = kSealAt + kSealSize;
constexpr qsizetype kHeaderSize = kSealedFrom + 12;
constexpr qsizetype kNameSize = 20;
constexpr qsizetype kEntrySize = kNameSize + 12;
constexpr quint32 kVersion = 1;
constexpr quint32 kMaxPictures = 4096;

// The seal detects a damaged file; it is no guard against one made so on purpose.
QByteArray SealOf(const QByteArray& file) {
    return QCryptographicHash::hash(QByteArrayView(file).sliced(kSealedFrom), QCryptographicHash::Sha256);
}

void PutNumber(QByteArray& out, quint32 value) {
    const quint32 big = qToBigEndian(value);
    out.append(reinterpret_cast<const char*>(&big), sizeof big);
}

quint32 NumberAt(const QByteArray& file, qsizetype at) {
    return qFromBigEndian<quint32>(file.constData() + at);
}

bool ValidName(QByteArrayView name) {
    if (name.isEmpty())
        return false;
    // Plain ASCII ranges keep the answer independent of the locale.
    for (char c : name) {
        const bool ok =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

QString PictureName(int code, bool fourColour) {
    return (fourColour ? QStringLiteral("CARD4C_%1") : QStringLiteral("CARD_%1")).arg(code);
}

QStringList RequiredNames() {
    QStringList names;
    for (int code = kFirstCard; code <= kAltBackCard; ++code)
        names << PictureName(code);
    // The four-colour set stops at the last face; the codes after it exist only in the standard
    // set.
    for (int code = kFirstCard; code <= kLastCard; ++code)
        names << PictureName(code, true);
    return names;
}

void Seal(QByteArray& file) {
    // A file too short to hold the seal field is left as it is.
    if (file.size() >= kSealedFrom)
        file.replace(kSealAt, kSealSize, SealOf(file));
}

QByteArray Write(const QList<Picture>& pictures) {
    const auto count = static_cast<quint32>(pictures.size());
    QByteArray file(kMagic, sizeof kMagic);
    // Zero bytes hold the seal's place, so that later offsets are right before the hash is known.
    file.append(kSealSize, '\0');
    PutNumber(file, kVersion);
    PutNumber(file, count);
    // The total is worked out ahead because the header stores it. Two pictures of 100 and 200
    // bytes give 52 + 64 + 300 = 416, with their data at 116 and 216.
    qsizetype size = kHeaderSize + kEntrySize * pictures.size();
    for (const Picture& picture : pictures)
        size += picture.png.size();
    PutNumber(file, static_cast<quint32>(size));
    qsizetype dataAt = kHeaderSize + kEntrySize * pictures.size();
    for (const Picture& picture : pictures) {
        QByteArray name = picture.name.toLatin1();
        Q_ASSERT(ValidName(name) && name.size() <= kNameSize);
        // A name of exactly 20 characters fills the field and has no zero byte after it.
        name.resize(kNameSize, '\0');
        file.append(name);
        PutNumber(file, static_cast<quint32>(picture.ratio));
        PutNumber(file, static_cast<quint32>(dataAt));
        PutNumber(file, static_cast<quint32>(picture.png.size()));
        dataAt += picture.png.size();
    }
    // The data must follow in index order, since the offsets were added up that way.
    for (const Picture& picture : pictures)
        file.append(picture.png);
    Seal(file);
    return file;
}

std::optional<QList<Entry>> ReadIndex(const QByteArray& file) {
    const qsizetype size = file.size();
    // The size test comes first: the comparison, the hash and the fixed-offset reads below rely on
    // a whole header being there.
    if (size < kHeaderSize || size > kMaxFileSize ||
        std::memcmp(file.constData(), kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    if (SealOf(file) != QByteArrayView(file).sliced(kSealAt, kSealSize))
        return std::nullopt;
    const quint32 count = NumberAt(file, kSealedFrom + 4);
    if (NumberAt(file, kSealedFrom) != kVersion || NumberAt(file, kSealedFrom + 8) != quint64(size) ||
        count == 0 || count > kMaxPictures)
        return std::nullopt;
    // With count at most 4096 the index stays small, so this product cannot overflow.
    const qsizetype dataFrom = kHeaderSize + kEntrySize * qsizetype(count);
    if (dataFrom > size)
        return std::nullopt;

    QList<Entry> entries;
    entries.reserve(count);
    // Keyed by name and ratio, so one name may appear once at each ratio.
    QSet<std::pair<QString, int>> seen;
    for (qsizetype entry = kHeaderSize; entry < dataFrom; entry += kEntrySize) {
        const QByteArrayView field = QByteArrayView(file).sliced(entry, kNameSize);
        // The search for the end is bounded by the field, as a full-length name has no terminator.
        const QByteArrayView name = field.first(qsizetype(qstrnlen(field.data(), kNameSize)));
        // The padding after the name is all zero bytes.
        if (!ValidName(name) || field.sliced(name.size()).count('\0') != kNameSize - name.size())
            return std::nullopt;
        const quint32 ratio = NumberAt(file, entry + kNameSize);
        // Held in 64 bits so that offset plus length cannot wrap round and pass the bounds test.
        const qint64 at = NumberAt(file, entry + kNameSize + 4);
        const qint64 length = NumberAt(file, entry + kNameSize + 8);
        if ((ratio != 1 && ratio != 2) || at < dataFrom || length == 0 || at + length > size)
            return std::nullopt;
        Entry picture{QString::fromLatin1(name), int(ratio), at, length};
        if (seen.contains({picture.name, picture.ratio}))
            return std::nullopt;
        seen.insert({picture.name, picture.ratio});
        entries.append(std::move(picture));
    }
    return entries;
}

std::optional<QList<Picture>> Read(const QByteArray& file) {
    const std::optional<QList<Entry>> entries = ReadIndex(file);
    if (!entries)
        return std::nullopt;
    QList<Picture> pictures;
    pictures.reserve(entries->size());
    for (const Entry& entry : *entries)
        pictures.append(Picture{entry.name, entry.ratio, file.sliced(entry.offset, entry.length)});
    return pictures;
}

} // namespace cardbundle

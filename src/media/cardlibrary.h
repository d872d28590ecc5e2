// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include "media/cardbundle.h"

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <memory>
#include <optional>

// The card picture library: the file "Quintimg.dll" beside the program, holding the
// pictures "CARD_1" .. "CARD_52" (faces in card-code order) and "CARD_53", "CARD_54"
// (the ordinary and the alternative back), each 71 x 96, and a four-colour set of the
// faces, "CARD4C_1" .. "CARD4C_52". Every picture is also held drawn at twice the
// resolution under the same name, for screens with a pixel ratio above 1.
class CardLibrary {
  public:
    virtual ~CardLibrary() = default;
    // Opens "Quintimg.dll" in programDir (a folder path ending in a separator) and
    // checks it whole (see CheckCardLibrary). False when the file is missing, damaged
    // or lacks any picture. The pictures may be decoded after it has returned.
    virtual bool Load(const QString& programDir) = 0;
    // Says that Load(programDir) is coming: the library may begin reading and checking
    // the file at once, beside the caller, so that the load only waits for the verdict. The load answers
    // exactly as without it; until then nothing is fetched.
    virtual void Preload(const QString& programDir) { (void)programDir; }
    // After a preload, its pictures are decoded only from this call (or the first fetch)
    // on, so that the decoding need not compete with the making of the first window.
    virtual void StartDecoding() {}
    // Waits for the pictures of a load to be decoded (starting it, after a preload) and
    // says whether every picture the game uses decoded. Data that does not decode behind
    // a good seal (a file re-sealed on purpose) passes the load but not this.
    virtual bool Complete() { return true; }
    // The picture of that name, owned by the caller (a cheap shared copy of the one
    // decoded once after the load); a null pixmap when the library holds no such name,
    // its picture did not decode, or no library is loaded. On a screen with a pixel
    // ratio above 1 it is the picture drawn at twice the resolution, with a device pixel
    // ratio of 2, so it still lays out at 71 x 96. Call it on the user-interface thread.
    virtual QPixmap Fetch(const QString& name) = 0;
    // Closes the library; later fetches give null pixmaps.
    virtual void Release() = 0;

    // With the four-colour deck on, the faces "CARD_1" .. "CARD_52" are fetched from
    // the four-colour set; the backs are the same in both. Off at first.
    void SetFourColour(bool on) { m_fourColour = on; }
    bool FourColour() const { return m_fourColour; }

  private:
    bool m_fourColour = false;
};

// The real library, reading the file format written by the build. Its load checks the
// file on the calling thread and hands the decoding of the pictures to a thread of its
// own, so that the game's first window does not wait for them; the first fetch does.
std::unique_ptr<CardLibrary> MakeFileCardLibrary();

// Checks a whole card library file without decoding a picture, and gives the pictures
// of one pixel ratio (1 or 2) in file order. Nothing when the file is damaged (see
// cardbundle::ReadIndex), when any picture the game uses is missing at either ratio, or when
// the PNG header of any picture, at either ratio, does not give 71 x 96 times its ratio.
std::optional<QList<cardbundle::Picture>> CheckCardLibrary(const QByteArray& file, int ratio);
// The pictures decoded, by name, ready to be shown: premultiplied alpha, and the device
// pixel ratio each was drawn for. A picture whose data does not decode behind a good
// seal (only a file made so on purpose can have one) is left out, and so fetches as a
// name the library does not hold.
QHash<QString, QImage> DecodeCardPictures(const QList<cardbundle::Picture>& pictures);
// One picture's PNG data as the library decodes it: an image of exactly 71 x 96 times
// the ratio, or a null image. The size is read from the PNG header before anything is
// decoded, so that no file can make the game allocate more than a picture needs.
QImage DecodeCardPicture(const QByteArray& png, int ratio);

#pragma once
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
    // checks it whole, every picture decoded. False when the file is missing, damaged
    // or lacks any picture.
    virtual bool Load(const QString& programDir) = 0;
    // The picture of that name, owned by the caller (a cheap shared copy of the one
    // decoded at load); a null pixmap when the library holds no such name or is not
    // loaded. On a screen with a pixel ratio above 1 it is the picture drawn at twice
    // the resolution, with a device pixel ratio of 2, so it still lays out at 71 x 96.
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

// The real library, reading the file format written by the build.
std::unique_ptr<CardLibrary> MakeFileCardLibrary();

// Checks a whole card library file and decodes the pictures of one pixel ratio (1 or
// 2), by name. Nothing when the file is damaged (see cardbundle::Read), when any picture
// the game uses is missing at either ratio, when the PNG header of any picture does
// not give 71 x 96 times its ratio, or when a picture of the ratio asked for does not
// decode. The other ratio's pictures are sealed with the rest of the file but left
// undecoded, which halves the work at start-up.
std::optional<QHash<QString, QImage>> DecodeCardLibrary(const QByteArray& file, int ratio);
// One picture's PNG data as the library decodes it: an image of exactly 71 x 96 times
// the ratio, or a null image. The size is read from the PNG header before anything is
// decoded, so that no file can make the game allocate more than a picture needs.
QImage DecodeCardPicture(const QByteArray& png, int ratio);

#pragma once
#include <QPixmap>
#include <QString>

#include <memory>

// The card picture library: the file "Quintimg.dll" beside the program, holding the
// pictures "CARD_1" .. "CARD_52" (faces in card-code order) and "CARD_53", "CARD_54"
// (the ordinary and the alternative back), each 71 x 96.
class CardLibrary {
  public:
    virtual ~CardLibrary() = default;
    // Opens "Quintimg.dll" in programDir (a folder path ending in a separator).
    // False when the file is missing or is not a card library.
    virtual bool Load(const QString& programDir) = 0;
    // A freshly made picture for the name, owned by the caller; a null pixmap when the
    // library holds no such name or is not loaded.
    virtual QPixmap Fetch(const QString& name) = 0;
    // Closes the library; later fetches give null pixmaps.
    virtual void Release() = 0;
};

// The real library, reading the file format written by the build.
std::unique_ptr<CardLibrary> MakeFileCardLibrary();

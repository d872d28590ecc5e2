// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Any bytes as the card library file: the loader's checks must neither crash nor let
// anything malformed through. Each input is tried as it is, which the seal turns away
// unless it was made right, and again under a fresh seal, so that the index and
// picture checks behind the seal meet damaged files as well.
#include "media/cardbundle.h"
#include "media/cardlibrary.h"

#include <QSet>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

void Check(const QByteArray& file) {
    const auto pictures = cardbundle::Read(file);
    const auto checked = CheckCardLibrary(file, 1);
    Require(pictures || !checked, "a file the reader refused passed the checks");
    if (!pictures)
        return;
    for (const cardbundle::Picture& picture : *pictures) {
        Require(picture.ratio == 1 || picture.ratio == 2, "a ratio other than 1 or 2");
        Require(!picture.png.isEmpty(), "an empty picture");
        const QImage image = DecodeCardPicture(picture.png, picture.ratio);
        Require(image.isNull() || image.size() == QSize(71, 96) * picture.ratio,
                "a picture of the wrong size");
    }
    // What was read comes back unchanged through the writer.
    const auto again = cardbundle::Read(cardbundle::Write(*pictures));
    Require(again && again->size() == pictures->size(), "the written file does not read back");
    for (qsizetype i = 0; i < pictures->size(); ++i) {
        const cardbundle::Picture& a = pictures->at(i);
        const cardbundle::Picture& b = again->at(i);
        Require(a.name == b.name && a.ratio == b.ratio && a.png == b.png,
                "a picture changed in a round trip");
    }
    if (checked) {
        // Every picture the game uses is there at this ratio; those that decode are
        // ready to be shown at their size, and nothing else is handed out.
        QSet<QString> names;
        for (const cardbundle::Picture& picture : *checked) {
            Require(picture.ratio == 1, "a picture of the other ratio kept");
            names.insert(picture.name);
        }
        for (const QString& name : cardbundle::RequiredNames())
            Require(names.contains(name), "a picture missing");
        const QHash<QString, QImage> images = DecodeCardPictures(*checked);
        for (auto it = images.cbegin(); it != images.cend(); ++it)
            Require(names.contains(it.key()) && it.value().size() == QSize(71, 96),
                    "a decoded picture of the wrong name or size");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Not copied: the sanitizer then sees the input's exact end.
    Check(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    QByteArray sealed(reinterpret_cast<const char*>(data), qsizetype(size));
    cardbundle::Seal(sealed);
    Check(sealed);
    return 0;
}

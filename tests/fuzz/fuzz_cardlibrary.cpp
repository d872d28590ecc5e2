// Any bytes as the card library file: the loader's checks must neither crash nor let
// anything malformed through. Each input is tried as it is, which the seal turns away
// unless it was made right, and again under a fresh seal, so that the index and
// picture checks behind the seal meet damaged files as well.
#include "media/cardbundle.h"
#include "media/cardlibrary.h"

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
    const auto images = DecodeCardLibrary(file, 1);
    Require(pictures || !images, "a file the reader refused was decoded");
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
    if (images) {
        for (const QString& name : cardbundle::RequiredNames())
            Require(images->value(name).size() == QSize(71, 96), "a picture missing");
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

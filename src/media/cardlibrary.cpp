#include "media/cardlibrary.h"

#include "media/cardbundle.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QSet>

namespace {

constexpr int kWidth = 71;
constexpr int kHeight = 96;

// The library file is read whole and checked before any picture is handed out: the
// seal over every byte, the index, the size of every picture. The pictures of the
// screen's pixel ratio are decoded here, once; a fetch hands out a shared copy.
class FileCardLibrary : public CardLibrary {
  public:
    bool Load(const QString& programDir) override {
        Release();
        QFile file(programDir + QStringLiteral("Quintimg.dll"));
        if (!QFileInfo(file).isFile() || file.size() > cardbundle::kMaxFileSize ||
            !file.open(QIODevice::ReadOnly))
            return false;
        // Only the pictures for this screen are kept: at a pixel ratio above 1 those
        // drawn at twice the resolution, marked so that they lay out at 71 x 96.
        const int ratio = qGuiApp && qGuiApp->devicePixelRatio() > 1.0 ? 2 : 1;
        const std::optional<QHash<QString, QImage>> images = DecodeCardLibrary(file.readAll(), ratio);
        if (!images)
            return false;
        for (auto it = images->cbegin(); it != images->cend(); ++it) {
            QPixmap pixmap = QPixmap::fromImage(it.value());
            pixmap.setDevicePixelRatio(ratio);
            m_pictures.insert(it.key(), pixmap);
        }
        return true;
    }

    QPixmap Fetch(const QString& name) override {
        if (FourColour() && name.startsWith(QLatin1String("CARD_"))) {
            const auto face = m_pictures.constFind(QStringLiteral("CARD4C_") + name.mid(5));
            if (face != m_pictures.cend())
                return face.value();
        }
        return m_pictures.value(name);
    }

    void Release() override { m_pictures.clear(); }

  private:
    QHash<QString, QPixmap> m_pictures; // empty while no library is loaded
};

} // namespace

std::unique_ptr<CardLibrary> MakeFileCardLibrary() {
    return std::make_unique<FileCardLibrary>();
}

namespace {

// The size a picture's PNG header gives, read without decoding the picture.
QSize HeaderSize(const QByteArray& png) {
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer, "png").size();
}

} // namespace

std::optional<QHash<QString, QImage>> DecodeCardLibrary(const QByteArray& file, int ratio) {
    const std::optional<QList<cardbundle::Picture>> pictures = cardbundle::Read(file);
    if (!pictures)
        return std::nullopt;
    // Every name the game asks for, at both ratios, before anything is decoded.
    QSet<QString> ones;
    QSet<QString> twos;
    for (const cardbundle::Picture& picture : *pictures)
        (picture.ratio == 1 ? ones : twos).insert(picture.name);
    for (const QString& name : cardbundle::RequiredNames()) {
        if (!ones.contains(name) || !twos.contains(name))
            return std::nullopt;
    }
    QHash<QString, QImage> images;
    for (const cardbundle::Picture& picture : *pictures) {
        if (picture.ratio == ratio) {
            const QImage image = DecodeCardPicture(picture.png, picture.ratio);
            if (image.isNull())
                return std::nullopt;
            images.insert(picture.name, image);
        } else if (HeaderSize(picture.png) != QSize(kWidth, kHeight) * picture.ratio) {
            return std::nullopt;
        }
    }
    return images;
}

QImage DecodeCardPicture(const QByteArray& png, int ratio) {
    const QSize size = QSize(kWidth, kHeight) * ratio;
    if (HeaderSize(png) != size)
        return {};
    QImage image;
    return image.loadFromData(png, "PNG") && image.size() == size ? image : QImage();
}

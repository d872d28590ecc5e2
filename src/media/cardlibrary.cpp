// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "media/cardlibrary.h"

#include "media/cardbundle.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <future>
#include <memory>

namespace {

constexpr int kWidth = 71;
constexpr int kHeight = 96;

// Only the pictures for this screen are kept: at a pixel ratio above 1 those drawn at
// twice the resolution, marked so that they lay out at 71 x 96. Asked on the
// user-interface thread.
int ScreenRatio() {
    return qGuiApp && qGuiApp->devicePixelRatio() > 1.0 ? 2 : 1;
}

// The checked pictures of one ratio of the library file in programDir; nothing when the
// file is missing, too large, unreadable or fails the checks.
std::optional<QList<cardbundle::Picture>> ReadCardLibrary(const QString& programDir, int ratio) {
    QFile file(programDir + QStringLiteral("Quintimg.dll"));
    if (!QFileInfo(file).isFile() || file.size() > cardbundle::kMaxFileSize ||
        !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return CheckCardLibrary(file.readAll(), ratio);
}

// The library file is read whole and checked before the load answers: the seal over
// every byte, the index, the size of every picture. The pictures of the screen's pixel
// ratio are then decoded on a thread of the library's own while the game goes on
// starting; the first fetch waits for them and makes them pixmaps, once, and every
// fetch hands out a shared copy. After a preload, the reading and checking run on that
// thread as well, and the load only waits for their verdict; the decoding then waits
// to be let go (or for the first fetch), so that it does not hold up the first window.
class FileCardLibrary : public CardLibrary {
  public:
    ~FileCardLibrary() override { Release(); }

    void Preload(const QString& programDir) override {
        Release();
        m_preloaded = programDir;
        auto verdict = std::make_shared<std::promise<bool>>();
        m_verdict = verdict->get_future();
        m_go = std::make_shared<std::promise<bool>>();
        m_decoding = std::async(std::launch::async, [programDir, ratio = ScreenRatio(), verdict,
                                                     go = m_go->get_future()]() mutable {
            std::optional<QList<cardbundle::Picture>> pictures;
            try {
                pictures = ReadCardLibrary(programDir, ratio);
            } catch (...) {
                verdict->set_value(false);
                throw;
            }
            verdict->set_value(pictures.has_value());
            // Told to decode, or that the pictures are not wanted.
            if (!pictures || !go.get())
                return QHash<QString, QImage>();
            return DecodeCardPictures(*pictures);
        });
    }

    void StartDecoding() override { LetGo(true); }

    bool Load(const QString& programDir) override {
        if (m_verdict.valid() && programDir == m_preloaded) {
            m_loaded = m_verdict.get();
            if (!m_loaded)
                Release();
            return m_loaded;
        }
        Release();
        std::optional<QList<cardbundle::Picture>> pictures = ReadCardLibrary(programDir, ScreenRatio());
        if (!pictures)
            return false;
        m_decoding = std::async(std::launch::async,
                                [pictures = std::move(*pictures)] { return DecodeCardPictures(pictures); });
        m_loaded = true;
        return true;
    }

    QPixmap Fetch(const QString& name) override {
        if (!m_loaded)
            return {};
        if (m_decoding.valid()) {
            LetGo(true);
            TakeDecoded();
        }
        if (FourColour() && name.startsWith(QLatin1String("CARD_"))) {
            const auto face = m_pictures.constFind(QStringLiteral("CARD4C_") + name.mid(5));
            if (face != m_pictures.cend())
                return face.value();
        }
        return m_pictures.value(name);
    }

    bool Complete() override {
        if (!m_loaded)
            return false;
        if (m_decoding.valid()) {
            LetGo(true);
            TakeDecoded();
        }
        const QStringList names = cardbundle::RequiredNames();
        return std::all_of(names.cbegin(), names.cend(),
                           [this](const QString& name) { return m_pictures.contains(name); });
    }

    void Release() override {
        // A reading or decoding under way is finished and thrown away.
        m_verdict = {};
        m_preloaded.clear();
        LetGo(false);
        if (m_decoding.valid()) {
            try {
                m_decoding.get();
            } catch (...) {
                // Nothing was kept of it.
            }
        }
        m_pictures.clear();
        m_loaded = false;
    }

  private:
    // Lets a preload's decoding go on (or drops it), once.
    void LetGo(bool decode) {
        if (m_go) {
            m_go->set_value(decode);
            m_go.reset();
        }
    }

    // Waits for the decoding and keeps its pictures as pixmaps. The images are already
    // in the pixmaps' own format and pixel ratio, and each pixmap takes its image over,
    // so no pixel is converted or copied here.
    void TakeDecoded() {
        QHash<QString, QImage> images = m_decoding.get();
        for (auto it = images.begin(); it != images.end(); ++it)
            m_pictures.insert(it.key(), QPixmap::fromImage(std::move(it.value()), Qt::NoOpaqueDetection));
    }

    // Between a preload and its load: the folder, and whether its file passed the checks.
    QString m_preloaded;
    std::future<bool> m_verdict;
    // Set after a preload until its decoding is let go or dropped.
    std::shared_ptr<std::promise<bool>> m_go;
    // The pictures being decoded; valid from a load (or preload) until the first fetch
    // or the release.
    std::future<QHash<QString, QImage>> m_decoding;
    bool m_loaded = false;
    QHash<QString, QPixmap> m_pictures; // empty until the first fetch after a load
};

// The size a picture's PNG header gives, read without decoding anything: the header
// chunk comes first, after the eight-byte signature. An invalid size when the data does
// not start as a PNG file does.
QSize HeaderSize(QByteArrayView png) {
    static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR";
    constexpr qsizetype kSignatureSize = sizeof kSignature - 1;
    if (png.size() < kSignatureSize + 8 || !png.startsWith(QByteArrayView(kSignature, kSignatureSize)))
        return {};
    const quint32 width = qFromBigEndian<quint32>(png.constData() + kSignatureSize);
    const quint32 height = qFromBigEndian<quint32>(png.constData() + kSignatureSize + 4);
    if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu)
        return {};
    return QSize(int(width), int(height));
}

} // namespace

std::unique_ptr<CardLibrary> MakeFileCardLibrary() {
    return std::make_unique<FileCardLibrary>();
}

std::optional<QList<cardbundle::Picture>> CheckCardLibrary(const QByteArray& file, int ratio) {
    const std::optional<QList<cardbundle::Entry>> entries = cardbundle::ReadIndex(file);
    if (!entries)
        return std::nullopt;
    // Every name the game asks for, at both ratios.
    QSet<QString> ones;
    QSet<QString> twos;
    for (const cardbundle::Entry& entry : *entries)
        (entry.ratio == 1 ? ones : twos).insert(entry.name);
    for (const QString& name : cardbundle::RequiredNames()) {
        if (!ones.contains(name) || !twos.contains(name))
            return std::nullopt;
    }
    // Every picture's size, read in place; only the data of this ratio's pictures is
    // copied out of the file.
    QList<cardbundle::Picture> pictures;
    for (const cardbundle::Entry& entry : *entries) {
        const QByteArrayView png = QByteArrayView(file).sliced(entry.offset, entry.length);
        if (HeaderSize(png) != QSize(kWidth, kHeight) * entry.ratio)
            return std::nullopt;
        if (entry.ratio == ratio)
            pictures.append(cardbundle::Picture{entry.name, entry.ratio, png.toByteArray()});
    }
    return pictures;
}

QHash<QString, QImage> DecodeCardPictures(const QList<cardbundle::Picture>& pictures) {
    QHash<QString, QImage> images;
    images.reserve(pictures.size());
    for (const cardbundle::Picture& picture : pictures) {
        const QImage image = DecodeCardPicture(picture.png, picture.ratio);
        if (image.isNull())
            continue;
        // The format a pixmap keeps a picture in on a screen of 24 or 32 bits; a picture
        // drawn at twice the resolution lays out at half its size in pixels.
        QImage ready = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                     : QImage::Format_RGB32);
        ready.setDevicePixelRatio(picture.ratio);
        images.insert(picture.name, ready);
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

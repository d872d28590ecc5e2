#include "media/cardlibrary.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QResource>
#include <QtGlobal>

#include <atomic>

namespace {

// The library file is a binary resource bundle whose entries are the pictures under
// their own names ("CARD_1" .. "CARD_54") at the bundle's root.
class FileCardLibrary : public CardLibrary {
  public:
    ~FileCardLibrary() override { Release(); }

    bool Load(const QString& programDir) override {
        Release();
        const QString file = programDir + QStringLiteral("Quintimg.dll");
        // A bundle starts with a 20-byte header. Shorter files are turned away here,
        // also because Qt 6.4 leaks a buffer when it refuses an empty file.
        const QFileInfo info(file);
        if (!info.isFile() || info.size() < 20)
            return false;
        // Every load maps the bundle under a root of its own, so that a reload never
        // meets pictures of an earlier bundle still registered elsewhere.
        static std::atomic<int> s_loads{0};
        const QString root = QStringLiteral("/quintimg-%1").arg(++s_loads);
        if (!QResource::registerResource(file, root))
            return false;
        m_file = file;
        m_root = root;
        // A bundle without a readable first card is not a card library.
        QImageReader probe(Path(QStringLiteral("CARD_1")));
        if (!probe.canRead()) {
            probe.setFileName(QString()); // closes the resource before it is unmapped
            Release();
            return false;
        }
        return true;
    }

    QPixmap Fetch(const QString& name) override {
        // A name with a separator could reach outside the library's own folder.
        if (m_root.isEmpty() || name.isEmpty() || name.contains(QLatin1Char('/')))
            return {};
        // Read through QImage rather than QPixmap(path): the caller gets a picture of
        // its own, never a shared copy from the pixmap cache.
        const QImage image(Path(name));
        return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
    }

    void Release() override {
        if (m_root.isEmpty())
            return;
        // Fails while a QResource on the bundle is still alive, which would keep the
        // file mapped for good; none of ours outlives a call.
        if (!QResource::unregisterResource(m_file, m_root))
            qWarning("Card library %s stayed mapped at %s", qPrintable(m_file), qPrintable(m_root));
        m_file.clear();
        m_root.clear();
    }

  private:
    QString Path(const QString& name) const { return QLatin1Char(':') + m_root + QLatin1Char('/') + name; }

    QString m_file;
    QString m_root; // empty while no library is loaded
};

} // namespace

std::unique_ptr<CardLibrary> MakeFileCardLibrary() {
    return std::make_unique<FileCardLibrary>();
}

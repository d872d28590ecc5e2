#include "ui/services.h"

#include "media/audiomodule.h"
#include "media/cardlibrary.h"
#include "ui/platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QTimer>

namespace {

// Starts loading the audio module once the first window has been drawn on the screen,
// then steps aside. Loading sooner would hold up that window: the module brings a few
// dozen libraries, and the system's loader lets one thread load at a time.
class AudioStarter final : public QObject {
  public:
    explicit AudioStarter(AudioModule& module) : m_module(module) { qApp->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && !m_seen) {
            m_seen = true;
            qApp->removeEventFilter(this);
            // After the window's first paint, which runs as this event is handled.
            QTimer::singleShot(0, this, [this] { m_module.Start(); });
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    AudioModule& m_module;
    bool m_seen = false;
};

QString AudioModulePath(const QString& folder) {
    const QString dir = folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
    return QDir(dir).filePath(QString::fromLatin1(AudioModule::kFileName));
}

} // namespace

DesktopServices::DesktopServices(const QString& moduleFolder)
    : m_dialogs(MakeQtDialogs()), m_pacer(MakeEventLoopPacer()), m_random(MakeClockSeededRandom()),
      m_shell(MakeDesktopShell()), m_audio(std::make_unique<AudioModule>(AudioModulePath(moduleFolder))),
      m_audioStarter(std::make_unique<AudioStarter>(*m_audio)), m_sound(MakeModuleSoundCues(*m_audio)),
      m_cards(MakeFileCardLibrary()), m_music(MakeModuleMusicDevice(*m_audio)) {}

DesktopServices::~DesktopServices() = default;

Services DesktopServices::services() const {
    return Services{m_dialogs.get(), m_pacer.get(), m_random.get(), m_shell.get(),
                    m_sound.get(),   m_cards.get(), m_music.get()};
}

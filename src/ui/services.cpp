#include "ui/services.h"

#include "media/cardlibrary.h"
#include "media/musicdevice.h"
#include "media/soundcues.h"
#include "ui/platform.h"

DesktopServices::DesktopServices()
    : m_dialogs(MakeQtDialogs()), m_pacer(MakeEventLoopPacer()), m_random(MakeClockSeededRandom()),
      m_shell(MakeDesktopShell()), m_sound(MakeSdlSoundCues()), m_cards(MakeFileCardLibrary()),
      m_music(MakeSdlMusicDevice()) {}

DesktopServices::~DesktopServices() = default;

Services DesktopServices::services() const {
    return Services{m_dialogs.get(), m_pacer.get(), m_random.get(), m_shell.get(),
                    m_sound.get(),   m_cards.get(), m_music.get()};
}

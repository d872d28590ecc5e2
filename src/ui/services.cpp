// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/services.h"

#include "media/audiomodule.h"
#include "media/cardlibrary.h"
#include "strategy/analyzercache.h"
#include "ui/platform.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// An empty folder means the directory of the running executable. The path is only put together
// here; whether a file exists there is not checked.
QString AudioModulePath(const QString& folder) {
    const QString dir = folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
    return QDir(dir).filePath(QString::fromLatin1(AudioModule::kFileName));
}

} // namespace

// m_sound and m_music are made from *m_audio, so the class must declare m_audio before both:
// members are initialised in declaration order, whatever the order of this list.
DesktopServices::DesktopServices(const QString& moduleFolder)
    : m_dialogs(MakeQtDialogs()), m_pacer(MakeEventLoopPacer()), m_random(MakeClockSeededRandom()),
      m_shell(MakeDesktopShell()), m_audio(std::make_unique<AudioModule>(AudioModulePath(moduleFolder))),
      m_sound(MakeModuleSoundCues(*m_audio)), m_cards(MakeFileCardLibrary()),
      m_music(MakeModuleMusicDevice(*m_audio)), m_analyzers(std::make_unique<strategy::AnalyzerCache>()) {}

DesktopServices::~DesktopServices() = default;

// Separate from construction: the sound cues and the music device are already bound to the module
// before it is started.
void DesktopServices::StartAudio() {
    m_audio->Start();
}

// Hands out plain pointers while ownership stays here, so the returned struct must not be used
// after this object is destroyed.
Services DesktopServices::services() const {
    return Services{m_dialogs.get(), m_pacer.get(), m_random.get(), m_shell.get(),
                    m_sound.get(),   m_cards.get(), m_music.get(),  m_analyzers.get()};
}

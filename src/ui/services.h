// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include <QString>

#include <memory>

class AudioModule;
class CardLibrary;
class Dialogs;
class MusicDevice;
class Pacer;
class RandomSource;
class Shell;
class SoundCues;
namespace strategy {
class AnalyzerCache;
}

// Every platform service the windows use, in one bundle, and the strategy engine's
// analyzers they share. The windows do not own them.
struct Services {
    Dialogs* dialogs = nullptr;
    Pacer* pacer = nullptr;
    RandomSource* random = nullptr;
    Shell* shell = nullptr;
    SoundCues* sound = nullptr;
    CardLibrary* cards = nullptr;
    MusicDevice* music = nullptr;
    // The one cache of the process: the advisor, the statistics' judge and practice
    // take their analyzers from it.
    strategy::AnalyzerCache* analyzers = nullptr;
};

// The real services of the desktop, made and owned together: the boxes, the paced
// pause, the generator seeded from the clock, the shell, the sound cues, the card
// library file, the music device and the analyzer cache.
//
// The cues and the music play through the audio module in `moduleFolder` (the program's
// folder by default). It starts loading beside the game at StartAudio (the game calls it
// once its first window is on the screen) or at the first cue or music start, which
// waits for it.
class DesktopServices {
  public:
    explicit DesktopServices(const QString& moduleFolder = QString());
    ~DesktopServices();
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;
    Services services() const;
    // Starts loading the audio module on a thread of its own. Sooner than the first
    // window it would hold that window up: the module brings a few dozen libraries and
    // the system's loader lets one thread load at a time.
    void StartAudio();

  private:
    std::unique_ptr<Dialogs> m_dialogs;
    std::unique_ptr<Pacer> m_pacer;
    std::unique_ptr<RandomSource> m_random;
    std::unique_ptr<Shell> m_shell;
    // Before the cues and the music, which it outlives.
    std::unique_ptr<AudioModule> m_audio;
    std::unique_ptr<SoundCues> m_sound;
    std::unique_ptr<CardLibrary> m_cards;
    std::unique_ptr<MusicDevice> m_music;
    std::unique_ptr<strategy::AnalyzerCache> m_analyzers;
};

#pragma once
#include <QString>

#include <memory>

class AudioModule;
class CardLibrary;
class Dialogs;
class MusicDevice;
class Pacer;
class QObject;
class RandomSource;
class Shell;
class SoundCues;

// Every platform service the windows use, in one bundle. The windows do not own them.
struct Services {
    Dialogs* dialogs = nullptr;
    Pacer* pacer = nullptr;
    RandomSource* random = nullptr;
    Shell* shell = nullptr;
    SoundCues* sound = nullptr;
    CardLibrary* cards = nullptr;
    MusicDevice* music = nullptr;
};

// The real services of the desktop, made and owned together: the boxes, the paced
// pause, the generator seeded from the clock, the shell, the sound cues, the card
// library file and the music device.
//
// The cues and the music play through the audio module in `moduleFolder` (the program's
// folder by default). It starts loading beside the game once the first window is on
// the screen; a cue or music start asked for earlier waits for it.
class DesktopServices {
  public:
    explicit DesktopServices(const QString& moduleFolder = QString());
    ~DesktopServices();
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;
    Services services() const;

  private:
    std::unique_ptr<Dialogs> m_dialogs;
    std::unique_ptr<Pacer> m_pacer;
    std::unique_ptr<RandomSource> m_random;
    std::unique_ptr<Shell> m_shell;
    // Before the cues and the music, which it outlives.
    std::unique_ptr<AudioModule> m_audio;
    // Starts loading the module once the first window has been drawn: sooner would hold
    // that window up, since the module brings a few dozen libraries and the system's
    // loader lets one thread load at a time.
    std::unique_ptr<QObject> m_audioStarter;
    std::unique_ptr<SoundCues> m_sound;
    std::unique_ptr<CardLibrary> m_cards;
    std::unique_ptr<MusicDevice> m_music;
};

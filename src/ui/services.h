#pragma once
#include <memory>

class CardLibrary;
class Dialogs;
class MusicDevice;
class Pacer;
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
class DesktopServices {
  public:
    DesktopServices();
    ~DesktopServices();
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;
    Services services() const;

  private:
    std::unique_ptr<Dialogs> m_dialogs;
    std::unique_ptr<Pacer> m_pacer;
    std::unique_ptr<RandomSource> m_random;
    std::unique_ptr<Shell> m_shell;
    std::unique_ptr<SoundCues> m_sound;
    std::unique_ptr<CardLibrary> m_cards;
    std::unique_ptr<MusicDevice> m_music;
};

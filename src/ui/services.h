#pragma once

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

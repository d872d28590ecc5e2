#pragma once

class MusicDevice;
class SoundCues;

// What the audio module (the SDL2_mixer and FluidSynth side of the game, a library of its
// own in the program folder) hands the game: makers of its real sound cues and music
// device, and the cues' preparation (their samples converted for the sound device once,
// a long piece of work for a thread other than the user interface's). The game owns what
// they make.
struct AudioEntry {
    SoundCues* (*makeCues)();
    MusicDevice* (*makeMusic)();
    void (*prepareCues)();
};

// The one symbol the module exports.
#define QUINTREL_AUDIO_ENTRY "quintrel_audio_entry"
extern "C" const AudioEntry* quintrel_audio_entry();

// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include <QtPlugin>

#include <memory>

class MusicDevice;
class SoundCues;

// What the audio module (the SDL2_mixer and FluidSynth side of the game, a Qt plugin of
// its own in the program folder) hands the game: its real sound cues and music device.
class AudioEntry {
  public:
    virtual ~AudioEntry() = default;
    virtual std::unique_ptr<SoundCues> MakeCues() = 0;
    virtual std::unique_ptr<MusicDevice> MakeMusic() = 0;
};

// The interface's id. Its number goes up with every change to the class above, so that a
// module built for another version is refused as it loads instead of being called.
#define QUINTREL_AUDIO_IID "org.example.quintrel.AudioEntry/2"
Q_DECLARE_INTERFACE(AudioEntry, QUINTREL_AUDIO_IID)

// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include <QString>

#include <chrono>
#include <memory>

// The built-in sound cues ("card", "money", "trumpet", ...), played asynchronously.
class SoundCues {
  public:
    virtual ~SoundCues() = default;
    // Starts the cue of that name (any letter case), cutting off one still playing.
    // An unknown name or a missing sound device plays nothing and still returns true;
    // false only when the call itself failed.
    virtual bool Play(const QString& name) = 0;
};

// The real cues through SDL2_mixer. The device is paused a quarter of a second after the
// last cue has played out, so that cues in quick succession keep it running between them;
// once no cue has sounded for `restAfter`, the cues give the device back (with no music
// playing it closes and its mixing thread ends) and the next cue opens it again.
std::unique_ptr<SoundCues> MakeSdlSoundCues(std::chrono::milliseconds restAfter = std::chrono::seconds(5));

#pragma once
#include <QString>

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

// The real cues through SDL2_mixer.
std::unique_ptr<SoundCues> MakeSdlSoundCues();

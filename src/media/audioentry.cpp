#include "media/audioentry.h"

#include "media/musicdevice.h"
#include "media/soundcues.h"

namespace {

const AudioEntry kEntry{
    [] { return MakeSdlSoundCues().release(); },
    [] { return MakeSdlMusicDevice().release(); },
};

} // namespace

extern "C" __attribute__((visibility("default"))) const AudioEntry* quintrel_audio_entry() {
    return &kEntry;
}

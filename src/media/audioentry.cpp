#include "media/audioentry.h"

#include "media/cuebank.h"
#include "media/musicdevice.h"
#include "media/soundcues.h"

namespace {

const AudioEntry kEntry{
    [] { return MakeSdlSoundCues().release(); },
    [] { return MakeSdlMusicDevice().release(); },
    &cuebank::Prepare,
};

} // namespace

extern "C" __attribute__((visibility("default"))) const AudioEntry* quintrel_audio_entry() {
    return &kEntry;
}

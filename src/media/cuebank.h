#pragma once
#include <QString>

#include <cstdint>
#include <span>

// The sound cues' samples, converted once from the program's resources into the format the
// sound device is opened with and kept for the whole run, each in a buffer of its own
// length. The device can close and open again without a cue being converted again.
namespace cuebank {

struct Format {
    int rate = 0;
    std::uint16_t sampleFormat = 0; // an SDL_AudioFormat
    int channels = 0;
    friend bool operator==(const Format&, const Format&) = default;
};

// The format the cues ask the device for (see MixerLease).
Format DeviceFormat();

// Converts every cue for the device's format, unless that was done. Any thread may call it;
// a caller while another converts waits for it. The audio module calls it on its loading
// thread, so that the first cue finds its samples ready.
void Prepare();

// Whether a cue of that name (lower case) is built in; waits for a preparation in progress,
// or prepares the cues for the device's format if none was made.
bool Known(const QString& name);

// The samples of the cue `name` (lower case) in `format`, prepared first if need be; empty
// for an unknown cue or one that could not be read or converted. They stay valid until
// samples are asked for in another format (a device that would not take ours), which has
// all the cues converted again for it on the calling thread.
std::span<const unsigned char> Samples(const QString& name, Format format);

} // namespace cuebank

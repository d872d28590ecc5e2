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

// Converts every cue for the device's format, one after the other, unless that was done;
// a cue another thread is converting is waited for. The audio module calls it on its
// loading thread, so that the cues find their samples ready.
void Prepare();

// Whether a cue of that name (lower case) is built in. Converts nothing.
bool Known(const QString& name);

// The samples of the cue `name` (lower case) in `format`; empty for an unknown cue or one
// that could not be read or converted. A cue not yet prepared is converted now on the
// calling thread, one being converted on another is waited for: a cue played before the
// preparation reached it costs its own conversion, not all of them. The samples stay
// valid until samples are asked for in another format (a device that would not take
// ours), which has the cues converted again for it as they are asked for.
std::span<const unsigned char> Samples(const QString& name, Format format);

} // namespace cuebank

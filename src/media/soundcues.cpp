#include "media/soundcues.h"

#include "media/cuebank.h"
#include "media/mixerlease.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <map>
#include <optional>

namespace {

// Cues play on a channel of their own, so a new cue cuts off the one still sounding.
constexpr int kCueChannel = 0;

struct ChunkFree {
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkFree>;

class SdlSoundCues;

// The cues that installed the mixer's channel-finished hook (a plain function pointer).
std::atomic<SdlSoundCues*> g_hookOwner{nullptr};

// One such object per program: the channel-finished hook is the mixer's only one.
class SdlSoundCues final : public SoundCues {
  public:
    explicit SdlSoundCues(std::chrono::milliseconds restAfter) {
        m_rest.setSingleShot(true);
        m_rest.setInterval(restAfter);
        QObject::connect(&m_rest, &QTimer::timeout, &m_receiver, [this] {
            if (Mix_Playing(kCueChannel) == 0)
                CloseMixer();
        });
    }
    ~SdlSoundCues() override { CloseMixer(); }

    bool Play(const QString& name) override {
        const QString key = name.toLower();
        auto found = m_chunks.find(key);
        if (found == m_chunks.end()) {
            if (!cuebank::Known(key)) {
                return true; // no such cue: nothing to play
            }
            if (!OpenMixer()) {
                return true; // no sound device: cues are silent
            }
            // The samples were converted for the device once and are kept for the whole run;
            // the chunk only points at them.
            const std::span<const unsigned char> samples = cuebank::Samples(key, m_format);
            if (samples.empty()) {
                return false;
            }
            // The mixer only reads them.
            ChunkPtr chunk(
                Mix_QuickLoad_RAW(const_cast<Uint8*>(samples.data()), static_cast<Uint32>(samples.size())));
            if (!chunk) {
                return false;
            }
            found = m_chunks.emplace(key, std::move(chunk)).first;
        }
        if (Mix_PlayChannel(kCueChannel, found->second.get(), 0) == -1) {
            return false;
        }
        m_rest.stop();
        m_mixer->SetBusy(true);
        return true;
    }

  private:
    // Opens the mixer on the first cue that needs it, and again on the first cue after the
    // cues gave it back. A machine without a sound device is asked once.
    bool OpenMixer() {
        if (!m_mixer && !m_noDevice) {
            m_mixer.emplace();
            if (m_mixer->IsOpen()) {
                Mix_ReserveChannels(kCueChannel + 1);
                int rate = 0;
                Uint16 format = 0;
                int channels = 0;
                Mix_QuerySpec(&rate, &format, &channels);
                m_format = {rate, format, channels};
                g_hookOwner.store(this);
                Mix_ChannelFinished(&SdlSoundCues::ChannelFinished);
            } else {
                m_mixer.reset();
                m_noDevice = true;
            }
        }
        return m_mixer.has_value();
    }

    // Gives the cues' share of the device back, so that with no music the device closes and
    // its thread ends. The chunks go with it; their samples stay.
    void CloseMixer() {
        m_rest.stop();
        if (!m_mixer) {
            return;
        }
        if (g_hookOwner.load() == this) {
            Mix_ChannelFinished(nullptr); // waits for a call in progress
            g_hookOwner.store(nullptr);
        }
        Mix_HaltChannel(kCueChannel);
        m_chunks.clear(); // before the lease, while the mixer is still open
        m_mixer.reset();
    }

    // The mixer's channel-finished hook: on SDL's audio thread when a cue has played out,
    // and on the calling thread when a new cue cuts one off. The user-interface thread
    // pauses the device once the channel is quiet, and gives it back when it stays quiet.
    static void SDLCALL ChannelFinished(int channel) {
        SdlSoundCues* self = g_hookOwner.load();
        if (self == nullptr || channel != kCueChannel) {
            return;
        }
        QMetaObject::invokeMethod(
            &self->m_receiver,
            [self] {
                if (self->m_mixer && Mix_Playing(kCueChannel) == 0) {
                    self->m_mixer->SetBusy(false);
                    self->m_rest.start();
                }
            },
            Qt::QueuedConnection);
    }

    std::optional<MixerLease> m_mixer; // held while the cues have the device open
    bool m_noDevice = false;
    cuebank::Format m_format; // what the open device plays
    QObject m_receiver;       // lives on the cues' thread; the hook posts to it
    QTimer m_rest;            // how long the channel stays quiet before the device is given back
    std::map<QString, ChunkPtr> m_chunks;
};

} // namespace

std::unique_ptr<SoundCues> MakeSdlSoundCues(std::chrono::milliseconds restAfter) {
    return std::make_unique<SdlSoundCues>(restAfter);
}

#include "media/soundcues.h"

#include "media/mixerlease.h"

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QString>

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

// Cue names are plain words; anything else could reach other resources.
bool IsCueName(const QString& name) {
    if (name.isEmpty()) {
        return false;
    }
    for (QChar c : name) {
        if (c < u'a' || c > u'z') {
            return false;
        }
    }
    return true;
}

class SdlSoundCues;

// The cues that installed the mixer's channel-finished hook (a plain function pointer).
std::atomic<SdlSoundCues*> g_hookOwner{nullptr};

// One such object per program: the channel-finished hook is the mixer's only one.
class SdlSoundCues final : public SoundCues {
  public:
    ~SdlSoundCues() override {
        if (m_mixer && m_mixer->IsOpen()) {
            if (g_hookOwner.load() == this) {
                Mix_ChannelFinished(nullptr); // waits for a call in progress
                g_hookOwner.store(nullptr);
            }
            Mix_HaltChannel(kCueChannel);
        }
        m_chunks.clear(); // before the lease, while the mixer is still open
    }

    bool Play(const QString& name) override {
        const QString key = name.toLower();
        auto found = m_chunks.find(key);
        if (found == m_chunks.end()) {
            const QString path = QStringLiteral(":/sounds/%1.wav").arg(key);
            if (!IsCueName(key) || !QFile::exists(path)) {
                return true; // no such cue: nothing to play
            }
            if (!OpenMixer()) {
                return true; // no sound device: cues are silent
            }
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                return false;
            }
            const QByteArray bytes = file.readAll();
            // The chunk is converted to the device's format and owns its samples, so the
            // bytes need not outlive the call.
            ChunkPtr chunk(
                Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.constData(), static_cast<int>(bytes.size())), 1));
            if (!chunk) {
                return false;
            }
            found = m_chunks.emplace(key, std::move(chunk)).first;
        }
        if (Mix_PlayChannel(kCueChannel, found->second.get(), 0) == -1) {
            return false;
        }
        m_mixer->SetBusy(true);
        return true;
    }

  private:
    // Opens the mixer on the first cue that needs it; only one attempt is made.
    bool OpenMixer() {
        if (!m_mixer) {
            m_mixer.emplace();
            if (m_mixer->IsOpen()) {
                Mix_ReserveChannels(kCueChannel + 1);
                g_hookOwner.store(this);
                Mix_ChannelFinished(&SdlSoundCues::ChannelFinished);
            }
        }
        return m_mixer->IsOpen();
    }

    // The mixer's channel-finished hook: on SDL's audio thread when a cue has played out,
    // and on the calling thread when a new cue cuts one off. The user-interface thread
    // lets the device rest once the channel is quiet.
    static void SDLCALL ChannelFinished(int channel) {
        SdlSoundCues* self = g_hookOwner.load();
        if (self == nullptr || channel != kCueChannel) {
            return;
        }
        QMetaObject::invokeMethod(
            &self->m_receiver,
            [self] {
                if (Mix_Playing(kCueChannel) == 0) {
                    self->m_mixer->SetBusy(false);
                }
            },
            Qt::QueuedConnection);
    }

    std::optional<MixerLease> m_mixer;
    QObject m_receiver; // lives on the cues' thread; the hook posts to it
    std::map<QString, ChunkPtr> m_chunks;
};

} // namespace

std::unique_ptr<SoundCues> MakeSdlSoundCues() {
    return std::make_unique<SdlSoundCues>();
}

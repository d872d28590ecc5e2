// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "media/soundcues.h"

#include "media/mixerlease.h"

#include <QFile>
#include <QObject>
#include <QString>
#include <QTimer>

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <optional>

namespace {

// Cues play on a channel of their own, so a new cue cuts off the one still sounding.
constexpr int kCueChannel = 0;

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

// The device's format as the mixer opened it.
struct Format {
    int rate = 0;
    Uint16 sampleFormat = 0;
    int channels = 0;
    friend bool operator==(const Format&, const Format&) = default;
};

struct ChunkFree {
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkFree>;

// A cue that follows another within this time keeps the device running between them: the
// cards of a deal turn a tenth of a second apart, and nothing wakes the program between
// their cues to pause the device and start it again.
constexpr std::chrono::milliseconds kSettle{250};
// How soon a cue the device has not yet played out is looked at again.
constexpr std::chrono::milliseconds kRecheck{20};

// One such object per program: the cue channel is the mixer's only one.
class SdlSoundCues final : public SoundCues {
  public:
    explicit SdlSoundCues(std::chrono::milliseconds restAfter) {
        m_quiet.setSingleShot(true);
        QObject::connect(&m_quiet, &QTimer::timeout, &m_quiet, [this] {
            if (!m_mixer) {
                return;
            }
            if (Mix_Playing(kCueChannel) != 0) {
                m_quiet.start(kRecheck);
                return;
            }
            m_mixer->SetBusy(false);
            m_rest.start();
        });
        m_rest.setSingleShot(true);
        m_rest.setInterval(restAfter);
        QObject::connect(&m_rest, &QTimer::timeout, &m_rest, [this] {
            if (Mix_Playing(kCueChannel) == 0)
                CloseMixer();
        });
    }
    ~SdlSoundCues() override { CloseMixer(); }

    bool Play(const QString& name) override {
        const QString key = name.toLower();
        QFile wave(QStringLiteral(":/sounds/%1.wav").arg(key));
        if (!IsCueName(key) || !wave.exists()) {
            return true; // no such cue: nothing to play
        }
        if (!OpenMixer()) {
            return true; // no sound device: cues are silent
        }
        auto found = m_chunks.find(key);
        if (found == m_chunks.end()) {
            // Converted for the device at its first play and kept for the whole run.
            if (!wave.open(QIODevice::ReadOnly)) {
                return false;
            }
            const QByteArray bytes = wave.readAll();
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
        m_rest.stop();
        m_mixer->SetBusy(true);
        // The device is paused once the cue has played out and no other has followed.
        m_quiet.start(Length(*found->second) + kSettle);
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
                // A device opened in another format than the last one needs the cues
                // converted again.
                if (m_format != Format{rate, format, channels}) {
                    m_chunks.clear();
                }
                m_format = {rate, format, channels};
            } else {
                m_mixer.reset();
                m_noDevice = true;
            }
        }
        return m_mixer.has_value();
    }

    // How long the device takes to play a chunk through.
    std::chrono::milliseconds Length(const Mix_Chunk& chunk) const {
        const long long frameBytes =
            static_cast<long long>(SDL_AUDIO_BITSIZE(m_format.sampleFormat) / 8) * m_format.channels;
        if (frameBytes <= 0 || m_format.rate <= 0) {
            return {};
        }
        return std::chrono::milliseconds(chunk.alen / frameBytes * 1000 / m_format.rate);
    }

    // Gives the cues' share of the device back, so that with no music the device closes and
    // its thread ends. The chunks stay for the next time it opens.
    void CloseMixer() {
        m_quiet.stop();
        m_rest.stop();
        if (!m_mixer) {
            return;
        }
        Mix_HaltChannel(kCueChannel);
        m_mixer.reset();
    }

    std::optional<MixerLease> m_mixer; // held while the cues have the device open
    bool m_noDevice = false;
    Format m_format;                      // what the open device plays, and the chunks were converted for
    QTimer m_quiet;                       // when the last cue has played out
    QTimer m_rest;                        // how long the channel stays quiet before the device is given back
    std::map<QString, ChunkPtr> m_chunks; // each cue converted at its first play
};

} // namespace

std::unique_ptr<SoundCues> MakeSdlSoundCues(std::chrono::milliseconds restAfter) {
    return std::make_unique<SdlSoundCues>(restAfter);
}

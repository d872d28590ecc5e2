// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "media/musicdevice.h"

#include "media/midilength.h"
#include "media/mixerlease.h"

#include <QByteArray>
#include <QDebug>
#include <QFile>
#include <QObject>
#include <QRegularExpression>
#include <QStringList>

#include <SDL.h>
#include <SDL_mixer.h>
#include <fluidsynth.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>

namespace {

// Debian's General MIDI SoundFont, used unless the user names others in SDL_SOUNDFONTS.
constexpr const char* kDefaultSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// FluidSynth's gain for MIDI tunes. Its own default (0.2) is quiet beside the cues; 0.3
// puts the built-in tune's peaks near a sixth of full scale, well under the cues, with
// room left for busier files.
constexpr double kMidiGain = 0.3;

// Other music files (through SDL_mixer's own players) at a quarter of full volume.
constexpr int kMusicVolume = MIX_MAX_VOLUME / 4;

// A MIDI tune's end-of-play notice comes this long after its last event, letting the
// last notes ring a little. FluidSynth itself would stop about two seconds later still,
// waiting for every voice to fade out, which leaves a hole before the tune restarts.
constexpr double kRingOut = 0.1;

// A play that ends sooner than this after its start did not really play: restarting it
// on every notice would spin. Such a MIDI file is refused when it is opened; any other
// file is refused at the next open after its play ended that soon.
constexpr double kShortestPlay = 1.0;

// Frames FluidSynth renders at a time into the device's buffer.
constexpr int kRenderFrames = 256;

struct MusicFree {
    void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
};
using MusicPtr = std::unique_ptr<Mix_Music, MusicFree>;

// The SoundFonts to load: those the user lists in SDL_SOUNDFONTS (as for SDL_mixer,
// separated by ':' or ';') that exist, else Debian's. Empty when none exists.
QStringList SoundFonts() {
    QStringList found;
    const QString wanted = qEnvironmentVariable("SDL_SOUNDFONTS");
    for (const QString& path : wanted.split(QRegularExpression(QStringLiteral("[:;]")), Qt::SkipEmptyParts)) {
        if (QFile::exists(path)) {
            found << path;
        }
    }
    if (found.isEmpty() && QFile::exists(QString::fromLatin1(kDefaultSoundFont))) {
        found << QString::fromLatin1(kDefaultSoundFont);
    }
    return found;
}

// One FluidSynth synthesizer with its SoundFonts, loaded once for the whole run on a
// thread of its own, so that neither the start nor any restart of a tune waits for it.
class Synth {
  public:
    Synth(int rate, const QStringList& fonts) {
        m_loader = std::thread([this, rate, fonts] { Load(rate, fonts); });
    }
    ~Synth() {
        m_loader.join();
        if (m_synth != nullptr) {
            delete_fluid_synth(m_synth);
        }
        if (m_settings != nullptr) {
            delete_fluid_settings(m_settings);
        }
    }
    Synth(const Synth&) = delete;
    Synth& operator=(const Synth&) = delete;

    // The synthesizer once loaded; null while loading or when loading failed.
    fluid_synth_t* Ready() const { return m_ready.load(std::memory_order_acquire); }
    bool Failed() const { return m_failed.load(std::memory_order_acquire); }

  private:
    void Load(int rate, const QStringList& fonts) {
        m_settings = new_fluid_settings();
        if (m_settings != nullptr) {
            fluid_settings_setnum(m_settings, "synth.sample-rate", rate);
            fluid_settings_setnum(m_settings, "synth.gain", kMidiGain);
            // Only the instruments a tune uses are read into memory, not the whole SoundFont.
            fluid_settings_setint(m_settings, "synth.dynamic-sample-loading", 1);
            m_synth = new_fluid_synth(m_settings);
        }
        int loaded = 0;
        for (const QString& font : fonts) {
            if (m_synth != nullptr &&
                fluid_synth_sfload(m_synth, QFile::encodeName(font).constData(), 1) != FLUID_FAILED) {
                ++loaded;
            }
        }
        if (loaded > 0) {
            m_ready.store(m_synth, std::memory_order_release);
        } else {
            m_failed.store(true, std::memory_order_release);
        }
    }

    std::thread m_loader;
    fluid_settings_t* m_settings = nullptr;
    fluid_synth_t* m_synth = nullptr;
    std::atomic<fluid_synth_t*> m_ready{nullptr};
    std::atomic<bool> m_failed{false};
};

class SdlMusicDevice;

// The device that installed the mixer's music-finished hook (a plain function pointer).
std::atomic<SdlMusicDevice*> g_hookOwner{nullptr};

// Plays through SDL2_mixer. MIDI files go to one FluidSynth synthesizer of our own, fed
// through the mixer's music hook; other files to SDL_mixer's own players.
//
// Every play gets a number. A MIDI play ends when the frames rendered since its start
// reach the tune's length as read from the file (or FluidSynth's player gives up on the
// file); any other play when the mixer stops it by itself (its music-finished hook). Both are noticed on
// SDL's audio thread, which posts the play's number to the thread that made the device (the user-interface
// thread). There a notice about a play that has since been stopped or replaced is
// dropped, so Stop and a new Play never produce a notice of their own.
//
// One such device per program: the hooks and the post-mix callback are the mixer's only ones.
class SdlMusicDevice final : public MusicDevice {
  public:
    ~SdlMusicDevice() override {
        Close();
        if (g_hookOwner.load() == this) {
            // Both calls wait for a callback in progress, so none can run after them.
            Mix_HookMusicFinished(nullptr);
            Mix_SetPostMix(nullptr, nullptr);
            g_hookOwner.store(nullptr);
        }
        m_synth.reset();
    }

    void SetFileName(const QString& path) override { m_fileName = path; }

    bool Open() override {
        Close();
        if (!m_endedAtOnce.isEmpty() && m_endedAtOnce == m_fileName) {
            m_endedAtOnce.clear();
            return Refuse("its last play ended as soon as it began");
        }
        if (!OpenMixer()) {
            return Refuse(QStringLiteral("no sound device (%1)").arg(QString::fromUtf8(SDL_GetError())));
        }
        QFile file(m_fileName);
        if (!file.open(QIODevice::ReadOnly)) {
            return Refuse(file.errorString());
        }
        m_data = file.readAll();
        if (m_data.startsWith("MThd")) {
            return OpenMidi();
        }
        // The type is told by the contents, not by the name, so a broken file named
        // ".mid" is refused here rather than played as silence.
        if (!m_data.isEmpty() && m_data.size() <= INT_MAX) {
            m_music.reset(Mix_LoadMUSType_RW(
                SDL_RWFromConstMem(m_data.constData(), static_cast<int>(m_data.size())), MUS_NONE, 1));
        }
        if (!m_music) {
            m_data.clear();
            return Refuse(QStringLiteral("it is no music file the mixer can play (%1)")
                              .arg(QString::fromUtf8(Mix_GetError())));
        }
        Mix_VolumeMusic(kMusicVolume);
        return true;
    }

    bool Play() override {
        if (!IsOpen()) {
            return false;
        }
        Halt();
        unsigned play = ++m_plays;
        if (play == 0) {
            play = ++m_plays; // 0 stands for "no play"
        }
        m_frames.store(0);
        m_current.store(play);
        m_mixer->SetBusy(true);
        if (m_midi) {
            // The audio thread makes a fresh player for the new play (see Render).
            m_newPlayer = true;
            m_counting.store(play);
            Mix_HookMusic(&SdlMusicDevice::Render, this);
        } else if (Mix_PlayMusic(m_music.get(), 0) != 0) {
            // A refusal by the mixer is not reported; the mode then reads Stopped.
            m_current.store(0);
            m_mixer->SetBusy(false);
        } else {
            m_counting.store(play);
        }
        return true;
    }

    void Stop() override { Halt(); }

    Mode GetMode() override {
        if (!IsOpen()) {
            return Mode::NotOpen;
        }
        if (m_midi) {
            return m_current.load() != 0 ? Mode::Playing : Mode::Stopped;
        }
        return Mix_PlayingMusic() ? Mode::Playing : Mode::Stopped;
    }

  private:
    bool IsOpen() const { return m_midi || m_music; }

    bool OpenMixer() {
        if (m_mixer) {
            return true;
        }
        m_mixer.emplace();
        int rate = 0;
        Uint16 format = 0;
        int channels = 0;
        if (!m_mixer->IsOpen() || Mix_QuerySpec(&rate, &format, &channels) == 0 || rate <= 0 ||
            channels <= 0) {
            m_mixer.reset();
            return false;
        }
        m_rate = rate;
        m_channels = channels;
        m_frameBytes = std::max(1, channels * static_cast<int>(SDL_AUDIO_BITSIZE(format)) / 8);
        // FluidSynth renders 16-bit samples in the machine's order, the mixer's usual format.
        const QStringList fonts = SoundFonts();
        if (format == AUDIO_S16SYS && !fonts.isEmpty()) {
            m_synth = std::make_unique<Synth>(rate, fonts);
        }
        g_hookOwner.store(this);
        Mix_HookMusicFinished(&SdlMusicDevice::MusicFinished);
        Mix_SetPostMix(&SdlMusicDevice::CountMixed, this);
        return true;
    }

    // The box says only "Couldn't open MIDI device"; the log says which file and why.
    bool Refuse(const QString& why) const {
        qWarning().noquote()
            << QStringLiteral("The music file %1 cannot be played: %2.").arg(m_fileName, why);
        return false;
    }

    bool OpenMidi() {
        const std::optional<double> length = MidiPlayingTime(m_data);
        const char* why = !length                              ? "it is no MIDI file this game can read"
                          : *length + kRingOut < kShortestPlay ? "it plays for less than a second"
                          : !m_synth || m_synth->Failed()      ? "no SoundFont could be loaded"
                                                               : nullptr;
        if (why) {
            m_data.clear();
            return Refuse(QString::fromLatin1(why));
        }
        m_playFrames = std::llround((*length + kRingOut) * m_rate);
        m_midi = true;
        return true;
    }

    // Ends the current play, if any, without a notice.
    void Halt() {
        m_current.store(0);
        m_counting.store(0);
        if (m_midi) {
            // Once unhooked, the audio thread no longer touches the player or the synth's voices.
            Mix_HookMusic(nullptr, nullptr);
            DropPlayer();
        } else if (m_music) {
            Mix_HaltMusic(); // runs the hook at once, which now finds no play to end
        }
        if (m_mixer) {
            m_mixer->SetBusy(false);
        }
    }

    void DropPlayer() {
        if (m_player != nullptr) {
            delete_fluid_player(m_player);
            m_player = nullptr;
        }
        if (fluid_synth_t* synth = m_synth ? m_synth->Ready() : nullptr) {
            fluid_synth_all_sounds_off(synth, -1);
        }
    }

    void Close() {
        Halt();
        m_music.reset();
        m_midi = false;
        m_data.clear();
        m_playFrames = -1;
    }

    // On the user-interface thread: play number `play` has come to its end.
    void EndOfPlay(unsigned play) {
        if (play == 0 || m_current.load() != play) {
            return; // stopped or replaced since
        }
        if (m_frames.load() < std::llround(kShortestPlay * m_rate)) {
            m_endedAtOnce = m_fileName;
        }
        // At a MIDI tune's end this cuts the last ringing; when the mixer has stopped
        // by itself it does nothing.
        Halt();
        if (m_notify) {
            const auto notify = m_notify; // the notice may well set a new one
            notify();
        }
    }

    // On the audio thread.
    void Post(unsigned play) {
        QMetaObject::invokeMethod(
            &m_receiver, [this, play] { EndOfPlay(play); }, Qt::QueuedConnection);
    }

    // Counts frames of the current play; when a MIDI play's length is reached, it is over.
    void Advance(long long frames) {
        unsigned play = m_counting.load();
        if (play == 0) {
            return;
        }
        const long long done = m_frames.fetch_add(frames) + frames;
        if (m_midi && done >= m_playFrames && m_counting.compare_exchange_strong(play, 0)) {
            Post(play);
        }
    }

    // The mixer's music hook while a MIDI tune plays: renders the tune into the device's
    // buffer. Until the SoundFont has loaded it gives silence and counts nothing.
    static void SDLCALL Render(void* context, Uint8* stream, int bytes) {
        auto* self = static_cast<SdlMusicDevice*>(context);
        std::memset(stream, 0, static_cast<size_t>(bytes));
        fluid_synth_t* synth = self->m_synth->Ready();
        if (synth == nullptr) {
            unsigned play = self->m_counting.load();
            if (self->m_synth->Failed() && play != 0 && self->m_counting.compare_exchange_strong(play, 0)) {
                self->Post(play); // nothing can play: ends at once
            }
            return;
        }
        if (self->m_newPlayer) {
            self->m_newPlayer = false;
            if (self->m_player != nullptr) {
                delete_fluid_player(self->m_player);
            }
            fluid_synth_all_sounds_off(synth, -1);
            self->m_player = new_fluid_player(synth);
            if (self->m_player != nullptr) {
                fluid_player_add_mem(self->m_player, self->m_data.constData(),
                                     static_cast<size_t>(self->m_data.size()));
                fluid_player_play(self->m_player);
            }
        }
        const int frames = bytes / self->m_frameBytes;
        auto* out = reinterpret_cast<Sint16*>(stream);
        Sint16 rendered[kRenderFrames * 2];
        for (int done = 0; done < frames;) {
            const int n = std::min(kRenderFrames, frames - done);
            fluid_synth_write_s16(synth, n, rendered, 0, 2, rendered, 1, 2);
            for (int i = 0; i < n; ++i) {
                Sint16* frame = out + static_cast<ptrdiff_t>(done + i) * self->m_channels;
                if (self->m_channels == 1) {
                    frame[0] = static_cast<Sint16>((rendered[2 * i] + rendered[2 * i + 1]) / 2);
                } else {
                    frame[0] = rendered[2 * i];
                    frame[1] = rendered[2 * i + 1];
                }
            }
            done += n;
        }
        self->Advance(frames);
        // FluidSynth's player is done either long after the tune's end (it waits for the
        // voices to die away) or at once, when it could not read the file after all.
        if (self->m_player != nullptr && fluid_player_get_status(self->m_player) == FLUID_PLAYER_DONE) {
            unsigned play = self->m_counting.load();
            if (play != 0 && self->m_counting.compare_exchange_strong(play, 0)) {
                self->Post(play);
            }
        }
    }

    // The mixer's music-finished hook: on the audio thread when the music stops by
    // itself, and on the calling thread during Mix_HaltMusic.
    static void SDLCALL MusicFinished() {
        SdlMusicDevice* self = g_hookOwner.load();
        if (self == nullptr) {
            return;
        }
        const unsigned play = self->m_current.load();
        if (play != 0) {
            self->Post(play);
        }
    }

    // Runs on the audio thread after every mix: counts the frames of a play through
    // SDL_mixer's own players (a MIDI play is counted as it is rendered).
    static void SDLCALL CountMixed(void* context, Uint8* /*stream*/, int bytes) {
        auto* self = static_cast<SdlMusicDevice*>(context);
        if (!self->m_midi) {
            self->Advance(bytes / self->m_frameBytes);
        }
    }

    QString m_fileName;
    QString m_endedAtOnce; // the file whose last play ended as soon as it began
    std::optional<MixerLease> m_mixer;
    std::unique_ptr<Synth> m_synth;  // none when MIDI cannot play (no SoundFont, odd device format)
    QObject m_receiver;              // lives on the device's thread; notices are posted to it
    QByteArray m_data;               // the open file's bytes, which the players read while they play
    MusicPtr m_music;                // the open file when it is not MIDI
    std::atomic<bool> m_midi{false}; // the open file is MIDI, played by the synth
    long long m_playFrames = -1;     // a MIDI play's frames from its start to its notice
    int m_rate = 44100;
    int m_channels = 2;
    int m_frameBytes = 4;
    unsigned m_plays = 0;
    // The audio thread's, while the music hook is installed; the user-interface thread's otherwise.
    fluid_player_t* m_player = nullptr;
    bool m_newPlayer = false;
    // Shared with the audio thread.
    std::atomic<unsigned> m_current{0};  // the play a notice may still end; 0: none
    std::atomic<unsigned> m_counting{0}; // the play whose frames are being counted; 0: none
    std::atomic<long long> m_frames{0};  // frames of the current play so far
};

} // namespace

std::unique_ptr<MusicDevice> MakeSdlMusicDevice() {
    return std::make_unique<SdlMusicDevice>();
}

#include "media/musicdevice.h"

#include "media/midilength.h"
#include "media/mixerlease.h"

#include <QByteArray>
#include <QFile>
#include <QObject>

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <climits>
#include <cmath>
#include <optional>

namespace {

constexpr const char* kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// At full volume SDL_mixer runs FluidSynth at six times FluidSynth's own gain, which
// clips a full arrangement. A quarter of full volume is one and a half times FluidSynth's
// usual level: the built-in tune peaks near a sixth of full scale, well under the cues,
// with room left for busier files.
constexpr int kMusicVolume = MIX_MAX_VOLUME / 4;

// A MIDI tune's end-of-play notice comes this long after its last event, letting the
// last notes ring a little. FluidSynth itself would stop about two seconds later still,
// waiting for every voice to fade out, which leaves a hole before the tune restarts.
constexpr double kRingOut = 0.1;

class SdlMusicDevice;

// The device that installed the mixer's music-finished hook (a plain function pointer).
std::atomic<SdlMusicDevice*> g_hookOwner{nullptr};

// Plays through SDL2_mixer; MIDI files go to FluidSynth with a General MIDI SoundFont.
//
// Every play gets a number. A play ends with a notice either when the mixer stops by
// itself (its music-finished hook) or, for a MIDI file, when the audio mixed since the
// start reaches the tune's length as read from the file (counted on the audio thread
// after each mix). Both run on the audio thread and post the play's number to the
// user-interface thread, where a notice about a play that has since been stopped or
// replaced is dropped. Stop and a new Play therefore never produce a notice of their own.
//
// One such device per program: the hook and the post-mix callback are the mixer's only ones.
class SdlMusicDevice final : public MusicDevice {
  public:
    ~SdlMusicDevice() override {
        if (g_hookOwner.load() == this) {
            // Both calls wait for a callback in progress, so none can run after them.
            Mix_HookMusicFinished(nullptr);
            Mix_SetPostMix(nullptr, nullptr);
            g_hookOwner.store(nullptr);
        }
        Close();
    }

    void SetFileName(const QString& path) override { m_fileName = path; }

    bool Open() override {
        Close();
        if (!OpenMixer()) {
            return false;
        }
        QFile file(m_fileName);
        if (!file.open(QIODevice::ReadOnly)) {
            return false;
        }
        m_data = file.readAll();
        std::optional<double> length;
        if (m_data.startsWith("MThd")) {
            length = MidiPlayingTime(m_data);
            if (!length) {
                m_data.clear();
                return false;
            }
        }
        if (m_data.isEmpty() || m_data.size() > INT_MAX) {
            m_data.clear();
            return false;
        }
        // Loaded afresh even when it is the same tune again: a FluidSynth player played a
        // second time skips the notes on its very first tick.
        // The type is told by the contents, not by the name, so a broken file named
        // ".mid" is refused here rather than played as silence.
        m_music = Mix_LoadMUSType_RW(SDL_RWFromConstMem(m_data.constData(), static_cast<int>(m_data.size())),
                                     MUS_NONE, 1);
        if (m_music == nullptr) {
            m_data.clear();
            return false;
        }
        m_playFrames = length ? std::llround((*length + kRingOut) * m_rate) : -1;
        Mix_VolumeMusic(kMusicVolume);
        return true;
    }

    bool Play() override {
        if (m_music == nullptr) {
            return false;
        }
        Halt();
        unsigned play = ++m_plays;
        if (play == 0) {
            play = ++m_plays; // 0 stands for "no play"
        }
        m_framesLeft.store(m_playFrames);
        m_current.store(play);
        if (Mix_PlayMusic(m_music, 0) != 0) {
            // A refusal by the mixer is not reported; the mode then reads Stopped.
            m_current.store(0);
        } else if (m_playFrames >= 0) {
            // Counting starts once the tune has; a mix that ran in between is not counted,
            // which can only make the notice late by one mixing buffer, never early.
            m_counting.store(play);
        }
        return true;
    }

    void Stop() override { Halt(); }

    Mode GetMode() override {
        if (m_music == nullptr) {
            return Mode::NotOpen;
        }
        return Mix_PlayingMusic() ? Mode::Playing : Mode::Stopped;
    }

  private:
    bool OpenMixer() {
        if (m_mixer) {
            return true;
        }
        m_mixer.emplace();
        if (!m_mixer->IsOpen()) {
            m_mixer.reset();
            return false;
        }
        // A SoundFont path that does not exist would make FluidSynth fall back on its own.
        if (QFile::exists(QString::fromLatin1(kSoundFont))) {
            Mix_SetSoundFonts(kSoundFont);
        }
        int rate = 0;
        Uint16 format = 0;
        int channels = 0;
        Mix_QuerySpec(&rate, &format, &channels);
        m_rate = rate;
        m_frameBytes = std::max(1, channels * static_cast<int>(SDL_AUDIO_BITSIZE(format)) / 8);
        g_hookOwner.store(this);
        Mix_HookMusicFinished(&SdlMusicDevice::MusicFinished);
        Mix_SetPostMix(&SdlMusicDevice::CountMixed, this);
        return true;
    }

    // Ends the current play, if any, without a notice.
    void Halt() {
        m_current.store(0);
        m_counting.store(0);
        if (m_music != nullptr) {
            Mix_HaltMusic(); // runs the hook at once, which now finds no play to end
        }
    }

    void Close() {
        Halt();
        if (m_music != nullptr) {
            Mix_FreeMusic(m_music);
            m_music = nullptr;
        }
        m_data.clear();
        m_playFrames = -1;
    }

    // On the user-interface thread: play number `play` has come to its end.
    void EndOfPlay(unsigned play) {
        if (play == 0 || m_current.load() != play) {
            return; // stopped or replaced since
        }
        m_current.store(0);
        m_counting.store(0);
        // At a MIDI tune's own end this cuts the last ringing and FluidSynth's wait;
        // when the mixer has stopped by itself it does nothing.
        Mix_HaltMusic();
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

    // Runs on the audio thread after every mix and counts the frames mixed since the
    // tune started; when they reach the tune's length, the play is over.
    static void SDLCALL CountMixed(void* context, Uint8* /*stream*/, int bytes) {
        auto* self = static_cast<SdlMusicDevice*>(context);
        unsigned play = self->m_counting.load();
        if (play == 0) {
            return;
        }
        const long long frames = bytes / self->m_frameBytes;
        if (self->m_framesLeft.fetch_sub(frames) - frames > 0) {
            return;
        }
        if (self->m_counting.compare_exchange_strong(play, 0)) {
            self->Post(play);
        }
    }

    QString m_fileName;
    std::optional<MixerLease> m_mixer;
    QObject m_receiver; // on the user-interface thread; notices from the audio thread go through it
    QByteArray m_data;  // the open file's bytes, which the mixer may read while it plays
    Mix_Music* m_music = nullptr;
    long long m_playFrames = -1; // frames from the start to the notice; -1: the mixer tells the end
    int m_rate = 44100;
    int m_frameBytes = 4;
    unsigned m_plays = 0;
    // Shared with the audio thread.
    std::atomic<unsigned> m_current{0};  // the play a notice may still end; 0: none
    std::atomic<unsigned> m_counting{0}; // the play whose frames are being counted; 0: none
    std::atomic<long long> m_framesLeft{0};
};

} // namespace

std::unique_ptr<MusicDevice> MakeSdlMusicDevice() {
    return std::make_unique<SdlMusicDevice>();
}

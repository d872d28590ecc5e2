#include "media/cuebank.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <SDL.h>
#include <SDL_mixer.h>

#include <sys/mman.h>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace cuebank {
namespace {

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

struct FreeSdl {
    void operator()(Uint8* buffer) const { SDL_free(buffer); }
};

// Pages of the converter's own, given straight back to the system when done: from the
// heap, such a block would mostly stay with the process after it is freed.
class Scratch {
  public:
    explicit Scratch(std::size_t size)
        : m_size(size),
          m_pages(mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)) {}
    ~Scratch() {
        if (m_pages != MAP_FAILED) {
            munmap(m_pages, m_size);
        }
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    Uint8* Data() const { return m_pages == MAP_FAILED ? nullptr : static_cast<Uint8*>(m_pages); }

  private:
    std::size_t m_size;
    void* m_pages;
};

// One cue's samples in `format`, as the mixer would convert them itself when loading the
// file (the same converter), copied into a buffer of their exact length: the converter
// works in one several times longer. Empty when the file cannot be read.
std::vector<unsigned char> Convert(const QByteArray& bytes, Format format) {
    SDL_AudioSpec source{};
    Uint8* raw = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.constData(), static_cast<int>(bytes.size())), 1, &source,
                       &raw, &length) == nullptr) {
        return {};
    }
    const std::unique_ptr<Uint8, FreeSdl> wave(raw);
    SDL_AudioCVT cvt{};
    const int built =
        SDL_BuildAudioCVT(&cvt, source.format, source.channels, static_cast<int>(source.freq),
                          format.sampleFormat, static_cast<Uint8>(format.channels), format.rate);
    if (built < 0) {
        return {};
    }
    if (built == 0) {
        return std::vector<unsigned char>(raw, raw + length); // already in the device's format
    }
    // Whole sample frames only, as the mixer does.
    const Uint32 frame = SDL_AUDIO_BITSIZE(source.format) / 8 * source.channels;
    cvt.len = static_cast<int>(length - length % frame);
    const Scratch work(static_cast<std::size_t>(cvt.len) * static_cast<std::size_t>(cvt.len_mult));
    if (work.Data() == nullptr) {
        return {};
    }
    std::copy(raw, raw + cvt.len, work.Data());
    cvt.buf = work.Data();
    if (SDL_ConvertAudio(&cvt) < 0) {
        return {};
    }
    return std::vector<unsigned char>(work.Data(), work.Data() + cvt.len_cvt);
}

// A cue waits to be converted until its first use or the preparation's turn, whichever
// comes first; the other then waits for it, or takes it as it is.
enum class State { Waiting, Converting, Done };

struct Cue {
    State state = State::Waiting;
    std::vector<unsigned char> samples; // empty for one that could not be read or converted
};

struct Bank {
    std::mutex mutex;
    std::condition_variable converted;
    bool listed = false;
    Format format;
    std::map<QString, Cue> cues; // every cue built in, by name
};

// Made once and never destroyed: the device may still play from it as the program ends.
Bank& TheBank() {
    static Bank* bank = new Bank;
    return *bank;
}

bool Converting(const Bank& bank) {
    for (const auto& [name, cue] : bank.cues) {
        if (cue.state == State::Converting) {
            return true;
        }
    }
    return false;
}

// Lists the cues built in, all waiting to be converted for `format`, unless they are
// listed for it already. A cue listed before keeps its place, so that a thread waiting
// for it finds it again.
void ListFor(std::unique_lock<std::mutex>& lock, Format format) {
    Bank& bank = TheBank();
    if (bank.listed && bank.format == format) {
        return;
    }
    bank.converted.wait(lock, [&bank] { return !Converting(bank); });
    if (!bank.listed) {
        const QDir folder(QStringLiteral(":/sounds"));
        for (const QString& file : folder.entryList({QStringLiteral("*.wav")}, QDir::Files)) {
            const QString name = file.chopped(4);
            if (IsCueName(name)) {
                bank.cues[name] = Cue{};
            }
        }
    }
    for (auto& [name, cue] : bank.cues) {
        cue = Cue{};
    }
    bank.format = format;
    bank.listed = true;
}

// The cue of that name converted for the bank's format, converting it now unless another
// thread is at it; null for no such cue. The lock is released while converting.
const Cue* Converted(std::unique_lock<std::mutex>& lock, const QString& name) {
    Bank& bank = TheBank();
    const auto found = bank.cues.find(name);
    if (found == bank.cues.end()) {
        return nullptr;
    }
    Cue& cue = found->second;
    for (;;) {
        switch (cue.state) {
        case State::Done:
            return &cue;
        case State::Converting:
            bank.converted.wait(lock);
            break;
        case State::Waiting: {
            cue.state = State::Converting;
            const Format format = bank.format;
            lock.unlock();
            QFile wave(QStringLiteral(":/sounds/%1.wav").arg(name));
            std::vector<unsigned char> samples = wave.open(QIODevice::ReadOnly)
                                                     ? Convert(wave.readAll(), format)
                                                     : std::vector<unsigned char>{};
            lock.lock();
            cue.samples = std::move(samples);
            cue.state = State::Done;
            bank.converted.notify_all();
            break;
        }
        }
    }
}

} // namespace

Format DeviceFormat() {
    return {44100, MIX_DEFAULT_FORMAT, 2};
}

void Prepare() {
    Bank& bank = TheBank();
    std::unique_lock lock(bank.mutex);
    ListFor(lock, DeviceFormat());
    std::vector<QString> names;
    for (const auto& [name, cue] : bank.cues) {
        names.push_back(name);
    }
    // A device that would not take our format has its cues converted as they are first
    // played, in its own.
    for (const QString& name : names) {
        if (bank.format == DeviceFormat()) {
            Converted(lock, name);
        }
    }
}

bool Known(const QString& name) {
    Bank& bank = TheBank();
    std::unique_lock lock(bank.mutex);
    if (!bank.listed) {
        ListFor(lock, DeviceFormat());
    }
    return bank.cues.contains(name);
}

std::span<const unsigned char> Samples(const QString& name, Format format) {
    Bank& bank = TheBank();
    std::unique_lock lock(bank.mutex);
    ListFor(lock, format);
    const Cue* cue = Converted(lock, name);
    if (cue == nullptr) {
        return {};
    }
    return cue->samples;
}

} // namespace cuebank

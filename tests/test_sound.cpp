#include "deadline.h"
#include "files.h"
#include "media/cuebank.h"
#include "media/mixerlease.h"
#include "media/soundcues.h"
#include "recording.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <thread>

namespace {

struct WaveInfo {
    bool valid = false;
    int format = 0;
    int channels = 0;
    int bits = 0;
    int rate = 0;
    QByteArray data;
};

// Reads the "fmt " and "data" chunks of a RIFF WAVE file.
WaveInfo ReadWave(const QByteArray& bytes) {
    WaveInfo info;
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") {
        return info;
    }
    bool haveFormat = false;
    qsizetype pos = 12;
    while (pos + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(pos, 4);
        const qsizetype length = qFromLittleEndian<quint32>(bytes.constData() + pos + 4);
        const char* body = bytes.constData() + pos + 8;
        if (pos + 8 + length > bytes.size()) {
            return info;
        }
        if (id == "fmt " && length >= 16) {
            info.format = qFromLittleEndian<quint16>(body);
            info.channels = qFromLittleEndian<quint16>(body + 2);
            info.rate = static_cast<int>(qFromLittleEndian<quint32>(body + 4));
            info.bits = qFromLittleEndian<quint16>(body + 14);
            haveFormat = true;
        } else if (id == "data") {
            info.data = QByteArray(body, length);
        }
        pos += 8 + length + (length % 2);
    }
    info.valid = haveFormat && !info.data.isEmpty();
    return info;
}

// The loudest sample as a fraction of full scale; 1.0 means the sound clips.
double PeakOf(const WaveInfo& w) {
    int most = 0;
    if (w.bits == 8) {
        for (char c : w.data) {
            most = std::max(most, std::abs(static_cast<unsigned char>(c) - 128));
        }
        return most / 128.0;
    }
    for (qsizetype i = 0; i + 1 < w.data.size(); i += 2) {
        most = std::max(most, std::abs(int{qFromLittleEndian<qint16>(w.data.constData() + i)}));
    }
    return most / 32768.0;
}

// Sets an environment variable for one test and puts the old value back afterwards.
class EnvGuard {
  public:
    EnvGuard(const char* name, const QByteArray& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        qputenv(name, value);
    }
    ~EnvGuard() {
        if (m_had) {
            qputenv(m_name, m_old);
        } else {
            qunsetenv(m_name);
        }
    }

  private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

} // namespace

class TestSound : public QObject {
    Q_OBJECT

  private:
    // Plays `cue` on SDL's disk driver and keeps what reached the device until `after`
    // seconds past the last cue. `secondCue`, if any, is played `at` seconds of sound after
    // the first, and `at` is set to how much had been recorded then. Time is counted in
    // recorded sound, not by the clock, so a slow machine only makes the test slower. The
    // cues close the device when they go, which flushes the file.
    void Record(QByteArray& raw, const QString& cue, double after, const QString& secondCue = {},
                double* at = nullptr) {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("out.raw"));
        EnvGuard driver("SDL_AUDIODRIVER", "disk");
        EnvGuard output("SDL_DISKAUDIOFILE", QFile::encodeName(file));
        const auto recorded = [&file] {
            return static_cast<double>(QFileInfo(file).size()) / kRecordedFrameBytes / kRecordedRate;
        };
        {
            // The device stays open for the whole recording, however slow the machine.
            auto cues = MakeSdlSoundCues(std::chrono::hours(1));
            QVERIFY(cues->Play(cue));
            // The device may have written silence while the first cue was loading.
            double last = recorded();
            if (!secondCue.isEmpty()) {
                QTRY_VERIFY_WITH_TIMEOUT(recorded() >= last + *at, kDeadlineMs);
                last = *at = recorded();
                QVERIFY(cues->Play(secondCue));
            }
            QTRY_VERIFY_WITH_TIMEOUT(recorded() >= last + after, kDeadlineMs);
        }
        raw = FileBytes(file);
    }

  private slots:
    void cueIsBuiltIn_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("bits");
        QTest::newRow("trumpet") << "trumpet" << 11025 << 8;
        QTest::newRow("adios") << "adios" << 22050 << 8;
        QTest::newRow("card") << "card" << 6000 << 16;
        QTest::newRow("money") << "money" << 22050 << 8;
        QTest::newRow("wooho") << "wooho" << 11025 << 8;
        QTest::newRow("histeric") << "histeric" << 11025 << 8;
        QTest::newRow("glass") << "glass" << 11025 << 8;
        QTest::newRow("crowd") << "crowd" << 11025 << 8;
        QTest::newRow("data") << "data" << 11025 << 8;
        QTest::newRow("ouch") << "ouch" << 11025 << 8;
    }
    void cueIsBuiltIn() {
        QFETCH(QString, name);
        QFETCH(int, rate);
        QFETCH(int, bits);
        QFile file(QStringLiteral(":/sounds/%1.wav").arg(name));
        QVERIFY2(file.open(QIODevice::ReadOnly), "the cue is missing from the program's resources");
        const WaveInfo wave = ReadWave(file.readAll());
        QVERIFY(wave.valid);
        QCOMPARE(wave.format, 1); // PCM
        QCOMPARE(wave.channels, 1);
        QCOMPARE(wave.bits, bits);
        QCOMPARE(wave.rate, rate);
        const double seconds = static_cast<double>(wave.data.size()) / (bits / 8) / rate;
        QVERIFY2(seconds >= 0.04 - 0.5 / rate && seconds <= 3.3 + 0.5 / rate,
                 qPrintable(QString::number(seconds)));
        const double peak = PeakOf(wave);
        QVERIFY2(peak > 0.2, qPrintable(QStringLiteral("too quiet: peak %1").arg(peak)));
        QVERIFY2(peak < 0.9, qPrintable(QStringLiteral("too loud: peak %1").arg(peak)));
    }

    // Every sound in the program is one of the cues the table plays: none missing, none spare.
    void resourcesHoldExactlyTheCues() {
        QStringList names = QDir(QStringLiteral(":/sounds")).entryList(QDir::Files);
        names.sort();
        const QStringList expected = {"adios.wav",    "card.wav",  "crowd.wav", "data.wav",    "glass.wav",
                                      "histeric.wav", "money.wav", "ouch.wav",  "trumpet.wav", "wooho.wav"};
        QCOMPARE(names, expected);
    }

    // No device is silence: every cue still "plays", and a device found later works.
    void missingDeviceIsSilence() {
        {
            EnvGuard driver("SDL_AUDIODRIVER", "no-such-driver");
            auto cues = MakeSdlSoundCues();
            QVERIFY(cues->Play(QStringLiteral("card")));
            QVERIFY(cues->Play(QStringLiteral("crowd")));
            QVERIFY(!MixerLease::Mixing());
        }
        QByteArray raw;
        Record(raw, QStringLiteral("card"), 0.4);
        QVERIFY2(RecordedPeak(raw) > 3000, "a cue after a missing device is silent");
    }

    void cueReachesTheDevice_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("audible");
        QTest::newRow("card") << "card" << true;
        QTest::newRow("upper case") << "CARD" << true;
        QTest::newRow("mixed case") << "Trumpet" << true;
        QTest::newRow("unknown") << "cards" << false;
        QTest::newRow("empty name") << "" << false;
        // Cue names are plain words: the resource system would find these paths.
        QTest::newRow("path outside the cues") << "../sounds/card" << false;
        QTest::newRow("path inside the cues") << "./card" << false;
        QTest::newRow("rooted path") << "/card" << false;
        QTest::newRow("name with a suffix") << "card.wav" << false;
    }
    // A "card" opens the device; the cue named follows once it has played out.
    void cueReachesTheDevice() {
        QFETCH(QString, name);
        QFETCH(bool, audible);
        QByteArray raw;
        double at = 0.3;
        Record(raw, QStringLiteral("card"), 0.4, name, &at);
        if (QTest::currentTestFailed()) {
            return;
        }
        QVERIFY2(RecordedPeak(raw, 0, at) > 3000, "the opening card is silent");
        const int peak = RecordedPeak(raw, at);
        if (audible) {
            QVERIFY2(peak > 3000,
                     qPrintable(QStringLiteral("peak %1 in %2 bytes").arg(peak).arg(raw.size())));
            QVERIFY2(peak < 32767, "the cue clips");
        } else {
            QCOMPARE(peak, 0);
        }
    }

    // "crowd" lasts 3.3 s; a "card" (0.04 s) played 0.2 s in cuts it off, so the rest is silence.
    void newCueCutsOffThePlayingOne() {
        QByteArray raw;
        double cut = 0.2;
        Record(raw, QStringLiteral("crowd"), 1.3, QStringLiteral("card"), &cut);
        if (QTest::currentTestFailed()) {
            return;
        }
        QVERIFY(RecordedPeak(raw, 0, cut) > 3000);
        // The card starts within a mixing buffer or two of the call and is over soon after.
        QCOMPARE(RecordedPeak(raw, cut + 0.25), 0);
    }

    void samplesAreTheMixersOwn_data() {
        QTest::addColumn<bool>("lease");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("channels");
        QTest::addColumn<bool>("beside");
        const cuebank::Format device = cuebank::DeviceFormat();
        QTest::newRow("the cues' device")
            << true << device.rate << int{device.sampleFormat} << device.channels << false;
        // A device that would not take ours gets the cues converted again for its own.
        QTest::newRow("another device") << false << 22050 << int{AUDIO_F32SYS} << 1 << false;
        // Back to ours, with the preparation converting them on another thread as they are
        // asked for here, as when a cue plays while the audio module prepares them.
        QTest::newRow("prepared beside")
            << true << device.rate << int{device.sampleFormat} << device.channels << true;
    }
    // Every cue's samples, converted once and kept, are those the mixer would make of the
    // file itself for the open device, to the byte and to the length.
    void samplesAreTheMixersOwn() {
        QFETCH(bool, lease);
        QFETCH(int, rate);
        QFETCH(int, format);
        QFETCH(int, channels);
        QFETCH(bool, beside);
        std::optional<MixerLease> cues;
        if (lease) {
            cues.emplace();
            QVERIFY(cues->IsOpen());
        } else {
            QCOMPARE(SDL_InitSubSystem(SDL_INIT_AUDIO), 0);
            QCOMPARE(Mix_OpenAudioDevice(rate, static_cast<Uint16>(format), channels, 1024, nullptr, 0), 0);
        }
        const auto close = qScopeGuard([lease] {
            if (!lease) {
                Mix_CloseAudio();
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
            }
        });
        int openRate = 0;
        Uint16 openFormat = 0;
        int openChannels = 0;
        QVERIFY(Mix_QuerySpec(&openRate, &openFormat, &openChannels) != 0);
        QCOMPARE(openRate, rate);
        QCOMPARE(int{openFormat}, format);
        QCOMPARE(openChannels, channels);
        const cuebank::Format open{openRate, openFormat, openChannels};
        std::thread preparation;
        if (beside) {
            preparation = std::thread(cuebank::Prepare);
        }
        const auto join = qScopeGuard([&preparation] {
            if (preparation.joinable()) {
                preparation.join();
            }
        });
        const QStringList files = QDir(QStringLiteral(":/sounds")).entryList(QDir::Files);
        QVERIFY(!files.isEmpty());
        for (const QString& file : files) {
            const QByteArray bytes = FileBytes(QStringLiteral(":/sounds/") + file);
            Mix_Chunk* own =
                Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.constData(), static_cast<int>(bytes.size())), 1);
            QVERIFY(own != nullptr);
            const auto freeOwn = qScopeGuard([own] { Mix_FreeChunk(own); });
            const std::span<const unsigned char> kept = cuebank::Samples(file.chopped(4), open);
            QVERIFY2(kept.size() == own->alen, qPrintable(QStringLiteral("%1: %2 bytes, the mixer's %3")
                                                              .arg(file)
                                                              .arg(kept.size())
                                                              .arg(own->alen)));
            QVERIFY2(std::equal(kept.begin(), kept.end(), own->abuf), qPrintable(file));
        }
        QVERIFY(cuebank::Samples(QStringLiteral("cards"), open).empty());
    }

    // Between cues the device rests: it mixes while a cue sounds and pauses after.
    void deviceRestsBetweenCues() {
        auto cues = MakeSdlSoundCues();
        QVERIFY(!MixerLease::Mixing());
        QVERIFY(cues->Play(QStringLiteral("trumpet")));
        QVERIFY(MixerLease::Mixing());
        QTRY_VERIFY_WITH_TIMEOUT(!MixerLease::Mixing(), kDeadlineMs);
        QVERIFY(cues->Play(QStringLiteral("card")));
        QVERIFY(MixerLease::Mixing());
        QVERIFY(cues->Play(QStringLiteral("nothing"))); // no such cue: the card plays on
        QVERIFY(MixerLease::Mixing());
        QTRY_VERIFY_WITH_TIMEOUT(!MixerLease::Mixing(), kDeadlineMs);
    }

    // Once the cues have been quiet for their rest, the device closes (with no music, its
    // thread would otherwise run on); the next cue opens it again and sounds.
    void deviceIsGivenBackWhenQuiet() {
        auto cues = MakeSdlSoundCues(std::chrono::milliseconds(0));
        QVERIFY(cues->Play(QStringLiteral("card")));
        QVERIFY(MixerLease::DeviceOpen());
        QTRY_VERIFY_WITH_TIMEOUT(!MixerLease::DeviceOpen(), kDeadlineMs);
        QVERIFY(cues->Play(QStringLiteral("trumpet")));
        QVERIFY(MixerLease::DeviceOpen());
        QVERIFY(MixerLease::Mixing());
        QTRY_VERIFY_WITH_TIMEOUT(!MixerLease::DeviceOpen(), kDeadlineMs);
    }
};

QTEST_GUILESS_MAIN(TestSound)
#include "test_sound.moc"

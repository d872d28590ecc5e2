// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "deadline.h"
#include "files.h"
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

// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "deadline.h"
#include "files.h"
#include "media/midilength.h"
#include "media/musicdevice.h"
#include "recording.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cstdlib>
#include <optional>

namespace {

using Mode = MusicDevice::Mode;

// A track chunk around events written as hex ("00 90 3C 64" ...).
QByteArray Track(const char* hexEvents) {
    const QByteArray events = QByteArray::fromHex(hexEvents);
    QByteArray out = "MTrk";
    out.resize(8);
    qToBigEndian<quint32>(static_cast<quint32>(events.size()), out.data() + 4);
    return out + events;
}

// A Standard MIDI File header with the given format and time division, then the tracks.
QByteArray Smf(quint16 division, const QList<QByteArray>& tracks, quint16 format = 1) {
    QByteArray out = "MThd";
    out.resize(14);
    qToBigEndian<quint32>(6, out.data() + 4);
    qToBigEndian<quint16>(format, out.data() + 8);
    qToBigEndian<quint16>(static_cast<quint16>(tracks.size()), out.data() + 10);
    qToBigEndian<quint16>(division, out.data() + 12);
    for (const QByteArray& t : tracks) {
        out += t;
    }
    return out;
}

// Two seconds of one piano note, at 480 ticks a beat: 960 ticks at 120 beats a minute
// (1 s), then 480 ticks at 60 beats a minute (1 s). A reader that missed the tempo change
// would make it 1.5 s long.
QByteArray TwoSecondTune() {
    return Smf(480, {Track("00 FF 51 03 07 A1 20"    // tempo 500000 us a beat
                           "00 C0 00"                // piano
                           "00 90 3C 64"             // middle C on
                           "87 40 FF 51 03 0F 42 40" // +960: tempo 1000000 us a beat
                           "83 60 80 3C 40"          // +480: middle C off
                           "00 FF 2F 00")});
}

// Two organ notes, which sound for as long as they are held: middle C from the very
// first tick to 0.25 s, G from 1.0 s to 1.5 s, then silence until 3.0 s.
QByteArray TwoOrganNotes() {
    return Smf(480, {Track("00 FF 51 03 07 A1 20" // tempo 500000 us a beat
                           "00 C0 13"             // church organ
                           "00 90 3C 64"          // middle C on
                           "81 70 80 3C 40"       // +240: off
                           "85 50 90 43 64"       // +720: G on
                           "83 60 80 43 40"       // +480: off
                           "8B 20 FF 2F 00")});   // +1440: end
}

// A tenth of a second of a quiet tone as a WAVE file, which the mixer plays as music.
QByteArray ShortWave() {
    const int frames = 4410;
    QByteArray out = "RIFF....WAVEfmt ";
    out.resize(out.size() + 20);
    char* fmt = out.data() + 16;
    qToLittleEndian<quint32>(16, fmt);
    qToLittleEndian<quint16>(1, fmt + 4);          // PCM
    qToLittleEndian<quint16>(1, fmt + 6);          // mono
    qToLittleEndian<quint32>(44100, fmt + 8);      // frames a second
    qToLittleEndian<quint32>(44100 * 2, fmt + 12); // bytes a second
    qToLittleEndian<quint16>(2, fmt + 16);         // bytes a frame
    qToLittleEndian<quint16>(16, fmt + 18);        // bits a sample
    out += "data";
    out.resize(out.size() + 4 + frames * 2);
    qToLittleEndian<quint32>(frames * 2, out.data() + 40);
    for (int i = 0; i < frames; ++i) {
        qToLittleEndian<qint16>(static_cast<qint16>((i / 50) % 2 ? 3000 : -3000), out.data() + 44 + 2 * i);
    }
    qToLittleEndian<quint32>(static_cast<quint32>(out.size() - 8), out.data() + 4);
    return out;
}

} // namespace

// The real SDL2_mixer and FluidSynth on SDL's disk driver, which writes the mixed samples
// to a file in real time.
class TestMusic : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString Path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    void Write(const char* name, const QByteArray& bytes) { PutFile(Path(name), bytes); }

    // How much the disk driver has written so far, in seconds of sound. Waits and
    // windows in these tests count recorded sound, not the clock, so that a busy machine
    // makes them slower but not wrong.
    double RecordedSeconds() const {
        return static_cast<double>(QFileInfo(Path("out.raw")).size()) / kRecordedFrameBytes / kRecordedRate;
    }

    // Lets the event loop run until `seconds` more of sound were recorded.
    void WaitForSound(double seconds) {
        const double until = RecordedSeconds() + seconds;
        QTRY_VERIFY_WITH_TIMEOUT(RecordedSeconds() >= until, kDeadlineMs);
    }

    QByteArray Recording() const { return FileBytes(Path("out.raw")); }

  private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(Path("out.raw")));
        Write("short.mid", TwoSecondTune());
        Write("organ.mid", TwoOrganNotes());
        Write("garbage.mid", "This is a note to myself, not a tune.\n");
        Write("empty.mid", "");
        Write("notracks.mid", Smf(480, {}));
        Write("emptytrack.mid", Smf(480, {Track("00 FF 2F 00")}));
        Write("halfsecond.mid", Smf(480, {Track("00 90 3C 64 81 70 80 3C 40 00 FF 2F 00")}));
        Write("blip.wav", ShortWave());
        QFile tune(QStringLiteral(QUINTREL_TUNE_FILE));
        QVERIFY(tune.open(QIODevice::ReadOnly));
        Write("cut.mid", tune.read(100));
        QVERIFY(MidiPlayingTime(FileBytes(Path("cut.mid"))).has_value());
    }

    void playingTime_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<double>("seconds");
        QTest::newRow("default tempo") << Smf(480, {Track("00 90 3C 64 87 40 80 3C 40 00 FF 2F 00")}) << 1.0;
        QTest::newRow("tempo change") << TwoSecondTune() << 2.0;
        QTest::newRow("tempo from the first track")
            << Smf(480, {Track("00 FF 51 03 0F 42 40 00 FF 2F 00"),
                         Track("00 90 3C 64 83 60 80 3C 40 00 FF 2F 00")})
            << 1.0;
        QTest::newRow("longest track counts") << Smf(480, {Track("00 90 3C 64 83 60 80 3C 40 00 FF 2F 00"),
                                                           Track("00 90 40 64 8F 00 80 40 40 00 FF 2F 00")})
                                              << 2.0;
        QTest::newRow("silence before the end of track")
            << Smf(480, {Track("00 90 3C 64 83 60 80 3C 40 8B 20 FF 2F 00")}) << 2.0;
        QTest::newRow("running status")
            << Smf(480, {Track("00 90 3C 64 00 40 64 00 43 64 87 40 3C 00 00 40 00 "
                               "83 60 43 00 00 FF 2F 00")})
            << 1.5;
        QTest::newRow("system exclusive and text skipped")
            << Smf(480,
                   {Track("00 F0 05 7E 7F 09 01 F7 00 FF 01 04 61 62 63 64 87 40 90 3C 64 87 40 80 3C 40 "
                          "00 FF 2F 00")})
            << 2.0;
        QTest::newRow("time code division") // 25 frames a second, 40 ticks a frame
            << Smf(0xE728, {Track("00 90 3C 64 8B 5C 80 3C 40 00 FF 2F 00")}) << 1.5;
        QTest::newRow("track cut short") << Smf(480, {Track("00 90 3C 64 87 40 80 3C 40 87 40 90")}) << 1.0;
        QTest::newRow("unknown chunk skipped")
            << QByteArray(Smf(480, {}) + "XFIL" + QByteArray::fromHex("00000002 ABCD") +
                          Track("00 90 3C 64 87 40 80 3C 40 00 FF 2F 00"))
            << 1.0;
    }
    void playingTime() {
        QFETCH(QByteArray, file);
        QFETCH(double, seconds);
        const std::optional<double> measured = MidiPlayingTime(file);
        QVERIFY(measured.has_value());
        QVERIFY2(std::abs(*measured - seconds) < 1e-9, qPrintable(QString::number(*measured)));
    }

    void notMidi_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("MThd is how it starts, but this is text");
        QTest::newRow("header cut short") << TwoSecondTune().left(10);
        QTest::newRow("no tracks") << Smf(480, {});
        QTest::newRow("zero division") << Smf(0, {Track("00 FF 2F 00")});
    }
    void notMidi() {
        QFETCH(QByteArray, file);
        QVERIFY(!MidiPlayingTime(file).has_value());
    }

    // The built tune, through FluidSynth, comes out of the device as sound.
    void tunePlaysAloud() {
        {
            auto music = MakeSdlMusicDevice();
            QCOMPARE(music->GetMode(), Mode::NotOpen);
            music->SetFileName(QStringLiteral(QUINTREL_TUNE_FILE));
            QVERIFY(music->Open());
            QCOMPARE(music->GetMode(), Mode::Stopped);
            QVERIFY(music->Play());
            QCOMPARE(music->GetMode(), Mode::Playing);
            WaitForSound(1.2);
            QCOMPARE(music->GetMode(), Mode::Playing);
            music->Stop();
            QCOMPARE(music->GetMode(), Mode::Stopped);
        }
        const QByteArray raw = Recording();
        QVERIFY2(raw.size() > 44100 * 4, qPrintable(QStringLiteral("%1 bytes recorded").arg(raw.size())));
        const int peak = RecordedPeak(raw);
        QVERIFY2(peak > 1000, qPrintable(QStringLiteral("peak %1").arg(peak)));
        QVERIFY2(peak < 32767, "the music clips");
    }

    void tuneLastsAboutAMinute() {
        QFile f(QStringLiteral(QUINTREL_TUNE_FILE));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const std::optional<double> seconds = MidiPlayingTime(f.readAll());
        QVERIFY(seconds.has_value());
        QVERIFY2(*seconds > 50 && *seconds < 70, qPrintable(QString::number(*seconds)));
    }

    // The table's restart: stopped while the second note sounds, then opened and played
    // again. The first note must sound again, and the second must not hang on.
    void replayStartsFromTheTop() {
        double restart = 0;
        {
            auto music = MakeSdlMusicDevice();
            music->SetFileName(Path("organ.mid"));
            QVERIFY(music->Open());
            QVERIFY(music->Play());
            WaitForSound(1.3);
            music->Stop();
            QVERIFY(music->Open());
            restart = RecordedSeconds();
            QVERIFY(music->Play());
            WaitForSound(1.0);
        }
        const QByteArray raw = Recording();
        const int first = RecordedPeak(raw, 0, restart);
        QVERIFY2(first > 500, "nothing heard in the first round");
        const int again = RecordedPeak(raw, restart, restart + 0.4);
        QVERIFY2(again > first / 3,
                 qPrintable(QStringLiteral("first round %1, start of the second %2").arg(first).arg(again)));
        const int hanging = RecordedPeak(raw, restart + 0.65, restart + 0.95);
        QVERIFY2(
            hanging < first / 10,
            qPrintable(QStringLiteral("first round %1, after its first note %2").arg(first).arg(hanging)));
    }

    // Each refusal is logged with the file and the reason (the table's box says only
    // "Couldn't open MIDI device").
    void openFails_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("why");
        QTest::newRow("missing") << "missing.mid"
                                 << "No such file or directory";
        QTest::newRow("garbage named .mid") << "garbage.mid"
                                            << "it is no music file the mixer can play";
        QTest::newRow("empty") << "empty.mid"
                               << "it is no music file the mixer can play";
        QTest::newRow("MIDI header without tracks") << "notracks.mid"
                                                    << "it is no MIDI file this game can read";
        // Tunes that would end as soon as they began, restarted on every notice.
        QTest::newRow("one empty track") << "emptytrack.mid"
                                         << "it plays for less than a second";
        QTest::newRow("half a second") << "halfsecond.mid"
                                       << "it plays for less than a second";
    }
    void openFails() {
        QFETCH(QString, file);
        QFETCH(QString, why);
        auto music = MakeSdlMusicDevice();
        music->SetFileName(Path("short.mid"));
        QVERIFY(music->Open());
        QVERIFY(music->Play());
        // A new open closes the playing file first, whether or not the new one opens.
        music->SetFileName(m_dir.filePath(file));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^The music file " +
                                                QRegularExpression::escape(m_dir.filePath(file)) +
                                                " cannot be played: " + why));
        QVERIFY(!music->Open());
        QCOMPARE(music->GetMode(), Mode::NotOpen);
        QVERIFY(!music->Play());
    }

    void playNeedsAnOpenFile() {
        auto music = MakeSdlMusicDevice();
        music->SetFileName(Path("short.mid")); // set, but not opened
        QVERIFY(!music->Play());
        QCOMPARE(music->GetMode(), Mode::NotOpen);
    }

    void noDeviceMeansNoOpen() {
        const QByteArray driver = qgetenv("SDL_AUDIODRIVER");
        qputenv("SDL_AUDIODRIVER", "no-such-driver");
        auto music = MakeSdlMusicDevice();
        music->SetFileName(Path("short.mid"));
        const bool opened = music->Open();
        qputenv("SDL_AUDIODRIVER", driver);
        QVERIFY(!opened);
        QCOMPARE(music->GetMode(), Mode::NotOpen);
    }

    // The table restarts the tune from the notice when the device reports Stopped. Two
    // rounds of that, each measured in sound recorded from its Play: the notice must come
    // after the tune's two seconds, and well before FluidSynth's own end about two
    // seconds later still.
    void noticeFollowsTheTunesEnd() {
        auto music = MakeSdlMusicDevice();
        music->SetFileName(Path("short.mid"));
        double start = 0;
        QList<double> rounds;
        QList<Mode> modes;
        music->SetNotify([&] {
            rounds.append(RecordedSeconds() - start);
            modes.append(music->GetMode());
            if (rounds.size() < 2 && music->Open()) {
                start = RecordedSeconds();
                music->Play();
            }
        });
        QVERIFY(music->Open());
        start = RecordedSeconds();
        QVERIFY(music->Play());
        QTRY_COMPARE_WITH_TIMEOUT(rounds.size(), qsizetype(2), kDeadlineMs);
        for (double seconds : rounds) {
            qInfo("notice after %.3f s of sound", seconds);
            QVERIFY2(seconds >= 2.0 && seconds <= 3.5, qPrintable(QString::number(seconds)));
        }
        QCOMPARE(modes, QList<Mode>({Mode::Stopped, Mode::Stopped}));
    }

    // Stopping gives no notice, so the caller does not restart what was just stopped.
    void stopGivesNoNotice() {
        auto music = MakeSdlMusicDevice();
        int notices = 0;
        music->SetNotify([&] { ++notices; });
        music->SetFileName(Path("short.mid"));
        QVERIFY(music->Open());
        QVERIFY(music->Play());
        WaitForSound(0.3);
        music->Stop();
        QCOMPARE(music->GetMode(), Mode::Stopped);
        // The same tune played through to its end: its notice comes, and the stopped one's
        // would have come before it, so one notice in all shows that the stop gave none.
        QVERIFY(music->Open());
        QVERIFY(music->Play());
        QTRY_COMPARE_WITH_TIMEOUT(notices, 1, kDeadlineMs);
        QCOMPARE(music->GetMode(), Mode::Stopped);
    }

    // Opening and playing again mid-tune starts over: one notice, timed from the new start.
    void replayStartsOver() {
        auto music = MakeSdlMusicDevice();
        double start = 0;
        QList<double> notices;
        music->SetNotify([&] { notices.append(RecordedSeconds() - start); });
        music->SetFileName(Path("short.mid"));
        QVERIFY(music->Open());
        QVERIFY(music->Play());
        WaitForSound(0.7);
        QVERIFY(music->Open());
        start = RecordedSeconds();
        QVERIFY(music->Play());
        QTRY_COMPARE_WITH_TIMEOUT(notices.size(), qsizetype(1), kDeadlineMs);
        WaitForSound(0.3);
        QCOMPARE(notices.size(), qsizetype(1));
        QVERIFY2(notices[0] >= 2.0 && notices[0] <= 3.5, qPrintable(QString::number(notices[0])));
    }

    // A file that ends as soon as it has begun is not restarted in a loop: when the device
    // does not refuse it at once, the next open after its first notice fails, as for a
    // file the device cannot play.
    void tuneEndingAtOnceIsNotReopened_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("MIDI file cut short") << "cut.mid";
        QTest::newRow("a tenth of a second of sound") << "blip.wav";
    }
    void tuneEndingAtOnceIsNotReopened() {
        QFETCH(QString, file);
        auto music = MakeSdlMusicDevice();
        int notices = 0;
        music->SetNotify([&] { ++notices; });
        music->SetFileName(m_dir.filePath(file));
        // Refused at once or at the next open, the log names the file and why.
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression("^The music file " + QRegularExpression::escape(m_dir.filePath(file)) +
                               " cannot be played: (it plays for less than a second|its last "
                               "play ended as soon as it began)\\.$"));
        bool opened = music->Open();
        if (opened) {
            QVERIFY(music->Play());
            QTRY_COMPARE_WITH_TIMEOUT(notices, 1, kDeadlineMs);
            QCOMPARE(music->GetMode(), Mode::Stopped);
            opened = music->Open();
        }
        QVERIFY(!opened);
        QCOMPARE(music->GetMode(), Mode::NotOpen);
        // Another file opens as usual.
        music->SetFileName(Path("short.mid"));
        QVERIFY(music->Open());
    }

    // The user's SDL_SOUNDFONTS is honoured: a file there that is no SoundFont leaves
    // MIDI unplayable, which shows as a failed open at the latest after the first notice.
    void soundFontFromTheEnvironment() {
        Write("notafont.sf2", "This is no SoundFont.\n");
        qputenv("SDL_SOUNDFONTS", QFile::encodeName(Path("notafont.sf2")));
        auto music = MakeSdlMusicDevice();
        int notices = 0;
        music->SetNotify([&] { ++notices; });
        music->SetFileName(Path("short.mid"));
        bool opened = music->Open();
        if (opened) {
            QVERIFY(music->Play());
            QTRY_COMPARE_WITH_TIMEOUT(notices, 1, kDeadlineMs);
            opened = music->Open();
        }
        qunsetenv("SDL_SOUNDFONTS");
        QVERIFY(!opened);
    }
};

QTEST_GUILESS_MAIN(TestMusic)
#include "test_music.moc"

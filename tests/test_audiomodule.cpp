// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The sound and the music as the game gets them: through the audio module loaded from
// the program folder. This program links neither SDL nor FluidSynth; what plays comes
// from the module.
#include "deadline.h"
#include "fakes.h"
#include "files.h"
#include "recording.h"

#include "media/audiomodule.h"
#include "ui/main/tform1.h"

#include <QFileInfo>
#include <QLibraryInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <dlfcn.h>

namespace {

const QString kModule = QStringLiteral(QUINTREL_GAME_DIR) + AudioModule::kFileName;

// Where the system keeps a library this program has loaded.
QByteArray LibraryPath(const char* soname) {
    void* handle = dlopen(soname, RTLD_LAZY | RTLD_NOLOAD);
    char path[4096] = {};
    if (handle) {
        dlinfo(handle, RTLD_DI_ORIGIN, path);
        dlclose(handle);
    }
    return QByteArray(path) + "/" + soname;
}

bool SdlLoaded() {
    void* handle = dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

} // namespace

class TestAudioModule : public QObject {
    Q_OBJECT
  private slots:
    // A cue asked for before the module has loaded waits for it, then sounds; the tune
    // opens and plays through it.
    void playsThroughTheModule() {
        QVERIFY(!SdlLoaded());
        QTemporaryDir dir;
        const QString recording = dir.filePath("out.raw");
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(recording));
        AudioModule module(kModule);
        {
            auto cues = MakeModuleSoundCues(module);
            QVERIFY(cues->Play("money"));
            QVERIFY(SdlLoaded());
            // A quarter of a second of sound written; the cues close the device as they go.
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(recording).size() >= kRecordedRate * kRecordedFrameBytes / 4,
                                     kDeadlineMs);
        }
        QVERIFY(RecordedPeak(FileBytes(recording)) > 1000);

        qputenv("SDL_AUDIODRIVER", "dummy");
        auto music = MakeModuleMusicDevice(module);
        QCOMPARE(music->GetMode(), MusicDevice::Mode::NotOpen);
        music->SetFileName(QStringLiteral(QUINTREL_GAME_DIR) + "mivel.mid");
        QVERIFY(music->Open());
        QVERIFY(music->Play());
        QCOMPARE(music->GetMode(), MusicDevice::Mode::Playing);
        music->Stop();
        QCOMPARE(music->GetMode(), MusicDevice::Mode::Stopped);
    }

    // Without a usable module the game starts and plays as on a machine without sound:
    // the music's device cannot be opened (said once, the Music button disabled), the
    // cues are silent and no sound failure is reported.
    void missingModulePlaysSilently_data() {
        QTest::addColumn<QByteArray>("contents"); // of the module's file; none: no file
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("not a library") << QByteArray("\x7f"
                                                     "ELF but nothing more");
        // A library of the system that is no Qt plugin.
        const QByteArray zlib = FileBytes(QString::fromLocal8Bit(LibraryPath("libz.so.1")));
        QVERIFY(zlib.startsWith("\x7f"
                                "ELF"));
        QTest::newRow("no plugin") << zlib;
        // A Qt plugin of another kind: Qt's own GIF reader.
        const QByteArray gif =
            FileBytes(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/imageformats/libqgif.so");
        QVERIFY(gif.startsWith("\x7f"
                               "ELF"));
        QTest::newRow("another plugin") << gif;
        // Our module as an earlier version built it (it ends the program if it is made).
        QTest::newRow("earlier version") << FileBytes(QStringLiteral(QUINTREL_OLD_AUDIO_MODULE));
    }
    void missingModulePlaysSilently() {
        QFETCH(QByteArray, contents);
        QTemporaryDir dir;
        if (!contents.isEmpty())
            PutFile(dir.filePath(AudioModule::kFileName), contents);
        AudioModule module(dir.filePath(AudioModule::kFileName));
        // One line says why.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^No sound: "));
        auto cues = MakeModuleSoundCues(module);
        auto music = MakeModuleMusicDevice(module);
        FakeServices fakes;
        Services services = fakes.services();
        services.sound = cues.get();
        services.music = music.get();
        const QString folder = dir.path() + "/";
        PutFile(folder + "mivel.mid", FileBytes(QStringLiteral(QUINTREL_GAME_DIR) + "mivel.mid"));
        PutFile(folder + "Quintrel.ini", "[Music]\r\nTrue\r\n" + QFile::encodeName(folder) +
                                             "mivel.mid\r\n[Sound]\r\nTrue\r\n[Splash]\r\nFalse\r\n"
                                             "[AltCards]\r\nFalse\r\n");
        TForm1 table(services, folder);
        QVERIFY(table.FormCreate());
        QVERIFY(table.MusicOn);
        QCOMPARE(fakes.dialogs.Texts(), QStringList{"Couldn't open MIDI device"});
        QVERIFY(!table.btMusic->isEnabled());
        QCOMPARE(music->GetMode(), MusicDevice::Mode::NotOpen);
        QVERIFY(!music->Play());

        table.PlayerName = "Ann";
        table.PlayerFile = folder + "Ann.qnt";
        table.Model().LoadPlayer(5000, 0);
        table.FormShow();
        fakes.random.Queue("2S 4H 7D 9C KS"); // all held, nothing: the bet is lost
        table.SpeedButton1Click();
        for (int i = 0; i < 5; ++i)
            table.ImageClick(i);
        table.SpeedButton1Click();
        QCOMPARE(table.Cash(), 5000 - 250);
        QVERIFY(table.SoundOn);
        QCOMPARE(fakes.dialogs.Texts(), QStringList{"Couldn't open MIDI device"});
    }
};

QTEST_MAIN(TestAudioModule)
#include "test_audiomodule.moc"

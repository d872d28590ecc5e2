// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The media layer on SDL's disk driver (writing to /dev/null, paced in real time):
//  - how long the user-interface thread is held at start-up and at each restart of the
//    music loop, as the table does it (open and play again on the end-of-play notice);
//  - resident memory over a hundred restarts of a tune;
//  - processor time used while idle after a cue, with no music, thread by thread;
//  - the user-interface thread's processor time at each cue's first play, and again after
//    the cues gave the device back, with the resident memory they take.
#include "media/mixerlease.h"
#include "media/musicdevice.h"
#include "media/soundcues.h"

#include "measure.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

namespace {

// A tune of one and a half seconds: three piano notes at 120 beats a minute.
QByteArray ShortTune() {
    const QByteArray events = QByteArray::fromHex("00C000"
                                                  "00903C64 8360803C40"
                                                  "0090406400 8360804040"
                                                  "0090436400 8360804340"
                                                  "00FF2F00");
    QByteArray out = QByteArray::fromHex("4D546864 00000006 0000 0001 01E0 4D54726B");
    out.resize(out.size() + 4);
    qToBigEndian<quint32>(static_cast<quint32>(events.size()), out.data() + out.size() - 4);
    return out + events;
}

double ResidentMiB() {
    return static_cast<double>(ResidentKiB()) / 1024.0;
}

// Processor time of every thread of the program, by thread name, from the scheduler's
// own account (nanoseconds, unlike the ten-millisecond ticks of the usual counters).
std::map<std::string, double> ThreadsCpuMs() {
    std::map<std::string, double> threads;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream name(task.path() / "comm");
        std::ifstream schedstat(task.path() / "schedstat");
        std::string comm;
        double ns = 0;
        if (std::getline(name, comm) && schedstat >> ns)
            threads[comm + " (" + task.path().filename().string() + ")"] += ns / 1e6;
    }
    return threads;
}

// Lets the event loop run for `ms` milliseconds.
void Run(int ms) {
    QTimer::singleShot(ms, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
}

struct Took {
    double wallMs;
    double cpuMs;
};

// The table's restart, timed: the name, the mode, open and play.
Took Restart(MusicDevice& music, const QString& path) {
    QElapsedTimer clock;
    clock.start();
    const double cpu = ThreadCpuSeconds() * 1e3;
    music.SetFileName(path);
    if (music.GetMode() == MusicDevice::Mode::Playing) {
        music.Stop();
    }
    if (!music.Open() || !music.Play()) {
        std::printf("the tune did not open\n");
    }
    return {static_cast<double>(clock.nsecsElapsed()) / 1e6, ThreadCpuSeconds() * 1e3 - cpu};
}

void RestartStalls(const QString& tune) {
    auto music = MakeSdlMusicDevice();
    int restarts = 0;
    // Any block of the event loop shows as a late tick of a 1 ms timer.
    QElapsedTimer sinceTick;
    double longestGap = 0;
    double longestBurst = 0;
    double lastCpu = ThreadCpuSeconds() * 1e3;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const double cpu = ThreadCpuSeconds() * 1e3;
        longestGap = std::max(longestGap, static_cast<double>(sinceTick.nsecsElapsed()) / 1e6 - 1.0);
        longestBurst = std::max(longestBurst, cpu - lastCpu);
        lastCpu = cpu;
        sinceTick.start();
    });
    double longestCall = 0;
    music->SetNotify([&] {
        if (music->GetMode() != MusicDevice::Mode::Stopped) {
            return;
        }
        if (++restarts > 3) {
            QCoreApplication::quit();
            return;
        }
        const Took took = Restart(*music, tune);
        longestCall = std::max(longestCall, took.wallMs);
        std::printf("restart %d: open and play took %.2f ms (%.2f ms of processor time)\n", restarts,
                    took.wallMs, took.cpuMs);
    });
    const Took first = Restart(*music, tune);
    std::printf("start-up: the first open and play took %.2f ms (%.2f ms of processor time)\n", first.wallMs,
                first.cpuMs);
    sinceTick.start();
    ticker.start(1);
    QCoreApplication::exec();
    ticker.stop();
    std::printf(
        "longest user-interface block over start-up and 3 restarts: %.2f ms in the calls; "
        "between 1 ms ticks of the event loop %.2f ms of processor time at most, %.2f ms late at most "
        "(by the clock, which counts the time other programs had the processor too)\n",
        std::max(first.wallMs, longestCall), longestBurst, longestGap);
}

void MemoryOverRestarts(const QString& tune, const QString& cut) {
    const double before = ResidentMiB();
    auto music = MakeSdlMusicDevice();
    const auto restart = [&](const QString& path) {
        Restart(*music, path);
        Run(30); // lets the audio thread start the play
    };
    for (int i = 0; i < 10; ++i) {
        restart(tune);
    }
    Run(1500); // the SoundFont has surely loaded by now
    const double warm = ResidentMiB();
    for (int i = 0; i < 100; ++i) {
        restart(tune);
    }
    const double after = ResidentMiB();
    std::printf("resident: %.1f MiB before the music, %.1f MiB playing (SoundFont loaded once)\n", before,
                warm);
    std::printf("resident over 100 restarts: %.1f MiB -> %.1f MiB (%+.1f KiB a restart)\n", warm, after,
                (after - warm) * 1024.0 / 100);
    // The tune cut short is refused at its first notice, so it cannot loop at all.
    music->SetFileName(cut);
    int opened = 0;
    for (int i = 0; i < 100; ++i) {
        if (music->Open() && music->Play()) {
            ++opened;
            Run(30);
        }
    }
    std::printf("resident after 100 tries of a tune cut short (%d played): %.1f MiB\n", opened,
                ResidentMiB());
}

void IdleAfterCue() {
    auto cues = MakeSdlSoundCues();
    cues->Play(QStringLiteral("card"));
    Run(500);
    std::printf("after a cue, no music: device %s\n", MixerLease::Mixing() ? "mixing" : "paused");
    Run(6000); // the cues give the device back after five quiet seconds
    const double cpu = CpuSeconds() * 1e3;
    const std::map<std::string, double> before = ThreadsCpuMs();
    QElapsedTimer clock;
    clock.start();
    Run(3000);
    const std::map<std::string, double> after = ThreadsCpuMs();
    const double seconds = clock.elapsed() / 1000.0;
    std::printf("idle after a cue, no music: device %s, %.2f ms of processor time a second\n",
                MixerLease::DeviceOpen() ? (MixerLease::Mixing() ? "mixing" : "paused") : "closed",
                (CpuSeconds() * 1e3 - cpu) / seconds);
    // The main thread here is the benchmark's own event loop; the others are the media's.
    for (const auto& [thread, ms] : after) {
        const auto was = before.find(thread);
        std::printf("  thread %s: %.3f ms a second\n", thread.c_str(),
                    (ms - (was == before.end() ? 0.0 : was->second)) / seconds);
    }
}

// Every cue once, cutting one another off, then again once the device was given back.
void CuePlays() {
    const QStringList names = {"trumpet",  "adios", "card",  "money", "wooho",
                               "histeric", "glass", "crowd", "data",  "ouch"};
    const double before = ResidentMiB();
    auto cues = MakeSdlSoundCues(std::chrono::milliseconds(200));
    for (const char* round : {"first plays", "after the device's rest"}) {
        double total = 0;
        double most = 0;
        for (const QString& name : names) {
            const double start = ThreadCpuSeconds() * 1e3;
            cues->Play(name);
            const double ms = ThreadCpuSeconds() * 1e3 - start;
            total += ms;
            most = std::max(most, ms);
        }
        std::printf("cues, %s: %.2f ms of UI-thread processor time for the ten, %.2f ms the longest\n", round,
                    total, most);
        for (int i = 0; i < 100 && MixerLease::DeviceOpen(); ++i)
            Run(100);
    }
    std::printf("resident: %.1f MiB before the cues, %.1f MiB after (device closed)\n", before,
                ResidentMiB());
}

} // namespace

int main(int argc, char** argv) {
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", "/dev/null");
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString tune = dir.filePath(QStringLiteral("short.mid"));
    const QString cut = dir.filePath(QStringLiteral("cut.mid"));
    QFile tuneFile(tune);
    QFile cutFile(cut);
    if (!tuneFile.open(QIODevice::WriteOnly) || tuneFile.write(ShortTune()) < 0 ||
        !cutFile.open(QIODevice::WriteOnly) || cutFile.write(ShortTune().left(30)) < 0) {
        std::printf("cannot write the tunes\n");
        return 1;
    }
    tuneFile.close();
    cutFile.close();
    CuePlays(); // first: the cues are converted once for the whole run
    RestartStalls(tune);
    MemoryOverRestarts(tune, cut);
    IdleAfterCue();
    return 0;
}

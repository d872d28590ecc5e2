// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Measures what a long past costs: for histories of 1 k, 100 k and 1 M hands (made here,
// with their statistics file), and for a new player, the time to open the statistics
// window, to export the history (and the most memory the export added), and, with the
// window opened once before, the user-interface thread's time a hand and the time to
// write a hand's files. Once more for 1 M hands with two 10 MB lines of junk in the
// history. Runs on Qt's offscreen platform; the files go to the given folder (the
// current one by default).
#include "madehistory.h"
#include "measure.h"
#include "stats/historyexport.h"
#include "stats/playerstats.h"
#include "stats/statsrecorder.h"
#include "store/textfile.h"
#include "ui/platform.h"
#include "ui/stats/statswindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>

#include <unistd.h>
#include <vector>

namespace {

class NoDialogs : public Dialogs {
  public:
    void Information(const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    bool Confirm(const QString&) override { return false; }
    void Error(const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    std::optional<QString> Input(const QString&, const QString&, int) override { return std::nullopt; }
    std::optional<QString> OpenFile(QWidget*, const QString&, const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> SaveFile(QWidget*, const QString&, const QString&) override {
        return std::nullopt;
    }
};

// The process's peak resident memory since the last reset, in KiB; -1 if unknown.
long PeakKiB() {
    long peak = -1;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "VmHWM: %ld", &peak) == 1)
                break;
        std::fclose(f);
    }
    return peak;
}

// Sets the peak back to the memory resident now.
void ResetPeak() {
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

// Writes a history of `hands` made hands beside the profile, with the statistics file
// that playing them would have left; with `junk`, two 10 MB lines of junk among them.
void MakePlayer(const QString& profile, int hands, bool junk) {
    QFile history(StatsRecorder::HistoryPath(profile));
    history.open(QIODevice::WriteOnly | QIODevice::Truncate);
    MadeHistory made(1);
    PlayerStats stats;
    QByteArray chunk;
    for (int i = 0; i < hands; ++i) {
        const HandRecord hand = made.Next();
        stats.Add(hand);
        chunk += CsvLine(hand) + "\r\n";
        if (junk && (i == hands / 3 || i == hands - 10))
            chunk += QByteArray(10'000'000, 'j') + "\r\n";
        if (chunk.size() > (1 << 20)) {
            history.write(chunk);
            chunk.clear();
        }
    }
    history.write(chunk);
    QFile statsFile(StatsRecorder::StatsPath(profile));
    statsFile.open(QIODevice::WriteOnly | QIODevice::Truncate);
    statsFile.write(JoinLines(StatsLines(stats)));
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// One player of the benchmark: its recorder writing behind play, as in the game, and
// one writing at once, on the same files, to time them.
struct Player {
    QString profile;
    std::unique_ptr<StatsRecorder> behind;
    std::unique_ptr<StatsRecorder> atOnce;
    MadeHistory made{99};
    std::vector<double> uiMs;    // processor time on the user-interface thread, a hand
    std::vector<double> filesMs; // processor time of a hand's files, written at once
};

// Plays a made hand into the recorder as the table announces it; the processor time of
// this thread it took, in ms, the system's work for it included, so that the figure does
// not depend on what else the machine runs.
double PlayHand(StatsRecorder& recorder, MadeHistory& made) {
    const HandRecord hand = made.Next();
    const double before = ThreadCpuSeconds();
    recorder.HandDealt(hand.dealt, hand.stake);
    recorder.HandDrawn(hand.drawn, hand.held, hand.category, hand.win);
    recorder.HandCompleted(hand.win, hand.cash, hand.loans);
    return (ThreadCpuSeconds() - before) * 1000;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir(QString(argc > 1 ? argv[1] : ".") + "/bench_history-XXXXXX");
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot make a folder to write in\n");
        return 1;
    }
    NoDialogs dialogs;
    const CategoryShares perfect{0.5455, 0.2146, 0.1293, 0.0745, 0.0112,
                                 0.0110, 0.0115, 0.0024, 0.0001, 0.0000248};
    struct Row {
        const char* name;
        int hands;
        bool junk;
        double fileMB = 0;
        double openMs = 0;
        double openCpuMs = 0;
        double exportS = 0;
        double exportCpuS = 0;
        double exportAddedMB = 0;
    };
    Row rows[] = {{"new player", 0, false},
                  {"1 k hands", 1000, false},
                  {"100 k hands", 100'000, false},
                  {"1 M hands", 1'000'000, false},
                  {"1 M + 2 x 10 MB junk", 1'000'000, true}};
    std::vector<Player> players(std::size(rows));
    for (std::size_t r = 0; r < std::size(rows); ++r) {
        Row& row = rows[r];
        Player& player = players[r];
        player.profile = dir.filePath(QString("P%1%2.qnt").arg(row.hands).arg(row.junk ? "j" : ""));
        MakePlayer(player.profile, row.hands, row.junk);
        row.fileMB = double(QFile(StatsRecorder::HistoryPath(player.profile)).size()) / 1e6;
        player.behind = std::make_unique<StatsRecorder>(StatsWindow::TellThrough(dialogs));
        StatsRecorder& recorder = *player.behind;
        recorder.WriteBehindPlay(); // as in the game
        recorder.SetPerfectPlay([&](std::int32_t) { return std::optional(perfect); });
        recorder.PlayerLoaded(player.profile, "Bench", 100000, 0);

        // The window, from its making to its first paint.
        QElapsedTimer wall;
        wall.start();
        double cpu = ThreadCpuSeconds();
        {
            StatsWindow window(recorder, dialogs);
            window.show();
            QApplication::processEvents();
        }
        row.openMs = wall.nsecsElapsed() / 1e6;
        row.openCpuMs = (ThreadCpuSeconds() - cpu) * 1000;

        // The export, with the most memory it added while it ran.
        QApplication::processEvents();
        const long before = ResidentKiB();
        ResetPeak();
        wall.restart();
        const double processBefore = CpuSeconds();
        const auto exported = recorder.ExportHistory(dir.filePath("export.csv"));
        exported->Wait();
        row.exportS = wall.nsecsElapsed() / 1e9;
        row.exportCpuS = CpuSeconds() - processBefore; // the export's thread: this one waits
        row.exportAddedMB = double(PeakKiB() - before) / 1024;
        if (!exported->Written())
            std::fprintf(stderr, "the export failed: %s\n", qPrintable(exported->Error().value_or("?")));
        QFile::remove(dir.filePath("export.csv"));
    }

    // The made files on the disk first, as a player's history is, so that their writing
    // back does not fall on the hands.
    ::sync();
    // The hands, the players' in turn, so that the machine's slower and faster moments
    // fall on all of them alike: first with the files written behind play, then at once.
    const int hands = 2000;
    for (int i = 0; i < hands; ++i)
        for (Player& player : players)
            player.uiMs.push_back(PlayHand(*player.behind, player.made));
    for (Player& player : players) {
        player.behind.reset(); // its writes done
        player.atOnce = std::make_unique<StatsRecorder>(StatsWindow::TellThrough(dialogs));
        player.atOnce->PlayerLoaded(player.profile, "Bench", 100000, 0);
    }
    for (int i = 0; i < hands; ++i)
        for (Player& player : players)
            player.filesMs.push_back(PlayHand(*player.atOnce, player.made));

    std::printf("%-22s %8s %8s %8s %9s %9s %9s %15s %15s\n", "history", "file MB", "open ms", "open cpu",
                "export s", "exp. cpu", "export MB", "hand UI ms", "hand files ms");
    const double newUi = Median(players[0].uiMs);
    const double newFiles = Median(players[0].filesMs);
    for (std::size_t r = 0; r < std::size(rows); ++r) {
        const Row& row = rows[r];
        const double ui = Median(players[r].uiMs);
        const double files = Median(players[r].filesMs);
        std::printf("%-22s %8.1f %8.1f %8.1f %9.2f %9.2f %9.1f %9.4f %4.2fx %9.4f %4.2fx\n", row.name,
                    row.fileMB, row.openMs, row.openCpuMs, row.exportS, row.exportCpuS, row.exportAddedMB, ui,
                    ui / newUi, files, files / newFiles);
    }
    std::printf(
        "(open: making the statistics window to its first paint, wall ms and ms of processor time; "
        "export: wall s, s of processor time and the most resident memory it added; a hand: median of 2000 "
        "played in turn with the other players, ms of processor time on the UI thread with the files written "
        "behind play, and of a hand's files "
        "written at once, each against a new player's)\n");
    return 0;
}

// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Measures the table as a player meets it, with the music on (real SDL, the game's tune)
// and the strategy advisor's window beside it, hidden as it starts:
// the time from the start of the process to the table shown, the UI thread's processor
// time a deal and a draw cost (ten card turns with their cues and real 0.1 s pauses),
// the resident memory at the table, without and with the strategy engine's shared tables
// (which the game builds beside the table at start), and after 300 more hands (played
// without the pauses, which only wait, the events handled between hands as the game's
// loop does), and what a hand-made profile whose name line is 50 MB costs:
// reading it, showing it in the player box and writing it back (as the game does after
// a hand that changed the cash), and the statistics' work after every hand (the
// advisor's judgement, the statistics file rewritten and the history line appended).
#include "stats/statsadvice.h"
#include "ui/advisor/advisorwindow.h"
#include "ui/main/tform1.h"
#include "ui/platform.h"
#include "ui/services.h"

#include "measure.h"
#include "silentdialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

#include <cstdio>
#include <ctime>
#include <malloc.h>

namespace {

// Passes the pauses on while `waits` is set and skips them otherwise.
class SwitchedPacer : public Pacer {
  public:
    explicit SwitchedPacer(Pacer& real) : m_real(real) {}
    void Pause(double seconds) override {
        if (waits)
            m_real.Pause(seconds);
    }
    bool waits = true;

  private:
    Pacer& m_real;
};

// Passes the table's events on to the statistics and times what they do with each hand.
class TimedStats : public TableListener {
  public:
    explicit TimedStats(StatsRecorder& recorder) : m_recorder(recorder) {}
    void PlayerLoaded(const QString& file, const QString& name, std::int32_t cash,
                      std::int32_t loans) override {
        m_recorder.PlayerLoaded(file, name, cash, loans);
    }
    void HandDealt(const HandCards& cards, std::int32_t stake) override {
        Time([&] { m_recorder.HandDealt(cards, stake); });
    }
    // The advisor's judgement is made here, with the hand's record.
    void HandDrawn(const HandCards& cards, const HandHolds& held, HandCategory category,
                   std::int32_t win) override {
        const double before = m_current;
        Time([&] { m_recorder.HandDrawn(cards, held, category, win); });
        m_drawn.push_back(m_current - before);
    }
    void DoubleUpOffered(std::int32_t win) override {
        Time([&] { m_recorder.DoubleUpOffered(win); });
    }
    void DoubleUpDeclined(std::int32_t win) override {
        Time([&] { m_recorder.DoubleUpDeclined(win); });
    }
    void HandCompleted(std::int32_t win, std::int32_t cash, std::int32_t loans) override {
        Time([&] { m_recorder.HandCompleted(win, cash, loans); });
        m_hands.push_back(m_current);
        m_current = 0;
    }
    // Milliseconds of each hand's statistics work, in the order played.
    const std::vector<double>& Hands() const { return m_hands; }
    // Milliseconds of each hand's draw: the advisor's judgement and the hand's record.
    const std::vector<double>& Draws() const { return m_drawn; }

  private:
    template <typename Call> void Time(Call call) {
        QElapsedTimer timer;
        timer.start();
        call();
        m_current += timer.nsecsElapsed() / 1e6;
    }
    StatsRecorder& m_recorder;
    double m_current = 0;
    std::vector<double> m_hands;
    std::vector<double> m_drawn;
};

// Bytes the allocator hands out now, in every arena and in chunks of their own.
double HeapInUseMiB() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

void PrintMeanMax(const char* what, const std::vector<double>& ms) {
    if (ms.empty())
        return;
    double sum = 0;
    for (double m : ms)
        sum += m;
    std::printf("%s: mean %.3f ms, max %.3f ms (%zu hands, the first at a new stake included)\n", what,
                sum / ms.size(), *std::max_element(ms.begin(), ms.end()), ms.size());
}

} // namespace

int main(int argc, char** argv) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <program folder with Quintimg.dll and mivel.mid>\n", argv[0]);
        return 2;
    }
    QTemporaryDir dir;
    const QString programDir = dir.path() + "/";
    for (const char* name : {"Quintimg.dll", "mivel.mid"})
        QFile::copy(QString(argv[1]) + "/" + name, programDir + name);
    // Settings with the music on, as a player finds them.
    QFile ini(programDir + "Quintrel.ini");
    ini.open(QIODevice::WriteOnly);
    ini.write("[Music]\r\nTRUE\r\n" + (programDir + "mivel.mid").toUtf8() +
              "\r\n[Sound]\r\nTRUE\r\n[Splash]\r\nFALSE\r\n[AltCards]\r\nFALSE\r\n");
    ini.close();

    SilentDialogs dialogs;
    // The sound and the music from the audio module in the program folder, as in the game.
    DesktopServices desktop(argv[1]);
    desktop.StartAudio();
    Services services = desktop.services();
    services.dialogs = &dialogs;
    StatsRecorder stats([](const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); });
    stats.WriteBehindPlay(); // as in the game
    HoldJudge judge(*services.analyzers);
    stats.SetHoldAdvisor(std::ref(judge));
    TimedStats timedStats(stats);
    SwitchedPacer pacer(*services.pacer);
    services.pacer = &pacer;
    TForm1 table(services, programDir);
    // The judge makes a new stake's analyzer at the deal, as in the game; that is the
    // deal's work, not the statistics' after the hand.
    table.Model().AddListener(&judge);
    table.Model().AddListener(&timedStats);
    if (!table.FormCreate()) {
        std::fprintf(stderr, "the card library did not load\n");
        return 1;
    }
    // The advisor listens to every hand, as in the game; its window stays hidden.
    AdvisorWindow advisor(table);
    table.PlayerName = "Bench";
    table.PlayerFile = programDir + "Bench.qnt";
    table.Model().LoadPlayer(1000000, 0);
    table.show();
    table.FormShow();
    QApplication::processEvents();
    const double shownMs = sinceStart.nsecsElapsed() / 1e6;

    auto playHand = [&table] {
        table.SpeedButton1Click(); // deal: five turns
        table.SpeedButton1Click(); // draw: five turns
    };
    // A second at the table lets the tune start before the memory is read.
    pacer.Pause(1.0);
    const long atTableKiB = ResidentKiB();
    const double heapAtTable = HeapInUseMiB();
    // The game builds the engine's shared tables on a thread of its own at start, so the
    // hands judged below find them ready.
    { const strategy::Analyzer warm(strategy::QuintrelPayTable(), 1, strategy::DrawRule::Game); }
    const long withTablesKiB = ResidentKiB();
    const double heapWithTables = HeapInUseMiB();

    // Ten hands: the machine's speed moves from one second to the next.
    const int hands = 10;
    QElapsedTimer wall;
    wall.start();
    std::vector<double> handCpuMs;
    for (int i = 0; i < hands; ++i) {
        const double before = ThreadCpuSeconds();
        playHand();
        handCpuMs.push_back((ThreadCpuSeconds() - before) * 1000);
    }
    double cpuMs = 0;
    for (double ms : handCpuMs)
        cpuMs += ms / hands;
    const double wallMs = wall.nsecsElapsed() / 1e6 / hands;

    pacer.waits = false;
    const int moreHands = 300;
    const int settling = 10;
    long settledKiB = 0;
    for (int i = 0; i < moreHands; ++i) {
        playHand();
        QApplication::processEvents();
        if (i + 1 == settling)
            settledKiB = ResidentKiB();
    }
    const long afterHandsKiB = ResidentKiB();
    const double heapAfterHands = HeapInUseMiB();

    std::printf("start to table shown (music on): %.0f ms\n", shownMs);
    std::printf(
        "deal + draw (ten card turns): %.2f ms of UI-thread CPU, %.0f ms of wall time (mean of %d hands)\n",
        cpuMs, wallMs, hands);
    std::printf("  each hand, ms of UI-thread CPU:");
    for (double ms : handCpuMs)
        std::printf(" %.2f", ms);
    std::printf(" (the first at a new stake; a cue heard for the first time is loaded then)\n");
    PrintMeanMax("statistics after a hand (advisor, statistics file, history line)", timedStats.Hands());
    PrintMeanMax("  of which the draw's part (advisor's judgement, the hand's record)", timedStats.Draws());
    // Resident set from /proc/self/status (VmRSS): the whole process, the mapped parts
    // of its libraries, the audio thread's SoundFont and the offscreen window's pixels
    // included.
    std::printf(
        "resident memory, music on: %.1f MiB at the table; %.1f MiB with the strategy engine's shared "
        "tables (+%.1f MiB)\n",
        atTableKiB / 1024.0, withTablesKiB / 1024.0, (withTablesKiB - atTableKiB) / 1024.0);
    std::printf(
        "resident memory after more hands: %.1f MiB after %d, %.1f MiB after %d (the judge's tables of "
        "the stake played and every cue heard included)\n",
        settledKiB / 1024.0, settling, afterHandsKiB / 1024.0, moreHands);
    std::printf(
        "heap in use: %.1f MiB at the table, %.1f MiB with the shared tables, %.1f MiB after %d hands\n",
        heapAtTable, heapWithTables, heapAfterHands, moreHands);

    const QString huge = programDir + "Huge.qnt";
    QFile file(huge);
    file.open(QIODevice::WriteOnly);
    file.write("[Name]\r\n" + QByteArray(50'000'000, 'W') + "\r\n[Money]\r\n5000\r\n[Loans]\r\n0\r\n");
    file.close();
    table.PlayerFile = huge;
    // Processor time of this thread, so that the figures do not depend on what else the
    // machine runs.
    double at = ThreadCpuSeconds();
    const auto lap = [&at] {
        const double now = ThreadCpuSeconds();
        const double ms = (now - at) * 1000;
        at = now;
        return ms;
    };
    table.ReadPlayer();
    const double readMs = lap();
    table.ShowPlayer();
    const double shownMs50 = lap();
    table.WritePlayer(false, table.PlayerName);
    const double writtenMs = lap();
    std::printf("profile with a 50 MB name, ms of CPU: read %.0f, player box shown %.2f, written %.0f\n",
                readMs, shownMs50, writtenMs);
    return 0;
}

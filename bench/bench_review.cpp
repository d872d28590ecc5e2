// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Measures the review of a long history: with a history of 1,000,000 made hands (20
// stakes), the time from asking for the review window to its first screen painted (the
// whole history indexed), the longest the user-interface thread was held meanwhile, the
// time to sort by cost and to turn the mistakes filter on, and, scrolling through the
// list a few rows and a page at a time in the order of play and by cost, the longest
// single step on the user-interface thread: the scroll and its paint, or a turn of the
// best-hold work between paints. Runs on Qt's offscreen platform; the files go to the
// given folder (a temporary one by default).
#include "madehistory.h"
#include "measure.h"
#include "stats/statsadvice.h"
#include "stats/statsrecorder.h"
#include "ui/review/reviewmodel.h"
#include "ui/review/reviewwindow.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kHands = 1'000'000;

double Ms(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

// Writes the history of kHands made hands beside the profile.
void MakeHistory(const QString& profile) {
    QFile history(StatsRecorder::HistoryPath(profile));
    if (!history.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write the history");
    MadeHistory made(1);
    QByteArray chunk = StatsRecorder::HistoryTitle() + "\r\n";
    for (int i = 0; i < kHands; ++i) {
        chunk += CsvLine(made.Next()) + "\r\n";
        if (chunk.size() > (1 << 20)) {
            history.write(chunk);
            chunk.clear();
        }
    }
    history.write(chunk);
}

// The longest the event loop is held by one turn of what waits in it (the best-hold
// work, timers, paints), until nothing is left or `ms` have gone by: on the clock, and
// the UI thread's processor time.
struct Turn {
    double wall = 0;
    double cpu = 0;
};
Turn DrainEvents(ReviewWindow& window, int ms) {
    Turn worst;
    QElapsedTimer all;
    all.start();
    while (all.elapsed() < ms) {
        QElapsedTimer turn;
        turn.start();
        const double cpu = ThreadCpuSeconds();
        const bool did = QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents);
        worst.wall = std::max(worst.wall, Ms(turn));
        worst.cpu = std::max(worst.cpu, (ThreadCpuSeconds() - cpu) * 1000);
        if (!did && !window.Model().Core().BestWaiting())
            break;
        if (!did)
            usleep(1000);
    }
    return worst;
}

// A step's time on the clock, and the processor time the UI thread took for it (the
// machine is shared: the clock also counts waiting for a core).
struct Steps {
    double worstScroll = 0; // a scroll with its paint, on the clock
    Turn worstTurn;         // a turn of the event loop between scrolls
    std::vector<double> wall;
    std::vector<double> cpu;
    void Print(const char* what) {
        std::sort(wall.begin(), wall.end());
        std::sort(cpu.begin(), cpu.end());
        std::printf(
            "%s: %zu steps; scroll+paint on the clock median %.2f ms, 99th %.2f ms, worst %.2f ms; "
            "processor median %.2f ms, 99th %.2f ms, worst %.2f ms; worst turn between %.2f ms (%.2f ms "
            "of processor)\n",
            what, wall.size(), wall[wall.size() / 2], wall[wall.size() * 99 / 100], worstScroll,
            cpu[cpu.size() / 2], cpu[cpu.size() * 99 / 100], cpu.back(), worstTurn.wall, worstTurn.cpu);
    }
};

// Scrolls by `rows` at a time, `count` times, from the top, painting each step at once.
Steps Scroll(ReviewWindow& window, int rows, int count) {
    Steps steps;
    QTableView* view = window.View();
    QScrollBar* bar = view->verticalScrollBar();
    bar->setValue(0);
    DrainEvents(window, 2000);
    for (int i = 0; i < count; ++i) {
        QElapsedTimer step;
        step.start();
        const double cpu = ThreadCpuSeconds();
        bar->setValue(bar->value() + rows);
        view->viewport()->repaint();
        const double ms = Ms(step);
        steps.cpu.push_back((ThreadCpuSeconds() - cpu) * 1000);
        steps.wall.push_back(ms);
        steps.worstScroll = std::max(steps.worstScroll, ms);
        // What the step left for the event loop: the best holds of the new rows.
        const Turn turn = DrainEvents(window, 50);
        steps.worstTurn = {std::max(steps.worstTurn.wall, turn.wall),
                           std::max(steps.worstTurn.cpu, turn.cpu)};
    }
    return steps;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    QTemporaryDir temporary;
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    const QString profile = dir + "/Bench.qnt";
    QElapsedTimer timer;
    timer.start();
    MakeHistory(profile);
    std::printf("history of %d hands made: %.1f MB in %.1f s\n", kHands,
                double(QFile(StatsRecorder::HistoryPath(profile)).size()) / 1e6, Ms(timer) / 1000);

    {
        // The index alone, as the review's thread builds it.
        const double cpu = ThreadCpuSeconds();
        timer.start();
        const review::Index index = review::Build(StatsRecorder::HistoryPath(profile), 0);
        std::printf("index of %zu hands: %.0f ms (%.0f ms of processor), %.1f MB\n", index.entries.size(),
                    Ms(timer), (ThreadCpuSeconds() - cpu) * 1000,
                    double(index.entries.capacity() * sizeof(review::Entry)) / 1e6);
    }

    strategy::AnalyzerCache analyzers;
    HoldJudge judge(analyzers);
    StatsRecorder recorder({});
    recorder.SetReviewEngine([&judge](std::int32_t stake) { return judge.Ready(stake); });
    recorder.PlayerLoaded(profile, "Bench", 100000, 0);
    QWidget parent;
    const long residentBefore = ResidentKiB();

    // Open: from the click to the first screen painted, the whole history indexed.
    timer.start();
    const double cpuBefore = ThreadCpuSeconds();
    QElapsedTimer call;
    call.start();
    ReviewWindow* window = ReviewWindow::ShowFor(recorder, &parent);
    window->resize(1060, 560);
    const double openCall = Ms(call);
    double worstTurn = 0, worstTurnCpu = 0;
    while (window->Model().Loading() || window->Model().rowCount() == 0) {
        QElapsedTimer turn;
        turn.start();
        const double turnCpu = ThreadCpuSeconds();
        QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents);
        worstTurn = std::max(worstTurn, Ms(turn));
        worstTurnCpu = std::max(worstTurnCpu, (ThreadCpuSeconds() - turnCpu) * 1000);
        usleep(1000);
    }
    window->View()->viewport()->repaint();
    const double firstScreen = Ms(timer);
    std::printf(
        "open the review: first screen painted after %.0f ms on the clock (rows: %d), the UI thread's "
        "processor time meanwhile %.0f ms; the call held the UI thread %.1f ms, a turn of the event "
        "loop at most %.1f ms (%.1f ms of processor)\n",
        firstScreen, window->Model().rowCount(), (ThreadCpuSeconds() - cpuBefore) * 1000, openCall, worstTurn,
        worstTurnCpu);
    timer.start();
    const Turn worstBest = DrainEvents(*window, 30000);
    std::printf("first screen's best holds worked out after %.0f ms more, a turn at most %.1f ms (%.1f ms of "
                "processor)\n",
                Ms(timer), worstBest.wall, worstBest.cpu);
    std::printf("memory added by the open review: %.1f MB\n", double(ResidentKiB() - residentBefore) / 1024);

    const int page =
        window->View()->viewport()->height() / window->View()->verticalHeader()->defaultSectionSize();
    Scroll(*window, 3, 2000).Print("scroll in the order of play, 3 rows a step");
    Scroll(*window, page, 1000).Print("scroll in the order of play, a page a step");

    timer.start();
    double cpu = ThreadCpuSeconds();
    window->View()->sortByColumn(static_cast<int>(review::Column::Cost), Qt::DescendingOrder);
    window->View()->viewport()->repaint();
    std::printf("sort by cost: %.0f ms to the first screen painted (%.0f ms of processor)\n", Ms(timer),
                (ThreadCpuSeconds() - cpu) * 1000);
    Scroll(*window, 3, 2000).Print("scroll by cost, 3 rows a step");
    Scroll(*window, page, 1000).Print("scroll by cost, a page a step");

    timer.start();
    cpu = ThreadCpuSeconds();
    window->Model().SetMistakesOnly(true);
    window->View()->viewport()->repaint();
    std::printf("mistakes only: %d rows, %.0f ms to the first screen painted (%.0f ms of processor)\n",
                window->Model().rowCount(), Ms(timer), (ThreadCpuSeconds() - cpu) * 1000);
    Scroll(*window, page, 1000).Print("scroll the mistakes, a page a step");
    return 0;
}

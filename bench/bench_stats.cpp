// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Measures what the statistics cost the game after every hand: the statistics file
// rewritten whole (a temporary file renamed over) and one line appended to the history,
// on the disk of the given folder (the current one by default), for a long session.
#include "stats/statsrecorder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <random>
#include <vector>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir(QString(argc > 1 ? argv[1] : ".") + "/bench_stats-XXXXXX");
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot make a folder to write in\n");
        return 1;
    }
    int told = 0;
    StatsRecorder recorder([&](const QString&) { ++told; });
    // An advisor that answers at once, so that its own cost stays out of the figures.
    recorder.SetHoldAdvisor([](const HandCards&, const HandHolds&, std::int32_t stake) {
        return std::optional(HoldAdvice{stake * 0.99, stake * 0.9, false});
    });
    recorder.PlayerLoaded(dir.filePath("Bench.qnt"), "Bench", 5000, 0);

    std::mt19937 random(7);
    std::uniform_int_distribution<int> card(1, 52);
    std::uniform_int_distribution<int> category(0, 9);
    const int hands = 3000;
    std::vector<double> micros;
    micros.reserve(hands);
    std::int32_t cash = 5000;
    for (int i = 0; i < hands; ++i) {
        HandCards dealt{};
        HandCards drawn{};
        for (int p = 0; p < 5; ++p) {
            dealt[p] = static_cast<std::uint8_t>(card(random));
            drawn[p] = static_cast<std::uint8_t>(card(random));
        }
        const std::int32_t stake = 50 * (1 + i % 20);
        const HandCategory c = category(random);
        const std::int32_t win = Payout(c, stake);
        cash -= stake;
        recorder.HandDealt(dealt, stake);
        recorder.HandDrawn(drawn, HandHolds{1, 0, 1, 0, 0}, c, win);
        if (win > 0) {
            recorder.DoubleUpOffered(win);
            recorder.DoubleUpDeclined(win);
        }
        cash += win;
        QElapsedTimer timer;
        timer.start();
        recorder.HandCompleted(win, cash, 0);
        micros.push_back(timer.nsecsElapsed() / 1e3);
    }
    const double mean = std::accumulate(micros.begin(), micros.end(), 0.0) / hands;
    std::sort(micros.begin(), micros.end());
    std::printf("statistics written after a hand (%d hands, %s): mean %.0f us, median %.0f us, "
                "99th percentile %.0f us, max %.0f us\n",
                hands, told ? "FAILED to write" : "history and statistics files", mean, micros[hands / 2],
                micros[hands * 99 / 100], micros.back());
    QElapsedTimer timer;
    timer.start();
    const auto recent = recorder.RecentHands(1000);
    std::printf("last 1000 of %d hands read back for the chart: %.1f ms (%zu hands)\n", hands,
                timer.nsecsElapsed() / 1e6, recent.size());
    return told ? 1 : 0;
}

// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The strategy engine's speed and memory: all 32 holds of a deal, the tables plus the
// exact whole-game figure, the long-run simulation, and the memory the tables take.
#include "strategy/strategy.h"

#include "measure.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>
#include <thread>
#include <vector>

using namespace strategy;
using Clock = std::chrono::steady_clock;

namespace {

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The generator always starts from seed 1, so each call gives the same sequence: the 1,000 deals
// of the memory figure are also the first 1,000 of the 100,000 timed later. Cards are numbered 1
// to 52. The deck is shuffled on from its last order, and its first five cards cannot repeat
// within a deal.
std::vector<Cards5> RandomDeals(int n) {
    std::mt19937_64 gen(1);
    std::vector<Cards5> deals(n);
    std::array<int, 52> deck{};
    for (int i = 0; i < 52; ++i)
        deck[i] = i + 1;
    for (auto& d : deals) {
        std::shuffle(deck.begin(), deck.end(), gen);
        for (int i = 0; i < 5; ++i)
            d[i] = static_cast<std::uint8_t>(deck[i]);
    }
    return deals;
}

// Each figure that includes building the tables runs in a fresh child process, so
// no table is left over from an earlier measurement.
template <class Measure> void InChild(Measure&& measure) {
    // Text still buffered here would be copied into the child by the fork and printed twice, once
    // by each process.
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        measure();
        // _exit does not flush stdio, so without this the child's figures would be lost when the
        // output goes to a pipe or file.
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    // Waiting here keeps the children from running side by side and competing for the cores.
    waitpid(child, &status, 0);
}

} // namespace

int main() {
    std::printf("cores: %u\n", std::thread::hardware_concurrency());

    InChild([] {
        const long before = ResidentKiB();
        const Analyzer analyzer(QuintrelPayTable(), 250, DrawRule::Game);
        const auto deals = RandomDeals(1000);
        // The sum is printed, so the compiler cannot drop the calls whose memory is being
        // measured.
        long sum = 0;
        for (const auto& d : deals)
            sum += analyzer.BestHold(d);
        const long after = ResidentKiB();
        std::printf("tables: %.1f MB counted, resident memory grew by %.1f MB (checksum %ld)\n",
                    analyzer.TableBytes() / 1e6, (after - before) / 1024.0, sum);
    });

    // A child for each rule, so the second rule cannot find tables the first has built.
    for (DrawRule rule : {DrawRule::Deck, DrawRule::Game})
        InChild([rule] {
            const auto start = Clock::now();
            const double cpu = CpuSeconds();
            const Analyzer analyzer(QuintrelPayTable(), 50, rule);
            const double built = Since(start);
            const double builtCpu = CpuSeconds() - cpu;
            const ExactFigure figure = ExactReturn(analyzer);
            // Processor time divided by the cores estimates the wall time with the work spread
            // evenly: 8 s of CPU on 16 cores gives 0.5 s.
            const double cores = std::thread::hardware_concurrency();
            std::printf("%s rule: tables %.3f s + exact figure at bet 50 %.3f s = %.3f s wall; CPU %.3f s + "
                        "%.3f s, over %.0f free cores %.3f s (return %.8f)\n",
                        rule == DrawRule::Game ? "game's" : "47-card", built, Since(start) - built,
                        Since(start), builtCpu, CpuSeconds() - cpu - builtCpu, cores,
                        (CpuSeconds() - cpu) / cores, figure.returnPerStake.Value());
        });

    // From here the work runs in the parent. It comes after the children because a fork would hand
    // them any tables already built.
    const auto deals = RandomDeals(100000);
    for (DrawRule rule : {DrawRule::Deck, DrawRule::Game}) {
        const Analyzer analyzer(QuintrelPayTable(), 250, rule);
        double best = 1e30, bestCpu = 1e30;
        std::int64_t checksum = 0;
        for (int round = 0; round < 5; ++round) {
            const auto start = Clock::now();
            const double cpu = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
            for (const auto& d : deals)
                checksum += analyzer.RawValues(d)[7];
            // The least wall time and the least CPU time are kept separately, so they may come
            // from different rounds. A round of 0.2 s over 100,000 deals is 2 us a deal.
            best = std::min(best, Since(start) / deals.size());
            bestCpu = std::min(bestCpu, (CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpu) / deals.size());
        }
        std::printf("%s rule: all 32 holds of a deal, best of 5 rounds over %zu random deals: %.3f us wall, "
                    "%.3f us CPU (checksum %lld)\n",
                    rule == DrawRule::Game ? "game's" : "47-card", deals.size(), best * 1e6, bestCpu * 1e6,
                    static_cast<long long>(checksum % 1000));
    }

    {
        const Analyzer analyzer(QuintrelPayTable(), 250, DrawRule::Game);
        const std::int64_t hands = 4000000;
        // Read after the analyzer is built, so its tables stay out of the simulation's CPU figure.
        const double cpu = CpuSeconds();
        const SimulatedFigure sim = SimulateReturn(analyzer, hands, 1);
        const double cores = std::thread::hardware_concurrency();
        // The second rate scales hands per CPU second by the cores: 4,000,000 hands in 8 s of CPU
        // on 4 cores print as 2.00 million a second.
        std::printf("simulation as the game deals: %lld hands in %.3f s wall = %.2f million hands a second; "
                    "%.3f s CPU = %.2f million a second on %.0f free cores (return %.4f +- %.4f)\n",
                    static_cast<long long>(hands), sim.seconds, hands / sim.seconds / 1e6, CpuSeconds() - cpu,
                    hands / (CpuSeconds() - cpu) * cores / 1e6, cores, sim.meanReturn, sim.standardError);
    }
    return 0;
}

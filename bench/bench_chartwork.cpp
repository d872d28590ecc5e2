// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the kept charts cost in memory: charts at many different bets worked out one
// after another, as a player stepping the bet with the chart window open, and the
// process's resident memory printed as they come in.
//   bench_chartwork [BETS [KEPT]]   (34 bets by default, about 3 s of one core each; KEPT
//   charts at most, the game's bound by default: a large KEPT shows what keeping all costs)
#include "measure.h"

#include "strategy/chartwork.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int bets = argc > 1 ? std::atoi(argv[1]) : 34;
    const long start = ResidentKiB();
    std::printf("resident at start: %.1f MB\n", start / 1024.0);
    const std::size_t kept =
        argc > 2 ? static_cast<std::size_t>(std::atol(argv[2])) : ChartWork::kDefaultCapacity;
    ChartWork work({}, kept);
    long most = start;
    const double cpu = CpuSeconds();
    for (int i = 0; i < bets; ++i) {
        const std::int64_t stake = 25 + 25 * i;
        work.Want(stake);
        while (work.Running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            work.Poll();
        }
        const long now = ResidentKiB();
        most = std::max(most, now);
        std::printf("%2d charts asked (last at %4lld $): %zu kept, resident %.1f MB\n", i + 1,
                    static_cast<long long>(stake), work.KeptNow().size(), now / 1024.0);
    }
    std::printf("after charts at %d different bets: resident %.1f MB (most %.1f MB), %zu kept, %.0f s of "
                "processor time\n",
                bets, ResidentKiB() / 1024.0, most / 1024.0, work.KeptNow().size(), CpuSeconds() - cpu);
    return 0;
}

// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Strategy charts: processor time per chart (exact values, search and the chart's exact
// return) and each chart's return and cost against perfect play, for the game's table
// at every bet 50..1000 and for 9/6 with the 47-card draw. Arguments: bets to measure
// (default all twenty), "9/6" for the casino table only.
#include "strategy/chart.h"

#include "measure.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace strategy;

namespace {

void Row(const char* what, std::int64_t bet, const ChartSet& set, double cpu) {
    std::printf(
        "%-9s %5lld  %5.2f s  perfect %9.5f %%  cards only %8.5f %%  full %2zu lines %9.5f %% cost %8.5f %%  "
        "short %2zu lines %9.5f %% cost %8.5f %%\n",
        what, static_cast<long long>(bet), cpu, set.full.PerfectValue() * 100,
        (set.full.PerfectValue() - set.full.cardsOnlyReturn.Value()) * 100, set.full.lines.size(),
        set.full.ReturnValue() * 100, set.full.Cost() * 100, set.brief.lines.size(),
        set.brief.ReturnValue() * 100, set.brief.Cost() * 100);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::int64_t> bets;
    bool casino = argc == 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "9/6") == 0)
            casino = true;
        else
            bets.push_back(std::atoll(argv[i]));
    }
    if (argc == 1)
        for (std::int64_t b = 50; b <= 1000; b += 50)
            bets.push_back(b);
    // The shared card-set tables are built once per run, outside the figures.
    { const Analyzer warm(QuintrelPayTable(), 250, DrawRule::Game); }
    double total = 0;
    for (std::int64_t bet : bets) {
        const double start = CpuSeconds();
        const Analyzer analyzer(QuintrelPayTable(), bet, DrawRule::Game);
        const ChartSet set = DeriveCharts(analyzer, {}, 1);
        const double cpu = CpuSeconds() - start;
        total += cpu;
        Row("quintrel", bet, set, cpu);
    }
    if (!bets.empty())
        std::printf("mean processor time per bet (full and short chart together): %.2f s\n",
                    total / static_cast<double>(bets.size()));
    if (casino) {
        { const Analyzer warm(NineSixPayTable(), 1, DrawRule::Deck); }
        const double start = CpuSeconds();
        const Analyzer analyzer(NineSixPayTable(), 1, DrawRule::Deck);
        const ChartSet set = DeriveCharts(analyzer, {}, 1);
        Row("9/6 deck", 1, set, CpuSeconds() - start);
        for (const ChartSet* s : {&set})
            for (std::size_t l = 0; l < s->full.lines.size(); ++l)
                std::printf("  %2zu %s\n", l + 1, s->full.lines[l].words.c_str());
    }
    return 0;
}

// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Strategy charts: processor time per bet (both charts), and for each chart its lines,
// its exact cost against perfect play, the largest loss of one deal's pick (in bets,
// against the best hold kept in every order), its rules and the exact cost of the chart
// played with its rules. For the game's table at every bet 50..1000 in steps of 50, and
// for 9/6 and 8/5 with the 47-card draw. Arguments: bets to measure (default all
// twenty), "9/6" or "8/5" for those tables only.
#include "strategy/chart.h"

#include "measure.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace strategy;

namespace {

void Half(const Chart& chart) {
    std::printf(" | %2zu %8.5f %% %6.4f %2zu %8.5f %%", chart.lines.size(), chart.Cost() * 100,
                chart.largestLoss, chart.rules.size(), chart.RulesCost() * 100);
}

void Row(const std::string& what, const ChartSet& set, double cpu) {
    std::printf("%-14s %5.2f s %7.4f", what.c_str(), cpu, set.full.largestPositionGain);
    Half(set.full);
    Half(set.brief);
    std::printf("\n");
    std::fflush(stdout);
}

void Measure(const PayTable& table, std::int64_t bet, DrawRule rule, const std::string& what, double& total) {
    const double start = CpuSeconds();
    const Analyzer analyzer(table, bet, rule);
    const ChartSet set = DeriveCharts(analyzer, {}, 1);
    const double cpu = CpuSeconds() - start;
    total += cpu;
    Row(what, set, cpu);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::int64_t> bets;
    std::vector<std::string> casino;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "9/6") == 0 || std::strcmp(argv[i], "8/5") == 0)
            casino.emplace_back(argv[i]);
        else
            bets.push_back(std::atoll(argv[i]));
    }
    if (argc == 1) {
        for (std::int64_t b = 50; b <= 1000; b += 50)
            bets.push_back(b);
        casino = {"9/6", "8/5"};
    }
    // The shared card-set tables are built once per run, outside the figures.
    { const Analyzer warm(QuintrelPayTable(), 250, DrawRule::Game); }
    { const Analyzer warm(NineSixPayTable(), 1, DrawRule::Deck); }
    std::printf(
        "cost: %% of the bet against perfect play; loss: the most one deal's pick loses against\n"
        "the best hold kept in every order, in bets; position: the most one deal gains by where\n"
        "its cards lie (no chart sees it), in bets; +rules: cost of the chart played with its rules\n\n");
    std::printf("%-14s %7s %7s | %-35s | %-35s\n", "table, bet", "cpu", "posit.",
                "full: lines cost loss rules +rules", "short: lines cost loss rules +rules");
    double total = 0;
    for (std::int64_t bet : bets)
        Measure(QuintrelPayTable(), bet, DrawRule::Game, "quintrel " + std::to_string(bet), total);
    if (!bets.empty())
        std::printf("mean processor time per bet (full and short chart together): %.2f s\n",
                    total / static_cast<double>(bets.size()));
    for (const std::string& name : casino)
        Measure(*PayTableNamed(name), 1, DrawRule::Deck, name + " deck", total);
    return 0;
}

// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Strategy charts: an ordered list of hold kinds a player sees at a glance ("4 to a
// royal", "high pair", "2 to a royal: Q J", ...), derived from the exact values of every
// deal for one pay table, stake and draw rule. The highest line that fits the deal is
// the play. Plain C++, no Qt.
#include "strategy/strategy.h"

#include <memory>
#include <string>
#include <vector>

namespace strategy {

// ---- Hold kinds --------------------------------------------------------------------

// Kinds come in families; the kinds of one family may share a line of a chart.
struct ChartKindInfo {
    int family = 0;
    std::string words;  // the kind alone: "2 to a royal: Q J", "4 to a flush, 1 high card"
    std::string member; // its part of a shared line: "Q J", "1 high card"
};
int ChartKindCount();
const ChartKindInfo& ChartKind(int kind);
// The kind that keeps nothing: every deal fits it, so it closes every chart.
int DrawFiveKind();

// The kind of a hold, or -1 for a hold no chart names (a pair kept with a kicker, two
// unsuited low cards, ...). Made hands are named by what pays ("flush" keeps all five,
// "3 of a kind" the three); draws by the cards held: to a royal (ten to ace of one
// suit, by ranks), to a straight flush (4 open or inside; 3 by the straights they fit
// and the high cards among them), to a flush, to a straight (open, inside, 3 cards) by
// high cards (jack to ace), and unsuited high cards by ranks. aceLow: the ace also runs
// low (A 2 3 4 5), as on the casino tables.
int ChartKindOf(const Cards5& dealt, HoldMask held, bool aceLow);

// ---- Charts ------------------------------------------------------------------------

enum class ChartSize { Full, Short };
inline constexpr int kFullChartLines = 45;
inline constexpr int kShortChartLines = 15;

struct ChartLine {
    std::vector<int> kinds; // the kinds on the line, in the family's order
    std::string words;      // "2 to a royal: Q J, K Q"; "2 to a royal" for the whole family
    Cards5 example{};       // a common deal whose play is this line
    HoldMask exampleHeld = 0;
};

// A deal where the chart's pick is not the best hold of its cards.
struct ChartException {
    Cards5 cards{};          // ascending codes; any order and suit permutation is alike
    HoldMask chartHeld = 0;  // by position in cards
    HoldMask bestHeld = 0;   // the best hold kept in every order of the cards
    int line = 0;            // the chart's line (0-based)
    double costPerHand = 0;  // in the stake's unit at the stake
    double probability = 0;  // of dealing such a hand
    double costPerStake = 0; // costPerHand * probability / stake: its share of the chart's cost
};

struct Chart {
    std::shared_ptr<const Analyzer> analyzer; // pay table, stake and rule
    ChartSize size = ChartSize::Full;
    bool aceLow = false;
    std::vector<ChartLine> lines; // top first; the last is "draw five"
    std::vector<int> lineOfKind;  // per kind: its line, or -1
    Fraction chartReturn;         // payout per unit staked, every deal played by the chart
    Fraction perfectReturn;       // the same with the best hold of every deal in every order
    // The best hold of the cards kept whatever their order: the most any chart can
    // return, since a chart does not look at where the cards lie (the game's draw does).
    Fraction cardsOnlyReturn;
    std::vector<ChartException> exceptions; // costliest first (at most 20)
    double cpuSeconds = 0; // the process's processor time during the derivation, both sizes together
    bool cancelled = false;

    double ReturnValue() const { return chartReturn.Value(); }
    double PerfectValue() const { return perfectReturn.Value(); }
    double Cost() const { return perfectReturn.Value() - chartReturn.Value(); } // per unit staked
};

struct ChartSet {
    Chart full;
    Chart brief; // the short chart
};

// Derives the full and the short chart for the analyzer's pay table, stake and rule.
// Takes 2 to 4 s of processor time in all (about a third for the exact values, spread
// over `threads`, the rest for the search on the calling thread). progress.report is
// called on the calling thread; a cancelled run returns charts marked cancelled.
ChartSet DeriveCharts(const Analyzer& analyzer, const Progress& progress = {}, int threads = 0);

// The chart's play for a deal (codes 1..52 in table order): the first line that fits
// and the hold it keeps (by position). Where one line fits several holds, more cards
// come first, then the lower cards (the highest card of each compared first), then,
// for the same ranks in other suits, the more valuable.
struct ChartPick {
    int line = -1; // 0-based
    HoldMask held = 0;
    int kind = -1;
};
ChartPick ChartLineFor(const Chart& chart, const Cards5& dealt);

// "line 7: 2 to a royal" (lines counted from 1).
std::string ChartLineText(const Chart& chart, int line);

} // namespace strategy

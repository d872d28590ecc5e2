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
// No deal's pick loses more than this share of the bet against the best hold of its
// cards kept in every order.
inline constexpr double kFullChartBound = 0.05;
inline constexpr double kShortChartBound = 0.1;
// At most this many rules a chart.
inline constexpr int kChartRules = 10;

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

// An exception turned into a rule a player can remember: on one line of the chart,
// hold a hold of another kind instead, when a simple condition holds (or, where no
// simple condition separates the deals, on the example deals only).
struct ChartRule {
    enum class When {
        Always,          // whenever such a hold is there
        SuitedDiscard,   // a discard has the suit of the cards kept instead (all of one suit)
        NoSuitedDiscard, // no discard has their suit
        RankDiscarded,   // a card of `rank` is among the discards
        NoRankDiscarded, // no card of `rank` among the discards
        Examples,        // only on the example deals (any order, suits alike)
    };
    int line = 0;          // the chart's line it overrides (0-based)
    int kind = -1;         // the kind held instead (ChartKindOf), or -1 when no kind names it
    std::string holdWords; // what is held instead: a kind's words or the hold's words (HoldKind)
    When when = When::Always;
    int rank = 0;                      // for RankDiscarded and NoRankDiscarded: 2..14
    std::string words;                 // "Hold 4 to a straight flush rather than a high pair"
    std::string condition;             // "when a 9 is among the discards"; empty for Always
    std::vector<Cards5> examples;      // deals it changes (ascending codes), the costliest first
    std::vector<HoldMask> exampleHeld; // what the rule keeps in each example (by position)
    double gain = 0;                   // per unit staked: what following it adds to the chart
};

// A term the chart's lines use, defined for a player once, with an example.
struct ChartTerm {
    std::string term;       // "high card"
    std::string definition; // "a jack, queen, king or ace"
    std::string example;    // "K♥ Q♣: 2 high cards"
};
// Every term any chart uses, in the order a reader meets them.
const std::vector<ChartTerm>& ChartTerms();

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
    // The exceptions as rules (at most 10, the most valuable first), and the return of
    // the chart with its rules played over every deal.
    std::vector<ChartRule> rules;
    Fraction rulesReturn;
    // The most one deal loses by the chart's pick against the best hold of its cards
    // kept in every order, in bets (the derivation keeps it within kFullChartBound or
    // kShortChartBound), and the most one deal could gain by where its cards lie
    // (perfect play over the best order-independent hold), in bets: no chart sees it.
    double largestLoss = 0;
    double largestPositionGain = 0;
    // What the royal flush pays at this bet, in bets (20,000 at 50 $, 800 on 9/6).
    double royalBets = 0;
    double cpuSeconds = 0; // the process's processor time during the derivation, both sizes together
    bool cancelled = false;

    double ReturnValue() const { return chartReturn.Value(); }
    double PerfectValue() const { return perfectReturn.Value(); }
    double Cost() const { return perfectReturn.Value() - chartReturn.Value(); } // per unit staked
    double RulesCost() const { return perfectReturn.Value() - rulesReturn.Value(); }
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

// The chart's play with its rules: the line's pick, or the first rule that applies.
// rule is the rule followed (index into chart.rules), or -1.
struct RulePick {
    ChartPick chart;
    HoldMask held = 0; // by position
    int rule = -1;
};
RulePick ChartWithRulesFor(const Chart& chart, const Cards5& dealt);

// Two charts side by side, line by line: what `mine` does differently from `other`.
struct ChartChange {
    enum class What { Moved, Added, Dropped };
    What what = What::Moved;
    std::string words;  // the line's words in `mine` (Dropped: in `other`)
    int mineLine = -1;  // 0-based; -1 for Dropped
    int otherLine = -1; // 0-based; -1 for Added
    // What the change costs at the other chart's bet: the other chart's return less the
    // return of the other chart with this one change made (per unit staked, >= 0 when
    // the other chart is right there).
    double costAtOther = 0;
};
std::vector<ChartChange> CompareCharts(const Chart& mine, const Chart& other);

// "line 7: 2 to a royal" (lines counted from 1).
std::string ChartLineText(const Chart& chart, int line);

} // namespace strategy

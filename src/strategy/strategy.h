// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The exact strategy engine: for a dealt hand, a pay table and a stake, the exact
// expected payout of each of the 32 holds, under the game's own way of drawing or under
// a 47-card deck; and the return of perfect play over the whole game. Plain C++, no Qt.
#include "rules/cards.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace strategy {

// Five card codes 1..52 in table order (positions 1..5 left to right).
using Cards5 = std::array<std::uint8_t, 5>;

// Bit i set: the card at position i + 1 is held. 0 draws five, 31 keeps the hand.
using HoldMask = std::uint8_t;

// The table's holds (nonzero where a position is held) as a mask, and a mask as the
// table's holds (1 where held).
constexpr HoldMask MaskOfHolds(const HandHolds& held) {
    unsigned mask = 0;
    for (int i = 0; i < 5; ++i)
        if (held[static_cast<std::size_t>(i)])
            mask |= 1u << i;
    return static_cast<HoldMask>(mask);
}
constexpr HandHolds HoldsOfMask(HoldMask mask) {
    HandHolds held{};
    for (int i = 0; i < 5; ++i)
        held[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(mask >> i & 1u);
    return held;
}

using Int128 = __int128;

// How the cards not held are replaced.
enum class DrawRule {
    // The game's own: positions 1..5 in order, each position not held gets a card drawn
    // from all 52 until it differs from the four cards standing at that moment in the
    // other positions. A thrown card can come back; a card still standing cannot.
    Game,
    // The new cards come from the 47 cards not dealt, every set equally likely.
    Deck,
};

// An exact non-negative fraction in lowest terms.
struct Fraction {
    Int128 num = 0;
    Int128 den = 1;

    static Fraction Make(Int128 num, Int128 den); // den > 0; reduces
    double Value() const;
    std::string ToString() const; // "num/den", always with the denominator
    friend bool operator==(const Fraction&, const Fraction&) = default;
};
std::string ToString(Int128 value); // decimal

// Names the category of five distinct cards (codes 1..52, any order).
using Classifier = HandCategory (*)(const Cards5& cards);
// The game's own rule: `EvaluateHand`, the ace always high.
HandCategory ClassifyGame(const Cards5& cards);
// The casino's rule: as the game's, but ace-2-3-4-5 is also a straight (and, suited, a
// straight flush).
HandCategory ClassifyAceHighOrLow(const Cards5& cards);

// What each category pays: perStake[c] times the stake plus flat[c] whatever the stake.
// Amounts are in the stake's unit (dollars for the game, coins for the casino tables).
struct PayTable {
    std::string name;
    Classifier classify = ClassifyGame;
    std::array<std::int64_t, 10> perStake{};
    std::array<std::int64_t, 10> flat{};
    DrawRule defaultRule = DrawRule::Deck;

    std::int64_t Pay(HandCategory category, std::int64_t stake) const {
        return perStake[category] * stake + flat[category];
    }
};
PayTable QuintrelPayTable();  // "quintrel": 1 2 3 4 5 8 25 50 x stake, royal 1,000,000 flat
PayTable NineSixPayTable();   // "9/6": 1 2 3 4 6 9 25 50 800 per coin, ace high or low
PayTable EightFivePayTable(); // "8/5": 1 2 3 4 5 8 25 50 800 per coin, ace high or low
std::optional<PayTable> PayTableNamed(std::string_view name);

// One hold's exact expected payout.
struct HoldValue {
    HoldMask held = 0;
    Fraction amount;   // in the stake's unit, at the stake
    Fraction perStake; // amount / stake
};

// Ties: holds whose exact values are equal are equally best. For display they are
// ordered by value (highest first), then by the number of cards held (more first), then
// by the leftmost position where they differ (the hold keeping that card first).
bool ShowsBefore(const HoldValue& a, const HoldValue& b);

// Counts of five-card hands by category for every set of 0..5 cards, built once per
// classifier and kept for the rest of the run (about 6 MB).
class CategoryTables;
struct PaySums;

// The engine for one pay table, stake and draw rule. Cheap to copy; safe to use from
// several threads at once.
class Analyzer {
  public:
    // stake > 0. Builds the shared tables on first use of the classifier (a few tenths
    // of a second); after that construction takes a few milliseconds.
    Analyzer(const PayTable& table, std::int64_t stake, DrawRule rule);

    const PayTable& Table() const { return m_table; }
    std::int64_t Stake() const { return m_stake; }
    DrawRule Rule() const { return m_rule; }

    // The exact values of the 32 holds, indexed by hold mask, as numerators over
    // CommonDenominator(), in the stake's unit. The fast path: no fractions reduced.
    std::array<std::int64_t, 32> RawValues(const Cards5& dealt) const;
    std::int64_t CommonDenominator() const { return m_commonDen; }

    // The 32 holds as reduced fractions, best first (see ShowsBefore).
    std::vector<HoldValue> RankedHolds(const Cards5& dealt) const;
    // The first hold of RankedHolds, without building the fractions.
    HoldMask BestHold(const Cards5& dealt) const;
    // The probability of each final category (index 0..9) for one hold.
    std::array<Fraction, 10> CategoryOdds(const Cards5& dealt, HoldMask held) const;

    // Memory held by the shared tables and this analyzer's own tables, in bytes.
    std::size_t TableBytes() const;

  private:
    friend struct GameWork;
    PayTable m_table;
    std::int64_t m_stake;
    DrawRule m_rule;
    std::int64_t m_commonDen;
    std::shared_ptr<const CategoryTables> m_counts;
    std::shared_ptr<const PaySums> m_pays; // pay totals per set of 0..4 cards
    std::array<std::int64_t, 10> m_pay{};  // pay of each category at the stake
};

// Progress and cancelling for the long runs. report is called on the calling thread
// with the fraction done (0..1), about ten times a second; cancel, when set, stops the
// run early (the result then says cancelled).
struct Progress {
    std::function<void(double)> report;
    const std::atomic<bool>* cancel = nullptr;
};

// The return of perfect play over the whole game: every deal equally likely and, under
// the game's rule, in every order of its five cards.
struct ExactFigure {
    Fraction returnPerStake;             // average payout / stake
    std::array<Fraction, 10> categories; // probability of each final category
    std::int64_t deals = 0;              // deals counted (ordered deals under the game's rule)
    double seconds = 0;
    bool cancelled = false;
};
// threads 0: all cores.
ExactFigure ExactReturn(const Analyzer& analyzer, const Progress& progress = {}, int threads = 0);

// How the simulator deals.
enum class Dealing {
    Game,  // as the game does: all five positions drawn by the game's rule, the last
           // hand's cards standing
    Fresh, // five distinct cards, uniformly, every hand
};

// The long-run return of perfect play, simulated hand after hand with the best hold;
// the cards not held are replaced by the analyzer's draw rule.
struct SimulatedFigure {
    double meanReturn = 0;    // average payout / stake
    double standardError = 0; // from batch means
    std::int64_t hands = 0;
    std::array<std::int64_t, 10> categories{}; // final categories seen
    double seconds = 0;
    bool cancelled = false;
};
// The result depends only on the seed and the number of hands, not on the threads.
SimulatedFigure SimulateReturn(const Analyzer& analyzer, std::int64_t hands, std::uint64_t seed,
                               Dealing dealing = Dealing::Game, const Progress& progress = {},
                               int threads = 0);

// A small seeded generator (xoshiro256**) for the simulator.
class Rng {
  public:
    explicit Rng(std::uint64_t seed);
    std::uint64_t Next();
    int Card(); // uniform 0..51
  private:
    std::array<std::uint64_t, 4> m_s{};
};

// The game's draw of every position not held, left to right, each by the rules' DrawCard
// (random() gives 0..51). A deal is a draw with nothing held.
template <class Random> void DrawLikeTheGame(Cards5& cards, HoldMask held, Random&& random) {
    for (int i = 0; i < 5; ++i)
        if (!(held & (1u << i)))
            DrawCard(cards, i, random);
}

} // namespace strategy

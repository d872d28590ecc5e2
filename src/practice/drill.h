// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Practice without money: a drill deals hands, judges the hold the player picks against
// the exact best and keeps a running score. Plain C++; the practice window only shows it.
#include "strategy/analyzercache.h"
#include "strategy/strategy.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace practice {

enum class DrillKind {
    Random,     // deals as the game deals them, at the game's pay table and draw
    CloseCalls, // as Random, kept only when the best hold beats the next by < 2 % of the bet
    Mistakes,   // the player's own costliest hands from the history, worst first
    NineSix,    // the casino's 9/6 table, five fresh cards, a 47-card draw
    EightFive,  // the casino's 8/5 table, the same way
};
inline constexpr std::array<DrillKind, 5> kDrillKinds = {
    DrillKind::Random, DrillKind::CloseCalls, DrillKind::Mistakes, DrillKind::NineSix, DrillKind::EightFive};
// The name the window shows ("Close calls").
std::string DrillName(DrillKind kind);
// The pay table a drill plays: the game's, or the casino's 9/6 or 8/5 (under the 47-card
// draw, its default rule).
strategy::PayTable DrillTable(DrillKind kind);
// The drill's word in the progress file ("close"); never changes.
std::string DrillKey(DrillKind kind);
std::optional<DrillKind> DrillFromKey(const std::string& key);

// A close call: the best hold and the best of the holds worth less differ by less than
// this share of the bet.
inline constexpr double kCloseShare = 0.02;

// One hand of the player's history for the "my mistakes" drill.
struct PastHand {
    strategy::Cards5 dealt{};
    std::int64_t stake = 0;
    strategy::HoldMask played = 0; // the hold drawn at the table
    double cost = 0;               // what it cost against the best, in dollars, as recorded
};

// One deal of a drill.
struct Deal {
    strategy::Cards5 cards{};
    std::int64_t stake = 0;
    // For a hand from the history, the hold played at the table.
    std::optional<strategy::HoldMask> played;
};

// The judgement of one hold.
struct Check {
    strategy::HoldMask held = 0;
    strategy::HoldMask best = 0; // the first of the best holds
    bool amongBest = false;      // ties are all best
    strategy::Fraction heldValue;
    strategy::Fraction bestValue;
    strategy::Fraction cost; // bestValue - heldValue, in dollars
    double costPercent = 0;  // cost in % of the stake
    std::int64_t stake = 0;
    std::vector<strategy::HoldValue> ranked; // the 32 holds, best first
};

// The running score of a drill.
struct Score {
    std::int64_t hands = 0;
    std::int64_t best = 0;  // holds among the best
    double cost = 0;        // dollars, summed over the hands
    double costPercent = 0; // % of the bet, summed over the hands

    void Add(const Check& check);
    double AverageCost() const { return hands > 0 ? cost / double(hands) : 0; }
    double AveragePercent() const { return hands > 0 ? costPercent / double(hands) : 0; }
    // "A" .. "E" by the average cost in % of the bet, "-" before the first hand.
    std::string Grade() const;
    bool operator==(const Score&) const = default;
};

// A drill: deals, judges and counts. The random drills use their own generator, never
// the table's, so practice leaves the game's deals as they were.
class Drill {
  public:
    // stake > 0 (ignored by Mistakes, which deals each hand at its own stake). pastHands
    // feeds the Mistakes drill, worst first. The engines come from the process's cache,
    // which must outlive the drill.
    Drill(strategy::AnalyzerCache& analyzers, DrillKind kind, std::int64_t stake, std::uint64_t seed,
          std::vector<PastHand> pastHands = {});

    DrillKind Kind() const { return m_kind; }
    // The next deal; nullopt when a Mistakes drill has gone through its hands.
    std::optional<Deal> Next();
    // The deal in play (after Next).
    const Deal& Current() const { return m_deal; }
    // Judges a hold of the current deal and adds it to the score; a deal is judged once,
    // a second call returns the first judgement unchanged.
    Check Judge(strategy::HoldMask held);
    const Score& Tally() const { return m_score; }
    // How many hands the drill can still deal; -1 when there is no end.
    std::int64_t Left() const;
    // The engine of a stake for this drill's table and draw.
    std::shared_ptr<const strategy::Analyzer> Engine(std::int64_t stake);
    // Deals tried for the last close call (a deal that is no close call is dealt again,
    // at most kCloseTries times; after that the closest of them is used).
    int LastTries() const { return m_tries; }
    static constexpr int kCloseTries = 4000;

  private:
    strategy::Cards5 DealCards();

    strategy::AnalyzerCache& m_analyzers;
    DrillKind m_kind;
    std::int64_t m_stake;
    strategy::PayTable m_table;
    strategy::DrawRule m_rule;
    strategy::Rng m_rng;
    std::vector<PastHand> m_past;
    std::size_t m_nextPast = 0;
    strategy::Cards5 m_standing{}; // the game deals with the last hand's cards standing
    Deal m_deal;
    std::optional<Check> m_judged;
    Score m_score;
    int m_tries = 0;
};

// The gap between the best hold and the best hold worth less, in % of the stake; 0 when
// all 32 are worth the same.
double CloseGapPercent(const std::array<std::int64_t, 32>& raw, std::int64_t denominator, std::int64_t stake);

} // namespace practice

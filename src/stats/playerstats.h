// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include "stats/handrecord.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

// Shares of the ten final categories (0 nothing .. 9 royal flush), each 0..1.
using CategoryShares = std::array<double, 10>;

// The figures kept for one player over a span of play (this run, or the player's life).
struct PlayerStats {
    std::int64_t hands = 0;
    std::int64_t staked = 0;
    std::int64_t paid = 0; // by the pay table, before any double-up
    std::array<std::int64_t, 10> categories{};
    // Hands played at each stake, so the shares perfect play would give can be worked
    // out for the bets actually played.
    std::map<std::int32_t, std::int64_t> handsAtStake;

    std::int32_t biggestWin = 0; // the most one hand put into the cash (double-up included)
    QDateTime biggestWinTime;
    HandCategory bestCategory = -1; // -1 before the first hand; the first hand reaching it
    QDateTime bestTime;
    HandCards bestCards{};

    std::int64_t doubleOffered = 0;
    std::int64_t doubleTaken = 0;
    std::int64_t doubleWon = 0;
    std::int64_t doubleLost = 0;
    std::int64_t doubleNet = 0; // what the double-ups added, less what they lost

    std::int64_t loansTaken = 0;
    std::int64_t loansRepaid = 0;
    std::int64_t bankruptcies = 0;

    // Hands the advisor judged: how many, their stakes, how many holds were among the
    // best, and the expected dollars the other holds gave away.
    std::int64_t advisedHands = 0;
    std::int64_t advisedStaked = 0;
    std::int64_t bestHolds = 0;
    double holdCost = 0;

    // How often the player was reset (fresh cash, loans gone) and when last; the
    // figures go on across a reset.
    std::int64_t resets = 0;
    QDateTime lastReset;

    // Counts a completed hand.
    void Add(const HandRecord& hand);

    // paid / staked in percent; no value before the first hand.
    std::optional<double> ReturnPercent() const;
    // The share of each category among the hands played; no value before the first hand.
    std::optional<CategoryShares> Shares() const;
    // The shares perfect play would give at the stakes played, from the shares at one
    // stake; no value before the first hand or when a stake has no answer. Every stake
    // played is asked, those without an answer too.
    std::optional<CategoryShares>
    PerfectShares(const std::function<std::optional<CategoryShares>(std::int32_t stake)>& atStake) const;
    // The advisor's cost as a percentage of the stakes it judged; no value without them.
    std::optional<double> HoldCostPercent() const;

    bool operator==(const PlayerStats&) const = default;
};

// A statistics file larger than this is none the game wrote (one with every stake
// played and the largest counts is some 20 KB).
constexpr qsizetype kMaxStatsFileBytes = 1 << 20;

// The statistics file: a title line with the format's version, one "key=value" line a
// figure, an end line.
QStringList StatsLines(const PlayerStats& stats);
// No value when the text is not a whole statistics file of this version, or holds
// figures that play cannot produce (a stake outside 1..1000, a negative count, counts
// that disagree with each other or come near the 64-bit limit).
std::optional<PlayerStats> ParseStats(const QByteArray& text);
// Whether the text is a statistics file of a later version of the game: one to leave
// as it is, neither read nor written.
bool IsNewerStatsFile(const QByteArray& text);

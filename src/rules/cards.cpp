// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rules/cards.h"
#include "rules/money.h"

#include <algorithm>

namespace {

// Tests a hand for single properties and turns its category into a payout and a row name.
// CountRanks reads the evaluator's own pattern table, so both tally ranks alike. Payout handles
// the royal before multiplying, because PayMultiplier gives 0 for it.
constexpr std::int32_t kRoyalPay = 1000000;

} // namespace

RankCounts CountRanks(const std::array<std::int8_t, 5>& r) {
    using namespace handeval;
    // Ranks 5 5 9 9 13 set bits 0 and 2, pattern 5: two pairs, the higher at position 2, so
    // pairRank is 9.
    const Tallies& t = kPatterns[EqualNeighbours(r[0], r[1], r[2], r[3], r[4])];
    return RankCounts{t.pairs, t.pairAt >= 0 ? r[t.pairAt] : 0, t.triples, t.quads};
}

bool IsFlush(const std::array<std::int32_t, 5>& s) {
    return handeval::AllAlike(s);
}

bool IsStraight(const std::array<std::int8_t, 5>& r) {
    // The ace counts only as 14: 2 3 4 5 14 makes three steps and is no straight.
    const int steps = (r[1] == r[0] + 1) + (r[2] == r[1] + 1) + (r[3] == r[2] + 1) + (r[4] == r[3] + 1);
    return steps == 4;
}

bool IsSuitedRun(const Hand& hand, int start) {
    if (!IsFlush(hand.Suits))
        return false;
    for (int r = start; r < start + 5; ++r) {
        bool present = false;
        for (std::int8_t rank : hand.Ranks)
            present = present || rank == r;
        if (!present)
            return false;
    }
    return true;
}

int PayMultiplier(HandCategory category) {
    static constexpr int kMultipliers[10] = {0, 1, 2, 3, 4, 5, 8, 25, 50, 0};
    return category >= 0 && category <= 9 ? kMultipliers[category] : 0;
}

std::int32_t Payout(HandCategory category, std::int32_t bet) {
    if (category == kRoyalFlush)
        return kRoyalPay;
    return SaturatingMul(bet, PayMultiplier(category));
}

const char* PayRowName(HandCategory category) {
    static constexpr const char* kNames[10] = {
        "",      "Jacks or Better", "Two Pair",       "Three of a Kind", "Straight",
        "Flush", "Full House",      "Four of a Kind", "Straight Flush",  "Royal Flush"};
    return category >= 0 && category <= 9 ? kNames[category] : "";
}

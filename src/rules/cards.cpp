#include "rules/cards.h"
#include "rules/money.h"

#include <algorithm>
#include <bit>

namespace {

constexpr std::int32_t kRoyalPay = 1000000;

// Branch-free compare-exchange: the ranks of a dealt hand are in no predictable order.
inline void SortPair(std::int8_t& a, std::int8_t& b) {
    const std::int8_t lo = std::min(a, b);
    const std::int8_t hi = std::max(a, b);
    a = lo;
    b = hi;
}

// A fixed sorting network for five values: nine compare-exchanges.
inline void SortFive(std::array<std::int8_t, 5>& r) {
    SortPair(r[0], r[1]);
    SortPair(r[3], r[4]);
    SortPair(r[2], r[4]);
    SortPair(r[2], r[3]);
    SortPair(r[1], r[4]);
    SortPair(r[0], r[3]);
    SortPair(r[0], r[2]);
    SortPair(r[1], r[3]);
    SortPair(r[1], r[2]);
}

// The tallies are kept as one 4-bit counter per rank in a 64-bit word; these helpers
// find the ranks whose counter holds exactly k, as a mask of each counter's low bit.
constexpr std::uint64_t kNibbleLows = 0x1111111111111111ull;
constexpr std::uint64_t kRankLows = 0x0111111111111100ull; // ranks 2..14

inline std::uint64_t RanksCounted(std::uint64_t tally, std::uint64_t k) {
    const std::uint64_t v = tally ^ (k * kNibbleLows);
    const std::uint64_t nonzero = (v | v >> 1 | v >> 2 | v >> 3) & kNibbleLows;
    return ~nonzero & kRankLows;
}

struct CardTable {
    std::array<std::int8_t, 53> rank{};
    std::array<std::int32_t, 53> suit{};
    constexpr CardTable() {
        for (int code = 1; code <= 52; ++code) {
            rank[code] = static_cast<std::int8_t>(CardRank(code));
            suit[code] = CardSuit(code);
        }
    }
};
constexpr CardTable kCardTable;

} // namespace

void Hand::Derive() {
    for (int i = 0; i < 5; ++i) {
        const unsigned code = Cards[i] <= 52 ? Cards[i] : 0;
        Suits[i] = kCardTable.suit[code];
        Ranks[i] = kCardTable.rank[code];
    }
}

RankCounts CountRanks(const std::array<std::int8_t, 5>& ranks) {
    std::uint64_t tally = 0;
    for (std::int8_t r : ranks)
        tally += std::uint64_t{1} << (4 * (static_cast<unsigned>(r) & 15));
    const std::uint64_t twos = RanksCounted(tally, 2);
    RankCounts c;
    c.pairs = std::popcount(twos);
    c.pairRank = twos ? (63 - std::countl_zero(twos)) / 4 : 0;
    c.triples = std::popcount(RanksCounted(tally, 3));
    c.quads = std::popcount(RanksCounted(tally, 4));
    return c;
}

bool IsFlush(const std::array<std::int32_t, 5>& suits) {
    return suits[1] == suits[0] && suits[2] == suits[0] && suits[3] == suits[0] && suits[4] == suits[0];
}

bool IsStraight(const std::array<std::int8_t, 5>& r) {
    return r[1] == r[0] + 1 && r[2] == r[1] + 1 && r[3] == r[2] + 1 && r[4] == r[3] + 1;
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

HandCategory Hand::EvaluateHand() {
    SortFive(Ranks);
    if (IsSuitedRun(*this, 10))
        return kRoyalFlush;
    const bool flush = IsFlush(Suits);
    const bool straight = IsStraight(Ranks);
    // Every suited run of five consecutive ranks below the royal is a straight flush,
    // not only the one from 2. The ace is always high, so ace-2-3-4-5 is no run.
    if (flush && straight)
        return kStraightFlush;
    const RankCounts c = CountRanks(Ranks);
    if (IsFourOfAKind(c))
        return kFourOfAKind;
    if (IsFullHouse(c))
        return kFullHouse;
    if (flush)
        return kFlush;
    if (straight)
        return kStraight;
    if (IsThreeOfAKind(c))
        return kThreeOfAKind;
    if (IsTwoPair(c))
        return kTwoPair;
    if (IsJacksOrBetter(c))
        return kJacksOrBetter;
    return kNothing;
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
    static constexpr const char* kNames[10] = {"",         "Jacks or Better", "Two Pair",       "Three of a Kind",
                                               "Straight", "Flush",           "Full House",     "Four of a Kind",
                                               "Straight Flush", "Royal Flush"};
    return category >= 0 && category <= 9 ? kNames[category] : "";
}

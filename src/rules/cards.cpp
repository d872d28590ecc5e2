#include "rules/cards.h"
#include "rules/money.h"

#include <algorithm>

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

RankCounts CountRanks(const std::array<std::int8_t, 5>& r) {
    // Once sorted, equal ranks stand side by side, so which neighbours are equal tells
    // every tally. For each of the 16 patterns: pairs, triples, quads, and the
    // position holding the highest pair's rank (-1 for none).
    struct Tallies {
        std::int8_t pairs, triples, quads, pairAt;
    };
    static constexpr Tallies kPatterns[16] = {
        {0, 0, 0, -1}, // all different
        {1, 0, 0, 0},  // pair at 0-1
        {1, 0, 0, 1},  // pair at 1-2
        {0, 1, 0, -1}, // triple at 0-2
        {1, 0, 0, 2},  // pair at 2-3
        {2, 0, 0, 2},  // pairs at 0-1 and 2-3
        {0, 1, 0, -1}, // triple at 1-3
        {0, 0, 1, -1}, // quad at 0-3
        {1, 0, 0, 3},  // pair at 3-4
        {2, 0, 0, 3},  // pairs at 0-1 and 3-4
        {2, 0, 0, 3},  // pairs at 1-2 and 3-4
        {1, 1, 0, 3},  // triple at 0-2, pair at 3-4
        {0, 1, 0, -1}, // triple at 2-4
        {1, 1, 0, 0},  // pair at 0-1, triple at 2-4
        {0, 0, 1, -1}, // quad at 1-4
        {0, 0, 0, -1}, // five alike: no hand holds it
    };
    const unsigned pattern = unsigned{r[0] == r[1]} | unsigned{r[1] == r[2]} << 1 |
                             unsigned{r[2] == r[3]} << 2 | unsigned{r[3] == r[4]} << 3;
    const Tallies& t = kPatterns[pattern];
    return RankCounts{t.pairs, t.pairAt >= 0 ? r[t.pairAt] : 0, t.triples, t.quads};
}

// The comparisons are combined without short cuts: for dealt hands their outcomes are
// too irregular for branches to pay.
bool IsFlush(const std::array<std::int32_t, 5>& s) {
    return ((s[1] ^ s[0]) | (s[2] ^ s[0]) | (s[3] ^ s[0]) | (s[4] ^ s[0])) == 0;
}

bool IsStraight(const std::array<std::int8_t, 5>& r) {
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
    static constexpr const char* kNames[10] = {
        "",      "Jacks or Better", "Two Pair",       "Three of a Kind", "Straight",
        "Flush", "Full House",      "Four of a Kind", "Straight Flush",  "Royal Flush"};
    return category >= 0 && category <= 9 ? kNames[category] : "";
}

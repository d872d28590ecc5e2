#include "rules/cards.h"
#include "rules/money.h"

#include <algorithm>

namespace {

constexpr std::int32_t kRoyalPay = 1000000;
constexpr int kJack = 11;
constexpr int kAce = 14;

// Rank and suit of every value a card byte can hold: the faces 1..52, and zeros for the
// rest, so deriving needs no range check.
struct CardTable {
    std::array<std::int8_t, 256> rank{};
    std::array<std::int32_t, 256> suit{};
    constexpr CardTable() {
        for (int code = kFirstCard; code <= kLastCard; ++code) {
            rank[code] = static_cast<std::int8_t>(CardRank(code));
            suit[code] = CardSuit(code);
        }
    }
};
constexpr CardTable kCardTable;

// Compare-exchange on values held in registers, so that it compiles to conditional moves:
// the ranks of a dealt hand are in no predictable order, and branches on them miss often.
inline void SortPair(int& a, int& b) {
    const int lo = a < b ? a : b;
    const int hi = a < b ? b : a;
    a = lo;
    b = hi;
}

// Once the ranks are sorted, equal ranks stand side by side, so which neighbours are equal
// tells every tally. Bit i is set when positions i and i + 1 hold the same rank.
constexpr unsigned EqualNeighbours(int r0, int r1, int r2, int r3, int r4) {
    return unsigned{r0 == r1} | unsigned{r1 == r2} << 1 | unsigned{r2 == r3} << 2 | unsigned{r3 == r4} << 3;
}

// For each of the 16 patterns of equal neighbours: pairs, triples, quads, and the position
// holding the highest pair's rank (-1 for none).
struct Tallies {
    std::int8_t pairs, triples, quads, pairAt;
};
constexpr Tallies kPatterns[16] = {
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

constexpr bool AllAlike(const std::array<std::int32_t, 5>& s) {
    return ((s[1] ^ s[0]) | (s[2] ^ s[0]) | (s[3] ^ s[0]) | (s[4] ^ s[0])) == 0;
}

// The evaluator's key: the pattern of equal neighbours in bits 0-3, and four facts about
// the sorted hand above it. Every category follows from the key alone.
constexpr unsigned kFlushBit = 1u << 4;    // all five suits alike
constexpr unsigned kSpanFourBit = 1u << 5; // the highest rank is the lowest plus four
constexpr unsigned kAceTopBit = 1u << 6;   // the highest rank is the ace
constexpr unsigned kHighPairBit = 1u << 7; // the highest pair's rank is jack or better
constexpr unsigned kKeys = 1u << 8;

// The rules' own tests, in their order, applied to what a key says about a hand. Five
// different ranks that span four are five consecutive ones.
constexpr HandCategory Classify(unsigned key) {
    const Tallies& t = kPatterns[key & 15];
    // Only whether the pair reaches jacks matters from here on; a jack stands in for it.
    const RankCounts c{t.pairs, t.pairAt >= 0 && (key & kHighPairBit) ? kJack : 0, t.triples, t.quads};
    const bool flush = key & kFlushBit;
    const bool straight = (key & 15) == 0 && (key & kSpanFourBit);
    if (flush && straight)
        return key & kAceTopBit ? kRoyalFlush : kStraightFlush;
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

constexpr auto kCategories = [] {
    std::array<std::int8_t, kKeys> table{};
    for (unsigned key = 0; key < kKeys; ++key)
        table[key] = static_cast<std::int8_t>(Classify(key));
    return table;
}();

// Where to read the rank that decides the high-pair bit: the highest pair's position, or
// any position when there is no pair (the bit then counts for nothing).
constexpr auto kPairAt = [] {
    std::array<std::uint8_t, 16> at{};
    for (unsigned pattern = 0; pattern < 16; ++pattern)
        at[pattern] = static_cast<std::uint8_t>(std::max<int>(kPatterns[pattern].pairAt, 0));
    return at;
}();

} // namespace

void Hand::Derive() {
    // Written out card by card with the codes read up front: the compiler keeps a loop
    // otherwise, and since a byte store may alias the codes it would read them again.
    const unsigned c0 = Cards[0], c1 = Cards[1], c2 = Cards[2], c3 = Cards[3], c4 = Cards[4];
    const auto& suit = kCardTable.suit;
    const auto& rank = kCardTable.rank;
    Suits = {suit[c0], suit[c1], suit[c2], suit[c3], suit[c4]};
    Ranks = {rank[c0], rank[c1], rank[c2], rank[c3], rank[c4]};
}

RankCounts CountRanks(const std::array<std::int8_t, 5>& r) {
    const Tallies& t = kPatterns[EqualNeighbours(r[0], r[1], r[2], r[3], r[4])];
    return RankCounts{t.pairs, t.pairAt >= 0 ? r[t.pairAt] : 0, t.triples, t.quads};
}

bool IsFlush(const std::array<std::int32_t, 5>& s) {
    return AllAlike(s);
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
    // A sorting network for five values: nine compare-exchanges in five rounds, those of a
    // round independent of each other.
    int r0 = Ranks[0], r1 = Ranks[1], r2 = Ranks[2], r3 = Ranks[3], r4 = Ranks[4];
    SortPair(r0, r3);
    SortPair(r1, r4);
    SortPair(r0, r2);
    SortPair(r1, r3);
    SortPair(r0, r1);
    SortPair(r2, r4);
    SortPair(r1, r2);
    SortPair(r3, r4);
    SortPair(r2, r3);
    Ranks = {static_cast<std::int8_t>(r0), static_cast<std::int8_t>(r1), static_cast<std::int8_t>(r2),
             static_cast<std::int8_t>(r3), static_cast<std::int8_t>(r4)};

    const unsigned pattern = EqualNeighbours(r0, r1, r2, r3, r4);
    const int pairRank = Ranks[kPairAt[pattern]];
    const unsigned key = pattern | (AllAlike(Suits) ? kFlushBit : 0) | (r4 - r0 == 4 ? kSpanFourBit : 0) |
                         (r4 == kAce ? kAceTopBit : 0) | (pairRank >= kJack ? kHighPairBit : 0);
    return kCategories[key];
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

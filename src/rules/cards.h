#pragma once
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

// Card codes 1..52 name the faces, grouped by suit in runs of 13 (ace, 2, ..., 10,
// jack, queen, king). 53 and 54 are the two backs and never stand in a hand.
constexpr int kFirstCard = 1;
constexpr int kLastCard = 52;
constexpr int kBackCard = 53;
constexpr int kAltBackCard = 54;

// Face value 1..13 (1 = ace, 11 = jack, 12 = queen, 13 = king); code in 1..52.
constexpr int CardValue(int code) {
    return (code - 1) % 13 + 1;
}
// Suit 0..3; code in 1..52. Suits are only compared for equality.
constexpr int CardSuit(int code) {
    return (code - 1) / 13;
}
// Rank 2..14: the face value with the ace always high.
constexpr int CardRank(int code) {
    return CardValue(code) == 1 ? 14 : CardValue(code);
}

// Hand categories, 0 (nothing) to 9 (royal flush).
using HandCategory = int;
constexpr HandCategory kNothing = 0;
constexpr HandCategory kJacksOrBetter = 1;
constexpr HandCategory kTwoPair = 2;
constexpr HandCategory kThreeOfAKind = 3;
constexpr HandCategory kStraight = 4;
constexpr HandCategory kFlush = 5;
constexpr HandCategory kFullHouse = 6;
constexpr HandCategory kFourOfAKind = 7;
constexpr HandCategory kStraightFlush = 8;
constexpr HandCategory kRoyalFlush = 9;

// The five cards of the hand in play, positions 0..4 left to right.
struct Hand {
    std::array<std::uint8_t, 5> Cards{}; // codes 1..52; 0 before the first deal
    std::array<std::int32_t, 5> Suits{}; // CardSuit of each position
    std::array<std::int8_t, 5> Ranks{};  // rank of each position, ace = 14

    // Fills Suits and Ranks from Cards, position by position. Cards must all be 1..52.
    [[gnu::always_inline]] inline void Derive();

    // Classifies the hand from Suits and Ranks. Sorts Ranks ascending in place and
    // changes nothing else. Takes no branch that depends on the cards.
    [[gnu::always_inline]] inline HandCategory EvaluateHand();
};

// Tallies of the five ranks, from which the evaluator tells the pairs, trips and quads
// apart (and its tests check them directly).
struct RankCounts {
    int pairs = 0;    // ranks occurring exactly twice
    int pairRank = 0; // highest rank occurring exactly twice, 0 if none
    int triples = 0;  // ranks occurring exactly three times
    int quads = 0;    // ranks occurring exactly four times
};
// Takes the ranks sorted ascending.
RankCounts CountRanks(const std::array<std::int8_t, 5>& sortedRanks);

// The individual tests, in the order the rules apply them; the first that holds names
// the category. Those that look at runs expect the ranks sorted ascending. The
// evaluator reaches the same answer through a table built from these tests.
bool IsFlush(const std::array<std::int32_t, 5>& suits);
bool IsSuitedRun(const Hand& hand, int start);
bool IsStraight(const std::array<std::int8_t, 5>& sortedRanks);
constexpr bool IsFourOfAKind(const RankCounts& c) {
    return c.quads == 1;
}
constexpr bool IsFullHouse(const RankCounts& c) {
    return c.pairs == 1 && c.triples == 1;
}
constexpr bool IsThreeOfAKind(const RankCounts& c) {
    return c.pairs == 0 && c.triples == 1;
}
constexpr bool IsTwoPair(const RankCounts& c) {
    return c.pairs == 2;
}
constexpr bool IsJacksOrBetter(const RankCounts& c) {
    return c.pairs == 1 && c.triples == 0 && c.pairRank >= 11;
}

// The evaluator's working parts. Derive and EvaluateHand are defined here, inline, so
// that the table, the strategy engine and the tools that classify millions of hands
// evaluate without a call; their meaning is the rules' tests above.
namespace handeval {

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
inline constexpr CardTable kCardTable;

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
inline constexpr Tallies kPatterns[16] = {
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

// The evaluator's key: the pattern of equal neighbours in bits 0-3, and three facts about
// the sorted hand above it. Every category follows from the key alone.
constexpr unsigned kFlushBit = 1u << 4;    // all five suits alike
constexpr unsigned kHighPairBit = 1u << 5; // some pair of neighbours is jacks or better
constexpr int kSpanShift = 6;              // bits 6-9: the highest rank less the lowest
constexpr unsigned kAceTopBit = 1u << 10;  // the highest rank is the ace
constexpr unsigned kKeys = 1u << 11;

// The rules' own tests, in their order, applied to what a key says about a hand. Five
// different ranks that span four are five consecutive ones. With exactly one pair (the
// only case where its rank counts) the high-pair bit tells that pair's rank.
constexpr HandCategory Classify(unsigned key) {
    const Tallies& t = kPatterns[key & 15];
    // Only whether the pair reaches jacks matters from here on; a jack stands in for it.
    const RankCounts c{t.pairs, t.pairAt >= 0 && (key & kHighPairBit) ? kJack : 0, t.triples, t.quads};
    const bool flush = key & kFlushBit;
    const bool straight = (key & 15) == 0 && (key >> kSpanShift & 15) == 4;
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

inline constexpr auto kCategories = [] {
    std::array<std::int8_t, kKeys> table{};
    for (unsigned key = 0; key < kKeys; ++key)
        table[key] = static_cast<std::int8_t>(Classify(key));
    return table;
}();

} // namespace handeval

inline void Hand::Derive() {
    // Written out card by card with the codes read up front: the compiler keeps a loop
    // otherwise, and since a byte store may alias the codes it would read them again.
    const unsigned c0 = Cards[0], c1 = Cards[1], c2 = Cards[2], c3 = Cards[3], c4 = Cards[4];
    const auto& suit = handeval::kCardTable.suit;
    const auto& rank = handeval::kCardTable.rank;
    Suits = {suit[c0], suit[c1], suit[c2], suit[c3], suit[c4]};
    Ranks = {rank[c0], rank[c1], rank[c2], rank[c3], rank[c4]};
}

inline HandCategory Hand::EvaluateHand() {
    using namespace handeval;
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

    // The sorted ranks side by side, a byte each, in the order they stand in memory: they
    // are stored back at once, and answer the questions about neighbours all at once.
    const std::uint64_t packed = std::uint64_t(unsigned(r0)) | std::uint64_t(unsigned(r1)) << 8 |
                                 std::uint64_t(unsigned(r2)) << 16 | std::uint64_t(unsigned(r3)) << 24 |
                                 std::uint64_t(unsigned(r4)) << 32;
    if constexpr (std::endian::native == std::endian::little)
        std::memcpy(Ranks.data(), &packed, Ranks.size());
    else
        Ranks = {static_cast<std::int8_t>(r0), static_cast<std::int8_t>(r1), static_cast<std::int8_t>(r2),
                 static_cast<std::int8_t>(r3), static_cast<std::int8_t>(r4)};
    // Byte i of `apart` is zero exactly when positions i and i + 1 hold one rank.
    const std::uint64_t apart = (packed ^ (packed >> 8)) & 0xffffffffu;
    constexpr std::uint64_t kLow7 = 0x7f7f7f7fu, kHigh = 0x80808080u;
    // Bit 7 of each byte: set where the neighbours are equal.
    const std::uint64_t equal = ~(((apart & kLow7) + kLow7) | apart) & kHigh;
    // Bit 7 of each byte: set where the rank is a jack or better (ranks stay below 16,
    // so no byte carries into the next).
    const std::uint64_t high = (packed + 0x75757575u) & kHigh;
    // Bits 7, 15, 23 and 31 gathered into bits 0..3 by one multiplication.
    const unsigned pattern = unsigned(((equal >> 7) * 0x00204081u) >> 21) & 15;
    const unsigned key = pattern | (AllAlike(Suits) ? kFlushBit : 0) |
                         ((equal & high) != 0 ? kHighPairBit : 0) | unsigned(r4 - r0) << kSpanShift |
                         (r4 == kAce ? kAceTopBit : 0);
    return kCategories[key];
}

// What a category pays for a bet (the bet itself was taken at the deal): the royal
// pays 1,000,000 flat, the others a multiple of the bet. Saturates at the 32-bit limit.
std::int32_t Payout(HandCategory category, std::int32_t bet);
// The multiplier of categories 1..8; 0 for category 0 and for the flat-paying royal.
int PayMultiplier(HandCategory category);
// The pay-table row name of categories 1..9; an empty string for 0.
const char* PayRowName(HandCategory category);

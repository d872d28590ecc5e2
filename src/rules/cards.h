// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Card codes 1..52 name the faces, grouped by suit in runs of 13 (ace, 2, ..., 10,
// jack, queen, king). 53 and 54 are the two backs and never stand in a hand.
constexpr int kFirstCard = 1;
constexpr int kLastCard = 52;
constexpr int kBackCard = 53;
constexpr int kAltBackCard = 54;

// The five cards in play by code, positions 0..4 left to right, and their holds (1 where
// the position is held).
using HandCards = std::array<std::uint8_t, 5>;
using HandHolds = std::array<std::uint8_t, 5>;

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

// The game's draw of one position (0..4): a code drawn uniformly from 1..52 (next() gives
// 0..51), drawn again until it differs from the cards standing in the other four
// positions at that moment. There is no deck: a card thrown away can come back, a card
// still standing cannot. A deal is this draw at every position, left to right.
template <class Next> void DrawCard(HandCards& cards, int position, Next&& next) {
    int code = 0;
    bool clash = true;
    while (clash) {
        code = next() + 1;
        clash = false;
        for (int other = 0; other < 5; ++other)
            clash = clash || (other != position && cards[other] == code);
    }
    cards[position] = static_cast<std::uint8_t>(code);
}

// The card notation: the face letter (A 2..9 T J Q K for the values 1..13) then the suit
// letter (s h d c for the runs 0..3), as in "Ah", "Td", "2c". The history, the statistics
// and the strategy command write cards so; rules/cardtext.h has it in Qt's strings.
inline constexpr char kFaceLetters[] = "A23456789TJQK";
inline constexpr char kSuitLetters[] = "shdc";
// How a text read may write the letters: exactly as above, or in either case ("ah", "AH").
enum class LetterCase { Exact, Either };
// The code 1..52 a two-letter text names; 0 for any other text.
int CardFromLetters(std::string_view text, LetterCase letters = LetterCase::Exact);
// The two letters of a code 1..52; "??" for any other value.
std::string CardLetters(int code);
// The card as the windows print it, its value and its suit's sign in UTF-8: "A♥", "10♣";
// "??" for a value outside 1..52.
std::string CardSign(int code);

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

// The evaluator's key, built from the sorted ranks and the suits. Every category follows
// from the key alone:
//   bit 0      the ranks run: each one above the last
//   bits 1-8   two bits for each position i in 0..3: bit 2 + 2i is set when positions i and
//              i + 1 hold one rank; bit 1 + 2i when exactly one of "they hold two ranks" and
//              "position i holds a jack or better" is true (see EvaluateHand for why)
//   bits 9-12  one bit per suit, left standing only when all five cards share it
constexpr unsigned kRunBit = 1u;
constexpr int kPairsShift = 1;
constexpr int kSuitShift = 9;
constexpr unsigned kKeys = (1u << (kSuitShift + 3)) + (1u << kSuitShift);

// The rules' own tests, in their order, applied to what a key says about a hand. With
// exactly one pair (the only case where its rank counts) whether the pair's position holds
// a jack or better tells its rank; a run whose second card is a jack or better runs ten to
// ace.
constexpr HandCategory Classify(unsigned key) {
    unsigned pattern = 0, high = 0;
    for (int i = 0; i < 4; ++i) {
        const bool alike = key >> (kPairsShift + 2 * i + 1) & 1;
        const bool other = key >> (kPairsShift + 2 * i) & 1;
        pattern |= unsigned{alike} << i;
        high |= unsigned{other == alike} << i;
    }
    const Tallies& t = kPatterns[pattern];
    // Only whether the pair reaches jacks matters from here on; a jack stands in for it.
    const RankCounts c{t.pairs, t.pairAt >= 0 && (high >> t.pairAt & 1) ? kJack : 0, t.triples, t.quads};
    const bool flush = key >> kSuitShift != 0;
    const bool straight = pattern == 0 && (key & kRunBit);
    if (flush && straight)
        return high & 2 ? kRoyalFlush : kStraightFlush;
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

// Every table the evaluator looks in, in one block, so that a single register addresses
// them all and the hand's values keep the others.
struct Tables {
    // Rank and suit of every value a card byte can hold: the faces 1..52, and zeros for
    // the rest, so deriving needs no range check.
    std::array<std::int8_t, 256> rank{};
    std::array<std::int32_t, 256> suit{};
    // The key's bit of every value a suit's low byte can hold: zero for all but the four
    // suits, so five cards not all of one suit leave no bit standing.
    std::array<std::uint32_t, 256> suitBit{};
    std::array<std::int8_t, kKeys> category{};
    constexpr Tables() {
        for (int code = kFirstCard; code <= kLastCard; ++code) {
            rank[code] = static_cast<std::int8_t>(CardRank(code));
            suit[code] = CardSuit(code);
        }
        for (int s = 0; s < 4; ++s)
            suitBit[s] = 1u << (kSuitShift + s);
        for (unsigned key = 0; key < kKeys; ++key)
            category[key] = static_cast<std::int8_t>(Classify(key));
    }
};
inline constexpr Tables kTables;

} // namespace handeval

inline void Hand::Derive() {
    // Written out card by card with the codes read up front: the compiler keeps a loop
    // otherwise, and since a byte store may alias the codes it would read them again.
    const unsigned c0 = Cards[0], c1 = Cards[1], c2 = Cards[2], c3 = Cards[3], c4 = Cards[4];
    const auto& suit = handeval::kTables.suit;
    const auto& rank = handeval::kTables.rank;
    Suits = {suit[c0], suit[c1], suit[c2], suit[c3], suit[c4]};
    Ranks = {rank[c0], rank[c1], rank[c2], rank[c3], rank[c4]};
}

inline HandCategory Hand::EvaluateHand() {
    using namespace handeval;
    // The suits first: their lookups need nothing from the ranks.
    const auto& bit = kTables.suitBit;
    const unsigned suits = bit[std::uint8_t(Suits[0])] & bit[std::uint8_t(Suits[1])] &
                           bit[std::uint8_t(Suits[2])] & bit[std::uint8_t(Suits[3])] &
                           bit[std::uint8_t(Suits[4])];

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

    // Positions 0..3 side by side, a byte each, and beside them positions 1..4, so that
    // each byte of their difference compares a rank with its right neighbour.
    const std::uint32_t low = unsigned(r0) | unsigned(r1) << 8 | unsigned(r2) << 16 | unsigned(r3) << 24;
    const std::uint32_t next = low >> 8 | unsigned(r4) << 24;
    Ranks = {static_cast<std::int8_t>(r0), static_cast<std::int8_t>(r1), static_cast<std::int8_t>(r2),
             static_cast<std::int8_t>(r3), static_cast<std::int8_t>(r4)};
    // Byte i: 0x80 less the step from position i to i + 1. The ranks rise and stay below
    // 16, so no byte borrows from the next; bit 7 stands exactly where the step is zero,
    // bit 6 exactly where it is not, and every byte reads 0x7f when each step is one.
    const std::uint32_t steps = low + 0x80808080u - next;
    // Byte i: the rank at position i plus 0x40 less a jack, so that its bit 6 stands for a
    // jack or better and its bit 7 stays clear (no byte carries). Flipping bit 6 of the steps
    // with it keeps both facts about each position in bits 6 and 7 of its byte.
    const std::uint32_t facts = (steps ^ (low + (0x40u - kJack) * 0x01010101u)) & 0xc0c0c0c0u;
    // Bits 6 and 7 of the four bytes gathered into bits 24..31 by one multiplication:
    // the shifts by 0, 6, 12 and 18 bring no two bits together.
    const std::uint32_t gathered = facts * 0x00041041u >> 24;
    const unsigned key = suits + unsigned(steps == 0x7f7f7f7fu) + (gathered << kPairsShift);
    return kTables.category[key];
}

// What a category pays for a bet (the bet itself was taken at the deal): the royal
// pays 1,000,000 flat, the others a multiple of the bet. Saturates at the 32-bit limit.
std::int32_t Payout(HandCategory category, std::int32_t bet);
// The multiplier of categories 1..8; 0 for category 0 and for the flat-paying royal.
int PayMultiplier(HandCategory category);
// The pay-table row name of categories 1..9; an empty string for 0.
const char* PayRowName(HandCategory category);

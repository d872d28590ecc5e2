#pragma once
#include <array>
#include <cstdint>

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
    void Derive();

    // Classifies the hand from Suits and Ranks. Sorts Ranks ascending in place and
    // changes nothing else. Takes no branch that depends on the cards.
    HandCategory EvaluateHand();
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

// What a category pays for a bet (the bet itself was taken at the deal): the royal
// pays 1,000,000 flat, the others a multiple of the bet. Saturates at the 32-bit limit.
std::int32_t Payout(HandCategory category, std::int32_t bet);
// The multiplier of categories 1..8; 0 for category 0 and for the flat-paying royal.
int PayMultiplier(HandCategory category);
// The pay-table row name of categories 1..9; an empty string for 0.
const char* PayRowName(HandCategory category);

// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "strategy/holdkind.h"

#include <algorithm>
#include <vector>

namespace strategy {

namespace {

// The made hands a player keeps whole, by category; 0 (nothing) is never "pat".
constexpr const char* kPatWords[10] = {"",      "high pair",  "two pair",    "3 of a kind",    "straight",
                                       "flush", "full house", "4 of a kind", "straight flush", "royal flush"};

std::string Counted(int n, const std::string& one, const std::string& many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Cards of distinct ranks that make nothing yet: the draws they start, else a count.
std::string DrawKind(const std::vector<int>& cards) {
    const int n = static_cast<int>(cards.size());
    const auto suitOf = [](int code) { return CardSuit(code); };
    const bool suited =
        std::all_of(cards.begin(), cards.end(), [&](int c) { return suitOf(c) == suitOf(cards[0]); });
    // Starting from the opposite ends lets the first card set both. There is at least one card, as
    // HoldKind handles an empty hold itself.
    int low = 14, high = 2;
    for (int code : cards) {
        low = std::min(low, CardRank(code));
        high = std::max(high, CardRank(code));
    }
    // The straights (lowest card 2 to 10, the ace high only) that contain every card.
    int straights = 0;
    // Counts the five-rank windows that cover the cards. 5 6 7 8 fits those starting at 4 and 5,
    // so it is open; J Q K A fits only the one starting at 10, so it is inside. A 2 3 4 spans 2 to
    // 14 and fits none.
    for (int lowest = 2; lowest <= 10; ++lowest)
        straights += (low >= lowest && high <= lowest + 4) ? 1 : 0;
    const std::string to = std::to_string(n) + " to a";
    // Tested before the straight flush, because suited cards from the ten up also fit a straight
    // and would otherwise get the lesser name.
    if (n >= 2 && suited && low >= 10)
        return to + " royal";
    if (n >= 2 && suited && straights > 0)
        return to + " straight flush";
    // Two suited cards too far apart for a straight, such as 2 and 9, get past this and are
    // counted as low cards.
    if (n >= 3 && suited)
        return to + " flush";
    if (n == 4 && straights > 0)
        return straights >= 2 ? "4 to an open straight" : "4 to an inside straight";
    if (n == 3 && straights > 0)
        return "3 to a straight";
    const int highCards =
        static_cast<int>(std::count_if(cards.begin(), cards.end(), [](int c) { return CardRank(c) >= 11; }));
    // What is left is named by count alone: an unsuited K 7 4 has one card of rank 11 or more,
    // giving "1 high + 2 low cards".
    if (highCards == n)
        return Counted(n, "high card", "high cards");
    if (highCards == 0)
        return Counted(n, "low card", "low cards");
    return std::to_string(highCards) + " high + " + Counted(n - highCards, "low card", "low cards");
}

} // namespace

std::string HoldKind(const Cards5& dealt, HoldMask held) {
    std::vector<int> cards;
    for (int i = 0; i < 5; ++i)
        if (held & (1u << i))
            cards.push_back(dealt[i]);
    const int n = static_cast<int>(cards.size());
    if (n == 0)
        return "draw five";
    if (n == 5) {
        // The category indexes kPatWords directly, so the order of that table must follow the
        // values of HandCategory. A hand classed as nothing goes on to the rank counts below.
        const HandCategory category = ClassifyGame(dealt);
        if (category != kNothing)
            return std::string("pat ") + kPatWords[category];
    }

    // Indexed by rank, 2 to 14; slots 0 and 1 stay empty.
    std::array<int, 15> ofRank{};
    for (int code : cards)
        ++ofRank[CardRank(code)];
    int quads = 0, trips = 0, pairs = 0, pairRank = 0, singles = 0;
    for (int rank = 2; rank <= 14; ++rank) {
        quads += ofRank[rank] == 4;
        trips += ofRank[rank] == 3;
        singles += ofRank[rank] == 1;
        if (ofRank[rank] == 2) {
            ++pairs;
            // Read only when there is exactly one pair, so a second pair overwriting it does no
            // harm.
            pairRank = rank;
        }
    }
    std::string made;
    // The largest group names the hold. Three of a kind with a pair doesn't get this far, since a
    // full house has already returned as pat.
    if (quads > 0)
        made = "4 of a kind";
    else if (trips > 0)
        made = "3 of a kind";
    else if (pairs == 2)
        made = "two pair";
    else if (pairs == 1)
        made = pairRank >= 11 ? "high pair" : "low pair";
    // Single cards beside a group are kickers: Q Q 7 3 has one pair of rank 12 and two singles,
    // giving "high pair + 2 kickers".
    if (!made.empty())
        return singles == 0
                   ? made
                   : made + " + " + (singles == 1 ? "kicker" : Counted(singles, "kicker", "kickers"));
    // No rank repeats from here on, and five cards stop here, so DrawKind gets one to four cards
    // of distinct ranks.
    if (n == 5)
        return "all five, nothing";
    return DrawKind(cards);
}

std::string HeldCardsText(const Cards5& dealt, HoldMask held) {
    std::string text;
    for (int i = 0; i < 5; ++i) {
        if (!(held & (1u << i)))
            continue;
        // Depends on the text so far rather than the position, so skipped cards leave no stray
        // spaces.
        if (!text.empty())
            text += ' ';
        text += CardSign(dealt[i]);
    }
    return text.empty() ? "—" : text;
}

} // namespace strategy

// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "strategy/strategy.h"
#include "strategy/tables.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <map>
#include <mutex>
#include <numeric>
#include <thread>

namespace strategy {

namespace {

Int128 Gcd(Int128 a, Int128 b) {
    if (a < 0)
        a = -a;
    // Hold values and their denominators fit 64 bits: a machine-word gcd is many times
    // faster than 128-bit division, and answering many hands in a row leans on it.
    if (a <= INT64_MAX && b > 0 && b <= INT64_MAX)
        return std::gcd(static_cast<std::uint64_t>(a), static_cast<std::uint64_t>(b));
    while (b != 0) {
        const Int128 t = a % b;
        a = b;
        b = t < 0 ? -t : t;
    }
    return a;
}

} // namespace

Fraction Fraction::Make(Int128 num, Int128 den) {
    const Int128 g = Gcd(num, den);
    if (g <= 1)
        return {num, den};
    return {num / g, den / g};
}

double Fraction::Value() const {
    // Split so that large numerators keep their precision.
    const Int128 whole = num / den;
    const Int128 rest = num % den;
    return static_cast<double>(whole) + static_cast<double>(rest) / static_cast<double>(den);
}

std::string ToString(Int128 value) {
    if (value >= INT64_MIN && value <= INT64_MAX)
        return std::to_string(static_cast<std::int64_t>(value));
    const bool negative = value < 0;
    std::string digits;
    while (value != 0) {
        const int d = static_cast<int>(value % 10);
        digits.push_back(static_cast<char>('0' + (d < 0 ? -d : d)));
        value /= 10;
    }
    if (negative)
        digits.push_back('-');
    std::reverse(digits.begin(), digits.end());
    return digits;
}

std::string Fraction::ToString() const {
    return strategy::ToString(num) + "/" + strategy::ToString(den);
}

HandCategory ClassifyGame(const Cards5& cards) {
    Hand hand;
    hand.Cards = cards;
    hand.Derive();
    return hand.EvaluateHand();
}

HandCategory ClassifyAceHighOrLow(const Cards5& cards) {
    const HandCategory category = ClassifyGame(cards);
    if (category != kNothing && category != kFlush)
        return category;
    // Ace-2-3-4-5 is the only run the ace-high rule misses.
    unsigned values = 0;
    for (auto code : cards)
        values |= 1u << CardValue(code);
    if (values != 0b111110u)
        return category;
    return category == kFlush ? kStraightFlush : kStraight;
}

PayTable QuintrelPayTable() {
    PayTable t;
    t.name = "quintrel";
    t.classify = ClassifyGame;
    t.perStake = {0, 1, 2, 3, 4, 5, 8, 25, 50, 0};
    t.flat[kRoyalFlush] = 1000000;
    t.defaultRule = DrawRule::Game;
    return t;
}

PayTable NineSixPayTable() {
    PayTable t;
    t.name = "9/6";
    t.classify = ClassifyAceHighOrLow;
    t.perStake = {0, 1, 2, 3, 4, 6, 9, 25, 50, 800};
    t.defaultRule = DrawRule::Deck;
    return t;
}

PayTable EightFivePayTable() {
    PayTable t = NineSixPayTable();
    t.name = "8/5";
    t.perStake[kFlush] = 5;
    t.perStake[kFullHouse] = 8;
    return t;
}

std::optional<PayTable> PayTableNamed(std::string_view name) {
    for (PayTable t : {QuintrelPayTable(), NineSixPayTable(), EightFivePayTable()})
        if (t.name == name)
            return t;
    return std::nullopt;
}

bool TieBefore(HoldMask a, HoldMask b) {
    const int heldA = kBits[a & 31u];
    const int heldB = kBits[b & 31u];
    if (heldA != heldB)
        return heldA > heldB;
    const unsigned differ = unsigned{a} ^ unsigned { b };
    if (differ == 0)
        return false;
    const unsigned first = differ & (~differ + 1);
    return (a & first) != 0;
}

bool ShowsBefore(const HoldValue& a, const HoldValue& b) {
    // Exact comparison, cross-multiplied: numerators stay below 2^50 and denominators
    // below 2^40, far inside 128 bits.
    const Int128 left = a.amount.num * b.amount.den;
    const Int128 right = b.amount.num * a.amount.den;
    if (left != right)
        return left > right;
    return TieBefore(a.held, b.held);
}

// ---- The card-set tables ---------------------------------------------------------

namespace {

// Runs work(card) for every card 51 down to 0 on all cores, the largest first.
template <class Work> void ForEachHighCard(Work&& work) {
    std::atomic<int> next{51};
    auto run = [&] {
        for (int card = next--; card >= 0; card = next--)
            work(card);
    };
    const unsigned helpers = std::max(1u, std::thread::hardware_concurrency()) - 1;
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < helpers; ++i)
        pool.emplace_back(run);
    run();
    for (auto& t : pool)
        t.join();
}

} // namespace

CategoryTables::CategoryTables(Classifier classify)
    : m_category(kSetsOfSize[5]), m_count4(kSetsOfSize[4] * 10), m_small(kPaySetOffset[4] * 10) {
    const auto& C = kBinom.c;
    // Every hand is classified once. In colex order the hands whose highest card is e
    // fill the range from C(e, 5) on, so the cores share the work by highest card.
    // A four-card set is counted once for each hand that contains it: here for the
    // hands whose highest card it shares (the sets whose highest card is e belong to
    // e's turn alone)...
    ForEachHighCard([&](int e) {
        std::int64_t index = C[e][5];
        for (int d = 3; d < e; ++d)
            for (int c = 2; c < d; ++c)
                for (int b = 1; b < c; ++b)
                    for (int a = 0; a < b; ++a) {
                        const HandCategory cat =
                            classify({std::uint8_t(a + 1), std::uint8_t(b + 1), std::uint8_t(c + 1),
                                      std::uint8_t(d + 1), std::uint8_t(e + 1)});
                        m_category[index++] = static_cast<std::uint8_t>(cat);
                        // The four-card sets of this hand that keep e, all owned by e.
                        const std::int64_t top = C[e][4];
                        ++m_count4[(C[b][1] + C[c][2] + C[d][3] + top) * 10 + cat];
                        ++m_count4[(C[a][1] + C[c][2] + C[d][3] + top) * 10 + cat];
                        ++m_count4[(C[a][1] + C[b][2] + C[d][3] + top) * 10 + cat];
                        ++m_count4[(C[a][1] + C[b][2] + C[c][3] + top) * 10 + cat];
                    }
    });
    // ...and here by the hands that add a card above all of its own.
    ForEachHighCard([&](int d) {
        std::int64_t index = C[d][4];
        for (int c = 2; c < d; ++c)
            for (int b = 1; b < c; ++b)
                for (int a = 0; a < b; ++a, ++index)
                    for (int e = d + 1; e < 52; ++e)
                        ++m_count4[index * 10 + m_category[index + C[e][5]]];
    });
    // Smaller sets: every hand containing a k-set contains 5 - k sets of k + 1 cards
    // that extend it, so the k-set's count is their sum over 5 - k.
    auto countsOf = [&](int k, std::int64_t i, int cat) -> std::int64_t {
        return k == 4 ? m_count4[i * 10 + cat] : m_small[(kPaySetOffset[k] + i) * 10 + cat];
    };
    for (int k = 3; k >= 0; --k) {
        std::array<int, 5> set{};
        // Walk the k-sets in colex order with an odometer over ascending cards.
        for (int i = 0; i < k; ++i)
            set[i] = i;
        for (std::int64_t idx = 0; idx < kSetsOfSize[k]; ++idx) {
            std::array<std::int64_t, 10> sum{};
            for (int x = 0; x < 52; ++x) {
                // Insert x into the set, keeping it ascending, and rank the result.
                std::int64_t r = 0;
                int slot = 0;
                bool present = false;
                bool placed = false;
                for (int i = 0; i < k; ++i) {
                    if (set[i] == x) {
                        present = true;
                        break;
                    }
                    if (!placed && x < set[i]) {
                        r += C[x][slot + 1];
                        ++slot;
                        placed = true;
                    }
                    r += C[set[i]][slot + 1];
                    ++slot;
                }
                if (present)
                    continue;
                if (!placed)
                    r += C[x][slot + 1];
                for (int cat = 0; cat < 10; ++cat)
                    sum[cat] += countsOf(k + 1, r, cat);
            }
            for (int cat = 0; cat < 10; ++cat)
                m_small[(kPaySetOffset[k] + idx) * 10 + cat] = static_cast<std::uint32_t>(sum[cat] / (5 - k));
            // Next k-set in colex order.
            int i = 0;
            while (i < k && (i + 1 == k ? set[i] + 1 >= 52 : set[i] + 1 >= set[i + 1])) {
                set[i] = i;
                ++i;
            }
            if (i < k)
                ++set[i];
        }
    }
}

std::array<std::int64_t, 10> CategoryTables::Counts(int k, std::int64_t index) const {
    std::array<std::int64_t, 10> out{};
    for (int cat = 0; cat < 10; ++cat)
        out[cat] = k == 4 ? m_count4[index * 10 + cat] : m_small[(kPaySetOffset[k] + index) * 10 + cat];
    return out;
}

PaySums CategoryTables::PayTotals(const std::array<std::int64_t, 10>& pay) const {
    PaySums sums;
    sums.small.resize(kPaySetOffset[4]);
    for (std::int64_t i = 0; i < kPaySetOffset[4]; ++i) {
        std::int64_t sum = 0;
        for (int cat = 0; cat < 10; ++cat)
            sum += std::int64_t{m_small[i * 10 + cat]} * pay[cat];
        sums.small[i] = sum;
    }
    // A four-card set is in at most 48 hands.
    const bool narrow = *std::max_element(pay.begin(), pay.end()) * 48 <= INT32_MAX;
    if (narrow)
        sums.four32.resize(kSetsOfSize[4]);
    else
        sums.four64.resize(kSetsOfSize[4]);
    for (std::int64_t i = 0; i < kSetsOfSize[4]; ++i) {
        std::int64_t sum = 0;
        for (int cat = 0; cat < 10; ++cat)
            sum += std::int64_t{m_count4[i * 10 + cat]} * pay[cat];
        if (narrow)
            sums.four32[i] = static_cast<std::int32_t>(sum);
        else
            sums.four64[i] = sum;
    }
    return sums;
}

std::size_t CategoryTables::Bytes() const {
    return m_category.size() + m_count4.size() + m_small.size() * sizeof(std::uint32_t);
}

std::shared_ptr<const CategoryTables> TablesFor(Classifier classify) {
    // Built once per classifier and kept: a new bet or draw rule reuses them.
    static std::mutex mutex;
    static std::map<Classifier, std::shared_ptr<const CategoryTables>> cache;
    std::lock_guard lock(mutex);
    auto& slot = cache[classify];
    if (!slot)
        slot = std::make_shared<const CategoryTables>(classify);
    return slot;
}

SortedDeal::SortedDeal(const Cards5& dealt) {
    for (int i = 0; i < 5; ++i) {
        card[i] = dealt[i] - 1;
        position[i] = i;
    }
    // Insertion sort of five, carrying the positions along.
    for (int i = 1; i < 5; ++i)
        for (int j = i; j > 0 && card[j - 1] > card[j]; --j) {
            std::swap(card[j - 1], card[j]);
            std::swap(position[j - 1], position[j]);
        }
}

std::array<std::int64_t, 32> SortedDeal::Index() const {
    std::array<std::int64_t, 32> index{};
    // A mask's rank adds C(card, slot + 1) for its cards in ascending order; the slot of
    // card j is the number of lower cards in the mask.
    for (int m = 1; m < 32; ++m) {
        const int top = kTopBit[m];
        const int below = m & ~(1 << top);
        index[m] = index[below] + kBinom.c[card[top]][kBits[below] + 1];
    }
    return index;
}

// ---- The analyzer ----------------------------------------------------------------

namespace {

// For every hold (position mask) and each larger hold that also keeps some of its
// discards: the game's weight, scaled to the common denominator 48^5.
struct GameTerm {
    std::uint8_t hold, keep;
    std::int64_t weight;
};
struct GameTerms {
    std::array<GameTerm, 243> terms{};
    constexpr GameTerms() {
        int n = 0;
        for (unsigned hold = 0; hold < 32; ++hold) {
            const unsigned discards = ~hold & 31u;
            const int k = std::popcount(discards);
            for (unsigned a = discards;; a = (a - 1) & discards) {
                // Rank of each kept old card among the discards, left to right.
                unsigned local = 0;
                int rank = 0;
                for (int p = 0; p < 5; ++p)
                    if (discards & (1u << p)) {
                        if (a & (1u << p))
                            local |= 1u << rank;
                        ++rank;
                    }
                terms[n++] = {std::uint8_t(hold), std::uint8_t(hold | a),
                              GameWeight(k, local) * kPow48[5 - k]};
                if (a == 0)
                    break;
            }
        }
    }
};
constexpr GameTerms kGameTerms;

std::int64_t DeckCommonDenominator() {
    std::int64_t l = 1;
    for (int k = 0; k <= 5; ++k)
        l = std::lcm(l, kBinom.c[47][k]);
    return l;
}

// Per-position-mask scale from each hold's own denominator to the common one.
std::array<std::int64_t, 32> DeckScale() {
    std::array<std::int64_t, 32> s{};
    const std::int64_t l = DeckCommonDenominator();
    for (int m = 0; m < 32; ++m)
        s[m] = l / kBinom.c[47][5 - kBits[m]];
    return s;
}

} // namespace

Analyzer::Analyzer(const PayTable& table, std::int64_t stake, DrawRule rule)
    : m_table(table), m_stake(stake), m_rule(rule),
      m_commonDen(rule == DrawRule::Game ? kPow48[5] : DeckCommonDenominator()),
      m_counts(TablesFor(table.classify)) {
    std::array<std::int64_t, 10> pay{};
    for (int cat = 0; cat < 10; ++cat)
        pay[cat] = table.Pay(cat, stake);
    m_pays = std::make_shared<const PaySums>(m_counts->PayTotals(pay));
    m_pay = pay;
}

std::array<std::int64_t, 32> Analyzer::RawValues(const Cards5& dealt) const {
    const SortedDeal deal(dealt);
    const auto index = deal.Index();
    // Totals over the hands containing each subset, by position mask.
    std::array<std::int64_t, 32> t{};
    std::array<std::uint8_t, 32> posMask{};
    for (int m = 1; m < 32; ++m) {
        const int low = std::countr_zero(unsigned(m));
        posMask[m] = static_cast<std::uint8_t>(posMask[m & (m - 1)] | (1u << deal.position[low]));
    }
    for (int m = 0; m < 15; ++m)
        t[posMask[m]] = m_pays->small[kPaySetOffset[kBits[m]] + index[m]];
    for (int m = 15; m < 31; ++m)
        t[posMask[m]] = m_pays->At(kBits[m], index[m]);
    // The dealt hand itself: classified afresh rather than looked up in a large table.
    t[31] = m_pay[m_table.classify(dealt)];
    ExcludeDiscards(t);

    std::array<std::int64_t, 32> value{};
    if (m_rule == DrawRule::Deck) {
        static const std::array<std::int64_t, 32> scale = DeckScale();
        for (int m = 0; m < 32; ++m)
            value[m] = t[m] * scale[m];
        return value;
    }
    for (const GameTerm& term : kGameTerms.terms)
        value[term.hold] += term.weight * t[term.keep];
    return value;
}

namespace {

std::array<HoldValue, 32> HoldsOf(const std::array<std::int64_t, 32>& raw, std::int64_t den,
                                  std::int64_t stake) {
    std::array<HoldValue, 32> holds{};
    for (int m = 0; m < 32; ++m) {
        holds[m].held = static_cast<HoldMask>(m);
        holds[m].amount = Fraction::Make(raw[m], den);
        holds[m].perStake = Fraction::Make(raw[m], Int128{den} * stake);
    }
    return holds;
}

} // namespace

std::vector<HoldValue> Analyzer::RankedHolds(const Cards5& dealt) const {
    const auto holds = HoldsOf(RawValues(dealt), m_commonDen, m_stake);
    std::vector<HoldValue> ranked(holds.begin(), holds.end());
    std::sort(ranked.begin(), ranked.end(), ShowsBefore);
    return ranked;
}

HoldMask Analyzer::BestHold(const Cards5& dealt) const {
    const auto raw = RawValues(dealt);
    // Same denominators: compare numerators, then the display order of ties.
    HoldMask best = 0;
    for (int m = 1; m < 32; ++m) {
        if (raw[m] > raw[best]) {
            best = static_cast<HoldMask>(m);
        } else if (raw[m] == raw[best] && TieBefore(static_cast<HoldMask>(m), best)) {
            best = static_cast<HoldMask>(m);
        }
    }
    return best;
}

std::array<Fraction, 10> Analyzer::CategoryOdds(const Cards5& dealt, HoldMask held) const {
    const SortedDeal deal(dealt);
    const auto index = deal.Index();
    // Category counts of the hands containing each subset, by position mask.
    std::array<std::array<std::int64_t, 10>, 32> t{};
    std::array<std::uint8_t, 32> posMask{};
    for (int m = 1; m < 32; ++m) {
        const int low = std::countr_zero(unsigned(m));
        posMask[m] = static_cast<std::uint8_t>(posMask[m & (m - 1)] | (1u << deal.position[low]));
    }
    for (int m = 0; m < 31; ++m)
        t[posMask[m]] = m_counts->Counts(std::popcount(unsigned(m)), index[m]);
    t[31] = {};
    t[31][m_counts->Category(index[31])] = 1;
    for (int bit = 1; bit < 32; bit <<= 1)
        for (int m = 0; m < 32; ++m)
            if (!(m & bit))
                for (int cat = 0; cat < 10; ++cat)
                    t[m][cat] -= t[m | bit][cat];

    const int k = 5 - std::popcount(unsigned{held});
    std::array<std::int64_t, 10> num{};
    std::int64_t den = 0;
    if (m_rule == DrawRule::Deck) {
        num = t[held];
        den = kBinom.c[47][k];
    } else {
        for (const GameTerm& term : kGameTerms.terms)
            if (term.hold == held)
                for (int cat = 0; cat < 10; ++cat)
                    num[cat] += term.weight / kPow48[5 - k] * t[term.keep][cat];
        den = kPow48[k];
    }
    std::array<Fraction, 10> odds{};
    for (int cat = 0; cat < 10; ++cat)
        odds[cat] = Fraction::Make(num[cat], den);
    return odds;
}

std::size_t Analyzer::TableBytes() const {
    return m_counts->Bytes() + m_pays->Bytes();
}

} // namespace strategy

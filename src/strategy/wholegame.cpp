// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The whole-game figures: the exact return of perfect play over every deal, and the
// long-run return simulated hand after hand as the game deals.
#include "strategy/strategy.h"
#include "strategy/tables.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace strategy {

int ThreadCount(int threads) {
    if (threads > 0)
        return threads;
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

struct GameWork {
    static const CategoryTables& Counts(const Analyzer& a) { return *a.m_counts; }
    static const PaySums& Pays(const Analyzer& a) { return *a.m_pays; }
    static const std::array<std::int64_t, 10>& Pay(const Analyzer& a) { return a.m_pay; }
};

namespace {

using Clock = std::chrono::steady_clock;

// One representative per class: the deal whose per-suit sets of values, read as
// 13-bit numbers, do not increase from suit 0 to suit 3.
std::vector<DealClass> MakeDealClasses() {
    std::vector<DealClass> classes;
    classes.reserve(134459);
    const int factorial[5] = {1, 1, 2, 6, 24};
    // The four suits' value sets side by side, 16 bits each, suit 0 highest.
    std::array<std::uint64_t, 52> bit{};
    for (int x = 0; x < 52; ++x)
        bit[x] = std::uint64_t{1} << ((3 - x / 13) * 16 + x % 13);
    for (int e = 4; e < 52; ++e)
        for (int d = 3; d < e; ++d)
            for (int c = 2; c < d; ++c) {
                const std::uint64_t cde = bit[c] | bit[d] | bit[e];
                for (int b = 1; b < c; ++b)
                    for (int a = 0; a < b; ++a) {
                        const std::uint64_t all = cde | bit[a] | bit[b];
                        const unsigned m[4] = {unsigned(all >> 48), unsigned(all >> 32) & 0xffff,
                                               unsigned(all >> 16) & 0xffff, unsigned(all) & 0xffff};
                        if (m[0] < m[1] || m[1] < m[2] || m[2] < m[3])
                            continue;
                        int deals = 24;
                        for (int s = 0; s < 4;) {
                            int run = 1;
                            while (s + run < 4 && m[s + run] == m[s])
                                ++run;
                            deals /= factorial[run];
                            s += run;
                        }
                        classes.push_back({{std::uint8_t(a), std::uint8_t(b), std::uint8_t(c),
                                            std::uint8_t(d), std::uint8_t(e)},
                                           std::uint8_t(deals)});
                    }
            }
    return classes;
}

using Counts10 = std::array<std::int64_t, 10>;

// Where the sets of the deal (by sorted-card mask) stand in the analyzer's tables.
struct DealTotals {
    const CategoryTables& counts;
    std::array<std::int64_t, 32> index{};
    std::array<std::int64_t, 32> pay{}; // 47-card draw totals of each hold

    DealTotals(const Analyzer& analyzer, const SortedDeal& deal)
        : counts(GameWork::Counts(analyzer)), index(deal.Index()) {
        const PaySums& pays = GameWork::Pays(analyzer);
        for (int m = 0; m < 31; ++m)
            pay[m] = pays.At(kBits[m], index[m]);
        pay[31] = GameWork::Pay(analyzer)[counts.Category(index[31])];
        ExcludeDiscards(pay);
    }

    // sum of coef[B] times the category counts of the hands containing hold + B, for
    // B over the subsets of the discards (as local masks).
    Counts10 Weighted(unsigned hold, const std::int64_t* coef) const {
        const unsigned discards = ~hold & 31u;
        Counts10 out{};
        for (unsigned b = 0; b < (1u << kBits[discards]); ++b) {
            if (coef[b] == 0)
                continue;
            const unsigned set = hold | Expand(b, discards);
            Counts10 c{};
            if (set == 31)
                c[counts.Category(index[31])] = 1;
            else
                c = counts.Counts(kBits[set], index[set]);
            for (int cat = 0; cat < 10; ++cat)
                out[cat] += coef[b] * c[cat];
        }
        return out;
    }

    // Expands a local subset of the discards (bit l = l-th discard by ascending card)
    // into a sorted-card mask.
    static unsigned Expand(unsigned local, unsigned discards) {
        unsigned out = 0;
        for (int j = 0, l = 0; j < 5; ++j)
            if (discards & (1u << j)) {
                if (local & (1u << l))
                    out |= 1u << j;
                ++l;
            }
        return out;
    }
};

// Turns weights over the kept old cards A into coefficients over the sets B counted
// by the tables: the 47-card total of hold + A is the alternating sum over B above A.
void InclusionExclusion(int k, const std::int64_t* weight, std::int64_t* coef) {
    const unsigned n = 1u << k;
    for (unsigned b = 0; b < n; ++b) {
        std::int64_t c = 0;
        for (unsigned a = b;; a = (a - 1) & b) {
            c += ((kBits[b] - kBits[a]) & 1 ? -1 : 1) * weight[a];
            if (a == 0)
                break;
        }
        coef[b] = c;
    }
}

// The game's rule over every order of a deal. A hold (as a set of cards) has one value
// per order of its discards on the table; the best hold of each of the 120 orders is
// picked among those.
struct OrderTables {
    // For k discards, the k! orders of the discarded cards (as ascending local indices
    // listed left to right), and for each order and each local subset A the weight.
    std::array<std::vector<std::int64_t>, 6> weight; // [order * 2^k + A]
    std::array<int, 6> orders{};
    // The weight of each subset A summed over all k! orders.
    std::array<std::array<std::int64_t, 32>, 6> weightSum{};
    // The largest and smallest weight of a subset of each size over all orders.
    std::array<std::array<std::int64_t, 6>, 6> maxWeight{}, minWeight{};
    std::array<int, 32> base{};                            // where each sorted-mask hold's values start
    std::array<std::array<std::uint8_t, 32>, 32> expand{}; // [hold][local A] -> mask
    // For each of the 120 placements of the sorted cards (place[j]: position of sorted
    // card j) and each sorted-mask hold: the order of its discards, and its position
    // mask (for the display order of ties).
    std::array<std::array<std::uint8_t, 32>, 120> order{};
    std::array<std::array<std::uint8_t, 32>, 120> posMask{};

    OrderTables() {
        for (int k = 0; k <= 5; ++k) {
            maxWeight[k].fill(0);
            minWeight[k].fill(INT64_MAX);
            std::vector<int> perm(k);
            for (int i = 0; i < k; ++i)
                perm[i] = i;
            do {
                for (unsigned a = 0; a < (1u << k); ++a) {
                    unsigned ranked = 0;
                    for (int r = 0; r < k; ++r)
                        if (a & (1u << perm[r]))
                            ranked |= 1u << r;
                    const std::int64_t w = GameWeight(k, ranked);
                    weight[k].push_back(w);
                    weightSum[k][a] += w;
                    maxWeight[k][kBits[a]] = std::max(maxWeight[k][kBits[a]], w);
                    minWeight[k][kBits[a]] = std::min(minWeight[k][kBits[a]], w);
                }
                ++orders[k];
            } while (std::next_permutation(perm.begin(), perm.end()));
        }
        int values = 0;
        for (unsigned h = 0; h < 32; ++h) {
            base[h] = values;
            values += orders[5 - kBits[h]];
            const unsigned discards = ~h & 31u;
            for (unsigned a = 0; a < (1u << kBits[discards]); ++a)
                expand[h][a] = static_cast<std::uint8_t>(h | DealTotals::Expand(a, discards));
        }
        std::array<int, 5> place{0, 1, 2, 3, 4};
        int p = 0;
        do {
            for (unsigned h = 0; h < 32; ++h) {
                unsigned pos = 0;
                for (int j = 0; j < 5; ++j)
                    if (h & (1u << j))
                        pos |= 1u << place[j];
                posMask[p][h] = static_cast<std::uint8_t>(pos);
                // The discards as local indices (ascending card), listed by position.
                std::vector<int> local;
                for (int q = 0; q < 5; ++q)
                    for (int j = 0, l = 0; j < 5; ++j) {
                        if (h & (1u << j))
                            continue;
                        if (place[j] == q)
                            local.push_back(l);
                        ++l;
                    }
                std::vector<int> perm(local.size());
                for (std::size_t x = 0; x < perm.size(); ++x)
                    perm[x] = static_cast<int>(x);
                int o = 0;
                while (perm != local) {
                    std::next_permutation(perm.begin(), perm.end());
                    ++o;
                }
                order[p][h] = static_cast<std::uint8_t>(o);
            }
            ++p;
        } while (std::next_permutation(place.begin(), place.end()));
    }
};

struct Accumulator {
    Int128 total = 0; // sum of best values over the common denominator, per deal
    std::array<Int128, 10> category{};
};

// The game's rule on one deal: each hold's 47-card totals by kept discards (t[h][a]),
// and the best hold of each of the 120 placements of the cards.
struct GamePlacements {
    std::array<std::array<std::int64_t, 32>, 32> t{};
    std::array<std::uint16_t, 120> bestSlot{};
    std::array<std::int64_t, 120> bestValue{};

    GamePlacements(const OrderTables& tables, const DealTotals& totals) {
        // Bounds of each hold's value over all orders of its discards (all terms are
        // non-negative), scaled to 48^5. A hold whose best order stays below the worst
        // order of another hold is never chosen and its orders are not worked out.
        std::array<std::int64_t, 32> upper{};
        std::int64_t floor = 0;
        for (unsigned h = 0; h < 32; ++h) {
            const int k = 5 - kBits[h];
            std::int64_t hi = 0, lo = 0;
            for (unsigned a = 0; a < (1u << k); ++a) {
                t[h][a] = totals.pay[tables.expand[h][a]];
                hi += tables.maxWeight[k][kBits[a]] * t[h][a];
                lo += tables.minWeight[k][kBits[a]] * t[h][a];
            }
            upper[h] = hi * kPow48[5 - k];
            floor = std::max(floor, lo * kPow48[5 - k]);
        }
        std::array<std::uint8_t, 32> survivors{};
        int count = 0;
        std::array<std::int64_t, 326> value{};
        for (unsigned h = 0; h < 32; ++h) {
            if (upper[h] < floor)
                continue;
            survivors[count++] = static_cast<std::uint8_t>(h);
            const int k = 5 - kBits[h];
            const int subsets = 1 << k;
            const std::int64_t* w = tables.weight[k].data();
            for (int order = 0; order < tables.orders[k]; ++order, w += subsets) {
                std::int64_t v = 0;
                for (int a = 0; a < subsets; ++a)
                    v += w[a] * t[h][a];
                value[tables.base[h] + order] = v * kPow48[5 - k];
            }
        }
        // The best hold of each placement; ties go to the one shown first.
        for (int p = 0; p < 120; ++p) {
            int best = -1;
            std::int64_t top = -1;
            HoldMask bestPos = 0;
            for (int i = 0; i < count; ++i) {
                const unsigned h = survivors[i];
                const int slot = tables.base[h] + tables.order[p][h];
                const HoldMask pos = tables.posMask[p][h];
                if (value[slot] > top || (value[slot] == top && TieBefore(pos, bestPos))) {
                    best = slot;
                    top = value[slot];
                    bestPos = pos;
                }
            }
            bestSlot[p] = static_cast<std::uint16_t>(best);
            bestValue[p] = top;
        }
    }
};

const OrderTables& TheOrderTables() {
    static const OrderTables tables;
    return tables;
}

void GameRuleClass(const Analyzer& analyzer, const OrderTables& tables, const DealClass& dc,
                   Accumulator& acc) {
    Cards5 codes{};
    for (int j = 0; j < 5; ++j)
        codes[j] = static_cast<std::uint8_t>(dc.card[j] + 1);
    const DealTotals totals(analyzer, SortedDeal(codes));
    GamePlacements placements(tables, totals);
    auto& bestSlot = placements.bestSlot;
    for (int p = 0; p < 120; ++p)
        acc.total += Int128{placements.bestValue[p]} * dc.deals;
    // Final categories of the chosen holds; a slot chosen by several placements once.
    std::sort(bestSlot.begin(), bestSlot.end());
    for (std::size_t i = 0; i < bestSlot.size();) {
        std::size_t j = i;
        while (j < bestSlot.size() && bestSlot[j] == bestSlot[i])
            ++j;
        const int slot = bestSlot[i];
        const unsigned h = static_cast<unsigned>(
            std::upper_bound(tables.base.begin(), tables.base.end(), slot) - tables.base.begin() - 1);
        const int k = 5 - kBits[h];
        std::array<std::int64_t, 32> coef{};
        InclusionExclusion(k, tables.weight[k].data() + (slot - tables.base[h]) * (1 << k), coef.data());
        const Counts10 c = totals.Weighted(h, coef.data());
        for (int cat = 0; cat < 10; ++cat)
            acc.category[cat] += Int128{c[cat]} * kPow48[5 - k] * dc.deals * static_cast<int>(j - i);
        i = j;
    }
}

void DeckRuleClass(const Analyzer& analyzer, const DealClass& dc, std::int64_t commonDen, Accumulator& acc) {
    Cards5 codes{};
    for (int j = 0; j < 5; ++j)
        codes[j] = static_cast<std::uint8_t>(dc.card[j] + 1);
    // Cards in ascending order, so positions and sorted masks agree.
    const DealTotals totals(analyzer, SortedDeal(codes));
    std::array<std::int64_t, 6> scale{}; // by cards held
    for (int held = 0; held <= 5; ++held)
        scale[held] = commonDen / kBinom.c[47][5 - held];
    HoldMask best = 0;
    std::int64_t bestValue = -1;
    for (int m = 0; m < 32; ++m) {
        const std::int64_t v = totals.pay[m] * scale[kBits[m]];
        if (v > bestValue || (v == bestValue && TieBefore(static_cast<HoldMask>(m), best))) {
            best = static_cast<HoldMask>(m);
            bestValue = v;
        }
    }
    const int k = 5 - kBits[best];
    acc.total += Int128{bestValue} * dc.deals;
    std::array<std::int64_t, 32> coef{};
    for (unsigned b = 0; b < (1u << k); ++b)
        coef[b] = (kBits[b] & 1) ? -1 : 1;
    const Counts10 c = totals.Weighted(best, coef.data());
    for (int cat = 0; cat < 10; ++cat)
        acc.category[cat] += Int128{c[cat]} * scale[5 - k] * dc.deals;
}

} // namespace

const std::vector<DealClass>& DealClasses() {
    static const std::vector<DealClass> classes = MakeDealClasses();
    return classes;
}

ClassValues ValuesOfClass(const Analyzer& analyzer, const DealClass& deal) {
    Cards5 codes{};
    for (int j = 0; j < 5; ++j)
        codes[j] = static_cast<std::uint8_t>(deal.card[j] + 1);
    const DealTotals totals(analyzer, SortedDeal(codes));
    ClassValues out;
    if (analyzer.Rule() == DrawRule::Deck) {
        const std::int64_t den = analyzer.CommonDenominator();
        for (int m = 0; m < 32; ++m) {
            out.hold[m] = totals.pay[m] * (den / kBinom.c[47][5 - kBits[m]]);
            out.perfect = std::max(out.perfect, out.hold[m]);
        }
        return out;
    }
    const OrderTables& tables = TheOrderTables();
    const GamePlacements placements(tables, totals);
    for (std::int64_t best : placements.bestValue)
        out.perfect += best;
    // A hold kept in all 120 placements meets each order of its k discards 120 / k! times.
    constexpr std::int64_t kFactorial[6] = {1, 1, 2, 6, 24, 120};
    for (unsigned h = 0; h < 32; ++h) {
        const int k = 5 - kBits[h];
        std::int64_t v = 0;
        for (unsigned a = 0; a < (1u << k); ++a)
            v += tables.weightSum[k][a] * placements.t[h][a];
        out.hold[h] = v * kPow48[5 - k] * (120 / kFactorial[k]);
    }
    return out;
}

ExactFigure ExactReturn(const Analyzer& analyzer, const Progress& progress, int threads) {
    const auto start = Clock::now();
    const int workers = ThreadCount(threads);
    const std::vector<DealClass>& classes = DealClasses();
    const bool game = analyzer.Rule() == DrawRule::Game;
    const OrderTables& orderTables = TheOrderTables();

    constexpr int kChunk = 512;
    const int chunks = static_cast<int>((classes.size() + kChunk - 1) / kChunk);
    std::vector<Accumulator> acc(workers);
    std::atomic<std::int64_t> done{0};
    RunParallel(
        workers, chunks,
        [&](int t, int chunk) {
            const std::size_t end = std::min(classes.size(), std::size_t(chunk + 1) * kChunk);
            for (std::size_t i = std::size_t(chunk) * kChunk; i < end; ++i) {
                if (game)
                    GameRuleClass(analyzer, orderTables, classes[i], acc[t]);
                else
                    DeckRuleClass(analyzer, classes[i], analyzer.CommonDenominator(), acc[t]);
            }
            done += static_cast<std::int64_t>(end - std::size_t(chunk) * kChunk);
        },
        progress, done, static_cast<std::int64_t>(classes.size()));

    ExactFigure figure;
    figure.cancelled = progress.cancel && progress.cancel->load();
    Accumulator sum;
    for (const auto& a : acc) {
        sum.total += a.total;
        for (int cat = 0; cat < 10; ++cat)
            sum.category[cat] += a.category[cat];
    }
    figure.deals = kSetsOfSize[5] * (game ? 120 : 1);
    const Int128 den = Int128{figure.deals} * analyzer.CommonDenominator();
    figure.returnPerStake = Fraction::Make(sum.total, den * analyzer.Stake());
    for (int cat = 0; cat < 10; ++cat)
        figure.categories[cat] = Fraction::Make(sum.category[cat], den);
    figure.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return figure;
}

// ---- The simulator ---------------------------------------------------------------

namespace {

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

} // namespace

Rng::Rng(std::uint64_t seed) {
    for (auto& word : m_s)
        word = SplitMix(seed);
}

std::uint64_t Rng::Next() {
    const std::uint64_t result = std::rotl(m_s[1] * 5, 7) * 9;
    const std::uint64_t t = m_s[1] << 17;
    m_s[2] ^= m_s[0];
    m_s[3] ^= m_s[1];
    m_s[1] ^= m_s[2];
    m_s[0] ^= m_s[3];
    m_s[2] ^= t;
    m_s[3] = std::rotl(m_s[3], 45);
    return result;
}

int Rng::Card() {
    // Multiply-shift with rejection of the uneven low end: exactly uniform.
    for (;;) {
        const unsigned __int128 product = static_cast<unsigned __int128>(Next()) * 52u;
        const auto low = static_cast<std::uint64_t>(product);
        if (low >= (0ull - 52u) % 52u)
            return static_cast<int>(product >> 64);
    }
}

namespace {

constexpr int kChains = 16;
constexpr int kBatchesPerChain = 64;

struct ChainResult {
    std::int64_t pay = 0;
    std::array<std::int64_t, 10> categories{};
    std::vector<double> batchMeans;
};

HandCategory CategoryOf(const CategoryTables& counts, const Cards5& cards) {
    return counts.Category(SortedDeal(cards).Index()[31]);
}

void RunChain(const Analyzer& analyzer, std::int64_t hands, std::uint64_t seed, Dealing dealing,
              const Progress& progress, std::atomic<std::int64_t>& done, ChainResult& out) {
    Rng rng(seed);
    auto card = [&rng] { return rng.Card(); };
    const CategoryTables& counts = GameWork::Counts(analyzer);
    const auto& pay = GameWork::Pay(analyzer);
    Cards5 cards{}; // as before the game's first deal
    std::int64_t batchPay = 0, batchHands = 0;
    int batch = 0;
    auto batchEnd = [&](int b) { return hands * (b + 1) / kBatchesPerChain; };
    for (std::int64_t h = 0; h < hands; ++h) {
        if ((h & 1023) == 1023) {
            done += 1024;
            if (progress.cancel && progress.cancel->load())
                return;
        }
        if (dealing == Dealing::Game) {
            DrawLikeTheGame(cards, 0, card);
        } else {
            for (int i = 0; i < 5; ++i) {
                bool clash = true;
                while (clash) {
                    cards[i] = static_cast<std::uint8_t>(rng.Card() + 1);
                    clash = false;
                    for (int j = 0; j < i; ++j)
                        clash = clash || cards[j] == cards[i];
                }
            }
        }
        const HoldMask held = analyzer.BestHold(cards);
        if (analyzer.Rule() == DrawRule::Game) {
            DrawLikeTheGame(cards, held, card);
        } else {
            // From the 47 cards not dealt: no new card may repeat any of the five dealt.
            const Cards5 dealt = cards;
            for (int i = 0; i < 5; ++i) {
                if (held & (1u << i))
                    continue;
                bool clash = true;
                while (clash) {
                    cards[i] = static_cast<std::uint8_t>(rng.Card() + 1);
                    clash = false;
                    for (int j = 0; j < 5; ++j)
                        clash = clash || dealt[j] == cards[i] || (j < i && cards[j] == cards[i]);
                }
            }
        }
        const HandCategory category = CategoryOf(counts, cards);
        ++out.categories[category];
        out.pay += pay[category];
        batchPay += pay[category];
        ++batchHands;
        while (batch < kBatchesPerChain && h + 1 == batchEnd(batch)) {
            if (batchHands > 0)
                out.batchMeans.push_back(static_cast<double>(batchPay) / batchHands / analyzer.Stake());
            batchPay = 0;
            batchHands = 0;
            ++batch;
        }
    }
    done += hands & 1023;
}

} // namespace

SimulatedFigure SimulateReturn(const Analyzer& analyzer, std::int64_t hands, std::uint64_t seed,
                               Dealing dealing, const Progress& progress, int threads) {
    const auto start = Clock::now();
    std::vector<ChainResult> chains(kChains);
    std::atomic<std::int64_t> done{0};
    RunParallel(
        ThreadCount(threads), kChains,
        [&](int, int c) {
            std::uint64_t s = seed ^ (0x5851f42d4c957f2dull * std::uint64_t(c + 1));
            const std::int64_t n = hands / kChains + (c < hands % kChains ? 1 : 0);
            RunChain(analyzer, n, SplitMix(s), dealing, progress, done, chains[c]);
        },
        progress, done, hands);

    SimulatedFigure figure;
    figure.cancelled = progress.cancel && progress.cancel->load();
    std::int64_t pay = 0;
    std::vector<double> means;
    for (const auto& c : chains) {
        pay += c.pay;
        for (int cat = 0; cat < 10; ++cat)
            figure.categories[cat] += c.categories[cat];
        means.insert(means.end(), c.batchMeans.begin(), c.batchMeans.end());
    }
    for (auto n : figure.categories)
        figure.hands += n;
    if (figure.hands > 0)
        figure.meanReturn = static_cast<double>(pay) / static_cast<double>(figure.hands) / analyzer.Stake();
    if (means.size() > 1) {
        double mean = 0;
        for (double m : means)
            mean += m;
        mean /= static_cast<double>(means.size());
        double squares = 0;
        for (double m : means)
            squares += (m - mean) * (m - mean);
        const double b = static_cast<double>(means.size());
        figure.standardError = std::sqrt(squares / (b * (b - 1)));
    }
    figure.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return figure;
}

} // namespace strategy

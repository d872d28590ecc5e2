// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Inside the engine: the card-set tables and the weights of the game's draw.
#include "strategy/strategy.h"

#include <atomic>
#include <bit>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace strategy {

// Bits set in a five-bit mask, and the highest of them, as tables the inner loops index.
inline constexpr std::array<std::uint8_t, 32> kBits = [] {
    std::array<std::uint8_t, 32> b{};
    for (int m = 1; m < 32; ++m)
        b[m] = static_cast<std::uint8_t>(b[m >> 1] + (m & 1));
    return b;
}();
inline constexpr std::array<std::uint8_t, 32> kTopBit = [] {
    std::array<std::uint8_t, 32> t{};
    for (int m = 2; m < 32; ++m)
        t[m] = static_cast<std::uint8_t>(t[m >> 1] + 1);
    return t;
}();

// Binomial coefficients C(n, k) for n 0..52, k 0..5.
struct Binomials {
    std::int64_t c[53][6]{};
    constexpr Binomials() {
        for (int n = 0; n <= 52; ++n) {
            c[n][0] = 1;
            for (int k = 1; k <= 5; ++k)
                c[n][k] = n == 0 ? 0 : c[n - 1][k - 1] + c[n - 1][k];
        }
    }
};
inline constexpr Binomials kBinom;

// A set of k cards (0..51, ascending) is numbered by the colex rank
// sum C(card_i, i + 1), so every size has its own dense range 0..C(52, k) - 1.
inline constexpr std::int64_t kSetsOfSize[6] = {1, 52, 1326, 22100, 270725, 2598960};

class CategoryTables {
  public:
    explicit CategoryTables(Classifier classify);

    // Category of the five-card set with colex rank index.
    HandCategory Category(std::int64_t index) const { return m_category[index]; }
    // How many five-card hands of each category contain the k-card set (k 0..4).
    std::array<std::int64_t, 10> Counts(int k, std::int64_t index) const;
    // The total pay of all five-card hands containing each set of 0..4 cards.
    struct PaySums PayTotals(const std::array<std::int64_t, 10>& pay) const;
    std::size_t Bytes() const;

  private:
    std::vector<std::uint8_t> m_category; // per 5-set
    std::vector<std::uint8_t> m_count4;   // per 4-set, 10 categories
    std::vector<std::uint32_t> m_small;   // sets of 0..3 cards, 10 categories each
};

// Where the sets of size k start in the tables of sets of 0..3 cards.
inline constexpr std::int64_t kPaySetOffset[5] = {0, 1, 53, 1379, 23479};

// Pay totals of the hands containing each set of 0..4 cards. The four-card sets, the
// bulk, are kept in 32 bits whenever the pays allow: half the memory to walk.
struct PaySums {
    std::vector<std::int64_t> small;  // sets of 0..3 cards, size after size
    std::vector<std::int32_t> four32; // four-card sets, when every total fits
    std::vector<std::int64_t> four64; // otherwise

    std::int64_t At(int k, std::int64_t index) const {
        if (k < 4)
            return small[kPaySetOffset[k] + index];
        return four32.empty() ? four64[index] : four32[index];
    }
    std::size_t Bytes() const {
        return small.size() * sizeof(std::int64_t) + four32.size() * sizeof(std::int32_t) +
               four64.size() * sizeof(std::int64_t);
    }
};

std::shared_ptr<const CategoryTables> TablesFor(Classifier classify);

// The five cards of a deal sorted ascending (0..51), with where each stood.
struct SortedDeal {
    std::array<int, 5> card{};     // ascending
    std::array<int, 5> position{}; // table position 0..4 of card[j]
    explicit SortedDeal(const Cards5& dealt);
    // Colex rank of the cards picked by mask (bit j = card[j]) and their number.
    std::array<std::int64_t, 32> Index() const;
};

// Superset Moebius step: turns totals over the hands containing each set into totals
// over the hands containing the held set and none of the others (the 47-card draw).
template <class T> void ExcludeDiscards(std::array<T, 32>& f) {
    for (int bit = 1; bit < 32; bit <<= 1)
        for (int m = 0; m < 32; ++m)
            if (!(m & bit))
                f[m] -= f[m | bit];
}

// The game's draw in terms of the 47-card totals: for a hold H with k positions
// replaced, value(H) = sum over A within the discards of
// GameWeight(k, ranks of A among the discards in table order) * deck total(H + A),
// over 48^k equally likely draw sequences.
// localMask: bit i set when the old card of the i-th replaced position (left to right)
// is among the new cards. The weight counts the orders in which the drawn set can fill
// the k replaced positions: that old card blocks the draws of the positions before its
// own while it still stands, so it can land only at its own position or later.
constexpr std::int64_t GameWeight(int k, unsigned localMask) {
    const int m = std::popcount(localMask);
    std::int64_t w = 1;
    for (int f = 2; f <= k - m; ++f) // the cards that were not on the table: anywhere
        w *= f;
    int t = 0;
    for (int i = 0; i < k; ++i)
        if (localMask & (1u << i)) {
            ++t;
            w *= (k - i) - (m - t); // positions i..k-1 less those of later old cards
        }
    return w;
}

// Display order of holds of equal value (see ShowsBefore).
bool TieBefore(HoldMask a, HoldMask b);

inline constexpr std::int64_t kPow48[6] = {1, 48, 2304, 110592, 5308416, 254803968};

// A deal up to a permutation of the suits, with how many deals it stands for.
struct DealClass {
    std::array<std::uint8_t, 5> card; // 0..51 ascending
    std::uint8_t deals;               // 1..24
};
// One representative per class (134,459 of them), built once and kept.
const std::vector<DealClass>& DealClasses();

// How many orders of a deal's cards the whole-game figures count: under the game's
// rule a hold's value depends on where its discards lie, so every order of the five.
constexpr int OrdersCounted(DrawRule rule) {
    return rule == DrawRule::Game ? 120 : 1;
}

// The exact values of one class's representative, summed over the orders counted, in
// the analyzer's common denominator: the best hold of each order (perfect play), and
// each hold (by sorted-card mask: bit j keeps the j-th lowest card) kept in every order.
struct ClassValues {
    std::int64_t perfect = 0;
    std::array<std::int64_t, 32> hold{};
};
ClassValues ValuesOfClass(const Analyzer& analyzer, const DealClass& deal);

int ThreadCount(int threads); // threads 0: all cores

// Runs work(item) for items 0..count-1 on `threads` threads, each thread taking the
// next item in turn; the calling thread reports progress until all are done. Items
// are skipped once cancelled. done counts finished units of progress out of `units`.
template <class Work>
void RunParallel(int threads, int count, Work&& work, const Progress& progress,
                 std::atomic<std::int64_t>& done, std::int64_t units) {
    std::atomic<int> next{0};
    std::mutex mutex;
    std::condition_variable finished;
    int running = threads;
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&, t] {
            for (int item = next++; item < count; item = next++) {
                if (progress.cancel && progress.cancel->load())
                    break;
                work(t, item);
            }
            std::lock_guard lock(mutex);
            --running;
            finished.notify_all();
        });
    {
        std::unique_lock lock(mutex);
        while (!finished.wait_for(lock, std::chrono::milliseconds(100), [&] { return running == 0; }))
            if (progress.report)
                progress.report(units > 0 ? static_cast<double>(done.load()) / units : 0.0);
    }
    for (auto& thread : pool)
        thread.join();
    if (progress.report && !(progress.cancel && progress.cancel->load()))
        progress.report(1.0);
}

} // namespace strategy

// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Classifies every five-card hand, in two orders, and prints the cost per hand. The
// checksum adds the lowest and highest sorted rank to the category, so the sort counts too.
// The evaluator is inline, so here, as in the strategy engine's loops, the compiler may
// keep the hand in registers.
//
// Sorted: the hands in the order of their card codes, as nested loops list them. The
// ranks then arrive in long regular runs, so any branch on them predicts well.
// Shuffled: the same hands in a fixed pseudo-random order, and the five cards of each in
// a pseudo-random order too, as a deal hands them out. That is the order that counts.
//
// Each round times both orders one after the other; the best round of each is printed,
// as wall time and as this thread's CPU time (which leaves out the time other programs
// on a busy machine take the processor away), with the median wall time beside it.
#include "rules/cards.h"

#include "measure.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>
#include <utility>
#include <vector>

namespace {

using Cards = std::array<std::uint8_t, 5>;

std::vector<Cards> AllHands() {
    std::vector<Cards> hands;
    hands.reserve(2598960);
    for (int a = kFirstCard; a <= kLastCard; ++a)
        for (int b = a + 1; b <= kLastCard; ++b)
            for (int c = b + 1; c <= kLastCard; ++c)
                for (int d = c + 1; d <= kLastCard; ++d)
                    for (int e = d + 1; e <= kLastCard; ++e)
                        hands.push_back({std::uint8_t(a), std::uint8_t(b), std::uint8_t(c), std::uint8_t(d),
                                         std::uint8_t(e)});
    return hands;
}

// Fisher-Yates with a fixed seed, written out so the order is the same with every
// standard library.
template <typename T> void Shuffle(T* first, std::size_t count, std::mt19937_64& random) {
    for (std::size_t i = count; i > 1; --i)
        std::swap(first[i - 1], first[random() % i]);
}

struct Timing {
    std::vector<double> wallNs; // per hand, one entry per round
    double bestCpuNs = 1e30;
    long checksum = 0;
};

// Derives and evaluates every hand once, as the table does after each draw.
void Round(const std::vector<Cards>& hands, Timing& timing) {
    const double cpuStart = ThreadCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    long checksum = 0;
    Hand hand;
    for (const Cards& cards : hands) {
        hand.Cards = cards;
        hand.Derive();
        checksum += hand.EvaluateHand() + hand.Ranks[0] + hand.Ranks[4];
    }
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    const double cpu = ThreadCpuSeconds() - cpuStart;
    timing.wallNs.push_back(took.count() / double(hands.size()));
    timing.bestCpuNs = std::min(timing.bestCpuNs, cpu * 1e9 / double(hands.size()));
    timing.checksum = checksum;
}

void Print(const char* order, std::size_t hands, Timing& timing) {
    std::vector<double>& wall = timing.wallNs;
    std::sort(wall.begin(), wall.end());
    std::printf("%-8s %zu hands: best %5.2f ns per hand, median %5.2f, best CPU time %5.2f (checksum %ld)\n",
                order, hands, wall.front(), wall[wall.size() / 2], timing.bestCpuNs, timing.checksum);
}

} // namespace

int main() {
    // Both orders are built before any timing, so the rounds cover derivation and
    // evaluation only.
    const std::vector<Cards> sorted = AllHands();
    std::vector<Cards> shuffled = sorted;
    std::mt19937_64 random(20261216);
    Shuffle(shuffled.data(), shuffled.size(), random);
    for (Cards& cards : shuffled)
        Shuffle(cards.data(), cards.size(), random);

    constexpr int kRounds = 9;
    Timing sortedTiming, shuffledTiming;
    for (int round = 0; round < kRounds; ++round) {
        Round(sorted, sortedTiming);
        Round(shuffled, shuffledTiming);
    }
    std::printf("Every five-card hand derived and evaluated, %d rounds of each order:\n", kRounds);
    Print("sorted", sorted.size(), sortedTiming);
    Print("shuffled", shuffled.size(), shuffledTiming);
    // The same hands in another order must fall into the same categories.
    if (sortedTiming.checksum != shuffledTiming.checksum) {
        std::printf("checksums differ: the evaluator depends on the order of the cards\n");
        return 1;
    }
    return 0;
}

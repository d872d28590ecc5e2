// Classifies every five-card hand and prints the cost per hand.
#include "rules/cards.h"

#include <chrono>
#include <cstdio>
#include <vector>

int main() {
    // Build the hands first, so the timing covers the derivation and evaluation only.
    std::vector<std::array<std::uint8_t, 5>> hands;
    hands.reserve(2598960);
    for (int a = 1; a <= 52; ++a)
        for (int b = a + 1; b <= 52; ++b)
            for (int c = b + 1; c <= 52; ++c)
                for (int d = c + 1; d <= 52; ++d)
                    for (int e = d + 1; e <= 52; ++e)
                        hands.push_back({std::uint8_t(a), std::uint8_t(b), std::uint8_t(c), std::uint8_t(d),
                                         std::uint8_t(e)});
    double best = 1e30;
    long checksum = 0;
    for (int round = 0; round < 5; ++round) {
        const auto start = std::chrono::steady_clock::now();
        Hand hand;
        for (const auto& cards : hands) {
            hand.Cards = cards;
            hand.Derive();
            checksum += hand.EvaluateHand();
        }
        const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count() / hands.size());
    }
    std::printf("%zu hands, best of 5 rounds: %.2f ns per hand (checksum %ld)\n", hands.size(), best,
                checksum);
    return 0;
}

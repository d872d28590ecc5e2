// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hand histories made up for the tests and benchmarks: hands as play could give them
// (real deals, holds and draws, categories and pays), a minute apart.
#include "rules/cards.h"
#include "stats/handrecord.h"

#include <QDateTime>

#include <algorithm>
#include <cstdint>
#include <random>

// Each Next() shuffles a full deck, holds cards at random, scores the result with the game's
// evaluator and carries cash, loans and the hand count on to the next call. The seed fixes the
// sequence, so calls must come in order to give the same hands.
class MadeHistory {
  public:
    explicit MadeHistory(unsigned seed, std::int32_t cash = 100000) : m_random(seed), m_cash(cash) {}

    HandRecord Next() {
        HandRecord r;
        r.time = m_time.addSecs(60 * m_hands++);
        r.stake = 50 * (1 + static_cast<std::int32_t>(m_random() % 20));
        std::array<std::uint8_t, 52> deck{};
        for (int i = 0; i < 52; ++i)
            deck[i] = static_cast<std::uint8_t>(i + 1);
        std::shuffle(deck.begin(), deck.end(), m_random);
        // The five cards after the deal replace those not held, position 2 drawing deck[7], so no
        // card comes twice.
        for (int i = 0; i < 5; ++i) {
            r.dealt[i] = deck[i];
            r.held[i] = m_random() % 2;
            r.drawn[i] = r.held[i] ? deck[i] : deck[5 + i];
        }
        Hand hand;
        hand.Cards = r.drawn;
        hand.Derive();
        r.category = hand.EvaluateHand();
        r.win = Payout(r.category, r.stake);
        r.winAfterDouble = r.win;
        if (r.win > 0)
            r.doubleUp = HandRecord::DoubleUp::Declined;
        // The count already includes this hand, so the third, sixth and so on carry values.
        if (m_hands % 3 == 0) {
            r.bestValue = r.stake * 0.99;
            r.chosenValue = r.stake * 0.75;
        }
        // Cash ends at 1000 or more, which covers the highest stake, 50 * 20; the clamp matters
        // only for a low starting cash.
        m_cash = std::max(m_cash - r.stake, 0) + r.winAfterDouble;
        if (m_cash < 1000) {
            m_cash += 1000;
            r.loansTaken = 1;
            ++m_loans;
        }
        r.cash = m_cash;
        r.loans = m_loans;
        return r;
    }

  private:
    std::mt19937 m_random;
    std::int32_t m_cash;
    std::int32_t m_loans = 0;
    std::int64_t m_hands = 0;
    QDateTime m_time = QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC);
};

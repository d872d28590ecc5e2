// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The scripted generator, fed the cards the tests write hands with; core only.
#include "dealtext.h"
#include "rules/randomsource.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <random>

// Scripted values first (0..51), then a seeded generator.
class ScriptedRandom : public RandomSource {
  public:
    explicit ScriptedRandom(unsigned seed = 1) : m_engine(seed) {}
    std::deque<int> script;
    int Next() override {
        if (!script.empty()) {
            const int v = script.front();
            script.pop_front();
            return v;
        }
        return std::uniform_int_distribution<int>(0, 51)(m_engine);
    }
    // Queue the cards of a hand, as "AS KD ...".
    void Queue(const QString& cards) {
        for (const QString& c : cards.split(' ', Qt::SkipEmptyParts))
            script.push_back(Card(c) - 1);
    }

  private:
    std::mt19937 m_engine;
};

// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/mistakes.h"

#include "stats/handrecord.h"
#include "stats/historyreader.h"
#include "store/textfile.h"

#include <algorithm>
#include <cmath>

namespace practice {

namespace {

// Keeps the costliest hands seen, in the order of the history for equal costs.
class Collector {
  public:
    explicit Collector(std::size_t limit) : m_limit(limit) {}

    void Line(QByteArrayView line) {
        const std::size_t order = m_seen++;
        // The history's one reader leaves out every line play cannot make (repeated
        // cards, a stake the table does not take, an impossible date...).
        const auto record = ParseCsvLine(line);
        if (!record || !record->bestValue || !record->chosenValue)
            return;
        const double cost = *record->bestValue - *record->chosenValue;
        // Values are recorded to the cent: anything under a cent is a best hold.
        if (!std::isfinite(cost) || cost < 0.01)
            return;
        PastHand hand;
        hand.stake = record->stake;
        hand.cost = cost;
        hand.dealt = record->dealt;
        hand.played = strategy::MaskOfHolds(record->held);
        m_kept.push_back({hand, order});
        if (m_kept.size() >= 2 * m_limit + 64)
            Trim();
    }

    std::vector<PastHand> Result() {
        Trim();
        std::vector<PastHand> hands;
        hands.reserve(m_kept.size());
        for (const Kept& kept : m_kept)
            hands.push_back(kept.hand);
        return hands;
    }

  private:
    struct Kept {
        PastHand hand;
        std::size_t order;
    };
    static bool Worse(const Kept& a, const Kept& b) {
        return a.hand.cost != b.hand.cost ? a.hand.cost > b.hand.cost : a.order < b.order;
    }
    void Trim() {
        std::sort(m_kept.begin(), m_kept.end(), Worse);
        if (m_kept.size() > m_limit)
            m_kept.resize(m_limit);
    }

    std::size_t m_limit;
    std::size_t m_seen = 0;
    std::vector<Kept> m_kept;
};

} // namespace

std::vector<PastHand> CostliestHands(const QString& historyPath, std::size_t limit) {
    Collector collector(limit);
    // The reader the review and the statistics use: any line end, a torn last line and
    // over-long lines left out, a block at a time, a pipe refused without waiting.
    try {
        const HistoryReader reader(historyPath);
        reader.ForEachLine(0, [&](std::int64_t, QByteArrayView line) {
            collector.Line(line);
            return true;
        });
    } catch (const IoError&) {
        return {};
    }
    return collector.Result();
}

} // namespace practice

// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/mistakes.h"

#include "stats/handrecord.h"
#include "store/uniquefd.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace practice {

namespace {

// Keeps the costliest hands seen, in the order of the history for equal costs.
class Collector {
  public:
    explicit Collector(std::size_t limit) : m_limit(limit) {}

    void Line(QByteArrayView line) {
        const std::size_t order = m_seen++;
        const auto record = ParseCsvLine(line);
        if (!record || !record->bestValue || !record->chosenValue || record->stake <= 0)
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
        auto sorted = hand.dealt;
        std::sort(sorted.begin(), sorted.end());
        if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
            return;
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

// Feeds the whole lines of a piece of text; what follows the last line end is returned
// for the next piece. A line without its line end (torn by a crash) is never fed.
QByteArray FeedLines(Collector& collector, const QByteArray& text) {
    qsizetype start = 0;
    for (qsizetype end = text.indexOf('\n'); end >= 0; end = text.indexOf('\n', start)) {
        collector.Line(QByteArrayView(text).sliced(start, end - start + 1));
        start = end + 1;
    }
    return text.mid(start);
}

} // namespace

std::vector<PastHand> CostliestHandsIn(const QByteArray& history, std::size_t limit) {
    Collector collector(limit);
    FeedLines(collector, history);
    return collector.Result();
}

std::vector<PastHand> CostliestHands(const QString& historyPath, std::size_t limit) {
    Collector collector(limit);
    // Not blocking, so that a pipe in the history's place cannot hang the window.
    const UniqueFd fd(::open(QFile::encodeName(historyPath).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (!fd.Valid() || ::fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode))
        return {};
    // A line of the history is about 150 bytes; a longer one is damage and is dropped.
    constexpr qsizetype kLongestLine = 4096;
    QByteArray rest;
    char chunk[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd.Get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        rest.append(chunk, got);
        rest = FeedLines(collector, rest);
        if (rest.size() > kLongestLine)
            rest.clear();
    }
    return collector.Result();
}

} // namespace practice

// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The review of the player's hand history: every hand a row, sortable and filterable to
// the mistakes, however long the history. An index keeps, for each hand, where its line
// starts and the few recorded figures a sort or the filter needs; the rest of a hand is
// read from the file and parsed only when its row is shown, and the best hold is worked
// out only then. Qt Core only: the window's model is a thin adapter over it.
#include "stats/handrecord.h"
#include "stats/historyreader.h"
#include "strategy/advisor.h"
#include "strategy/strategy.h"

#include <QByteArrayView>
#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace review {

// What the index keeps of a hand.
struct Entry {
    std::int64_t offset = 0;     // where its line starts in the history
    std::int64_t time = 0;       // seconds since 1970, UTC
    std::int32_t stake = 0;      // dollars
    std::int32_t win = 0;        // what the pay table paid
    std::int32_t costCents = -1; // best value - chosen value as recorded, in cents; -1 unrecorded
    std::int32_t category = 0;
};

// The figures of a history line that reads as a hand, read without building the hand;
// no value for any other line (the title, a reset, a damaged line).
std::optional<Entry> IndexLine(std::int64_t offset, QByteArrayView line);

// An index of a history's hands, with the reader that reads their lines.
struct Index {
    std::shared_ptr<const HistoryReader> reader; // null when the history could not be opened
    std::vector<Entry> entries;                  // in the order of the file
    std::int64_t end = 0;                        // the bytes read
    QString error;                               // why the history could not be read
    bool cancelled = false;
};
// Indexes the hands of the history at path from the byte `from` (the start of a line)
// to its end as it stands. Safe on any thread; cancel, when set, stops it early.
Index Build(const QString& path, std::int64_t from, const std::atomic<bool>* cancel = nullptr);

enum class Column { Date, Bet, Dealt, Held, Best, Cost, Final, Win };
inline constexpr int kColumns = 8;
// The column's heading.
QString ColumnName(Column column);
// Whether the rows can be sorted by the column: only by what the index keeps.
bool Sortable(Column column);

// A cost over a cent is a mistake.
inline constexpr std::int32_t kMistakeCents = 1;

// The exact engine at a stake, from the game's shared analyser cache; none while it is
// being made (ask again shortly).
using Engine = std::function<std::shared_ptr<const strategy::Analyzer>(std::int32_t stake)>;

// The rows of the review over an index: filtered, sorted, parsed when shown.
class Review {
  public:
    explicit Review(Engine engine = {});
    const Engine& EngineOf() const { return m_engine; }

    // Takes a whole index in place of the one held.
    void Reset(Index index);
    // Adds the hands of an index built from End() on; the new rows go where the order
    // puts them. Returns the rows they took, in ascending order, as they stand once all
    // are in.
    std::vector<int> Append(Index index);
    // The row a hand indexed after the others would take, as Append puts it; no value
    // when the filter leaves it out.
    std::optional<int> Placing(const Entry& entry) const;
    std::int64_t End() const { return m_end; }
    const HistoryReader* Reader() const { return m_reader.get(); }
    std::size_t Hands() const { return m_entries.size(); }

    int Rows() const { return static_cast<int>(m_order.size()); }
    // The entry of a row.
    const Entry& EntryAt(int row) const { return m_entries[m_order[static_cast<std::size_t>(row)]]; }

    // Sorts by a column, ties in the order of play; false (and nothing changed) when the
    // column cannot be sorted.
    bool Sort(Column column, bool descending);
    Column SortColumn() const { return m_sortColumn; }
    bool Descending() const { return m_descending; }
    void SetMistakesOnly(bool only);
    bool MistakesOnly() const { return m_mistakesOnly; }

    // The hand of a row, read and parsed once shown; nullptr when its line no longer
    // reads as a hand.
    const HandRecord* Hand(int row);
    // What the row shows in a column. The best hold is worked out in WorkOnBest: until
    // then it shows as "…".
    QString Text(int row, Column column);
    // The best hold of the row's deal once worked out, else asked for.
    std::optional<strategy::HoldMask> BestHold(int row);
    // Works out the best holds asked for at one stake. False when nothing was asked for
    // or the engine is still being made for the stake waiting first.
    bool WorkOnBest();
    bool BestWaiting() const { return !m_pending.empty(); }

    // The 32 holds of the row's deal, best first, the hold played marked as chosen; no
    // value while the stake's engine is made, or for a damaged row.
    std::optional<std::vector<Advisor::Row>> Holds(int row);

    // Parsed rows kept at most.
    static constexpr std::size_t kRowsKept = 2048;

  private:
    struct Parsed {
        std::optional<HandRecord> hand;
        std::optional<strategy::HoldMask> best;
        bool asked = false;
        std::array<QString, kColumns> texts; // as first shown; the best hold's once known
    };
    QString MakeText(int row, Column column);
    Parsed& ParsedAt(std::uint32_t entry);
    bool Keeps(const Entry& entry) const;
    std::int64_t Key(const Entry& entry) const;
    bool Before(const Entry& x, std::uint32_t a, const Entry& y, std::uint32_t b) const;
    bool Before(std::uint32_t a, std::uint32_t b) const;
    void Arrange();

    Engine m_engine;
    std::shared_ptr<const HistoryReader> m_reader;
    std::vector<Entry> m_entries;
    std::vector<std::uint32_t> m_order; // the entries shown, in the order shown
    std::int64_t m_end = 0;
    Column m_sortColumn = Column::Date;
    bool m_descending = true;
    bool m_mistakesOnly = false;
    std::unordered_map<std::uint32_t, Parsed> m_parsed;
    std::deque<std::uint32_t> m_parsedOrder; // oldest first, for dropping
    std::vector<std::uint32_t> m_pending;    // entries whose best hold is asked for
};

} // namespace review

// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/review.h"

#include "rules/cards.h"
#include "store/textfile.h"
#include "strategy/holdkind.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace review {

namespace {

// Turns a hand history file into the rows of a table. Build scans the file into small entries,
// which Review stores in file order; m_order lists the entry numbers shown, so a row is a place in
// m_order. A change of sort or filter rebuilds m_order through Arrange, while Append slips new
// entries in one by one through Placing. A row's hand is parsed on demand into a bounded cache
// keyed by entry number, so it survives a re-sort. Best holds asked for while rows are shown wait
// in m_pending until WorkOnBest is called.
QString Dollars(std::int64_t amount) {
    return QLocale::c().toString(static_cast<qlonglong>(amount)) + " $";
}

QString Cents(std::int32_t cents) {
    return QString::fromStdString(DollarText(strategy::Fraction::Make(cents, 100)));
}

QString Cards(const HandCards& cards, strategy::HoldMask held) {
    return QString::fromStdString(strategy::HeldCardsText(cards, held));
}

} // namespace

std::optional<Entry> IndexLine(std::int64_t offset, QByteArrayView line) {
    // The same reading as every other reader of the history, so that the review lists
    // exactly the hands the statistics, the export and the drills count.
    HandRecord hand;
    std::int64_t seconds = 0;
    if (!ReadHandLine(line, hand, seconds))
        return std::nullopt;
    Entry entry;
    entry.offset = offset;
    entry.time = seconds;
    entry.stake = hand.stake;
    entry.win = hand.win;
    entry.category = hand.category;
    // The cost stops at 0 because -1 means unrecorded, and at 2e9 so that it fits in 32 bits.
    // Values of 1.25 and 1.20 give 5 cents.
    if (hand.bestValue && hand.chosenValue)
        entry.costCents = static_cast<std::int32_t>(
            std::lround(std::clamp((*hand.bestValue - *hand.chosenValue) * 100, 0.0, 2e9)));
    return entry;
}

Index Build(const QString& path, std::int64_t from, const std::atomic<bool>* cancel) {
    Index index;
    // Set before opening, so that a history that cannot be read leaves the position where it was.
    index.end = from;
    try {
        auto reader = std::make_shared<const HistoryReader>(path);
        // The divisor of 100 leaves some slack: 12,000,000 bytes reserve 120,000 entries for about
        // 100,000 hands. The max matters when the file is now shorter than from, as a negative
        // count would turn into a huge size.
        std::int64_t lines = 0;
        // A hand's line is about 120 bytes: room for them all at once.
        index.entries.reserve(
            static_cast<std::size_t>(std::max<std::int64_t>(0, reader->Size() - from) / 100));
        reader->ForEachLine(from, [&](std::int64_t offset, QByteArrayView line) {
            // The flag is looked at once in 4096 lines to keep the scan fast. A cancelled index
            // holds only the hands met so far.
            if (++lines % 4096 == 0 && cancel && cancel->load()) {
                index.cancelled = true;
                return false;
            }
            if (auto entry = IndexLine(offset, line))
                index.entries.push_back(*entry);
            return true;
        });
        index.end = std::max(from, reader->Size());
        // Moved last, since the size is read through it just above; after an IoError the index's
        // reader is therefore null.
        index.reader = std::move(reader);
    } catch (const IoError& error) {
        index.error = error.BoxText();
    }
    return index;
}

QString ColumnName(Column column) {
    // The names stand in the order of the Column enumerators, whose values index this array; a new
    // column needs its name at the same place and a larger kColumns.
    static const char* const kNames[kColumns] = {"Date",      "Bet",  "Hand dealt", "Hold played",
                                                 "Best hold", "Cost", "Final hand", "Win"};
    return QString::fromUtf8(kNames[static_cast<int>(column)]);
}

bool Sortable(Column column) {
    return column != Column::Dealt && column != Column::Held && column != Column::Best;
}

Review::Review(Engine engine) : m_engine(std::move(engine)) {}

// Cached hands and pending requests go by entry number, which means another hand once the entries
// are replaced, so all three containers are emptied together. The sort and the filter stay and are
// applied to the new entries.
void Review::Reset(Index index) {
    m_reader = std::move(index.reader);
    m_entries = std::move(index.entries);
    m_end = index.end;
    m_parsed.clear();
    m_parsedOrder.clear();
    m_pending.clear();
    Arrange();
}

std::vector<int> Review::Append(Index index) {
    std::vector<int> rows;
    // An index that failed to open has no reader; the one held stays, so that the older rows can
    // still be read.
    if (index.reader)
        m_reader = std::move(index.reader);
    m_end = std::max(m_end, index.end);
    for (const Entry& entry : index.entries) {
        // Asked before the entry is stored, because Placing takes the present size as the new
        // entry's number. An entry the filter leaves out is stored all the same and appears once
        // the filter is lifted.
        const std::optional<int> row = Placing(entry);
        m_entries.push_back(entry);
        if (!row)
            continue;
        // With the newest first, two new hands both go in at row 0: the second pushes the first to
        // row 1, and the rows returned are 0 and 1.
        m_order.insert(m_order.begin() + *row, static_cast<std::uint32_t>(m_entries.size() - 1));
        // The rows taken before move down by one.
        for (int& taken : rows)
            if (taken >= *row)
                ++taken;
        rows.push_back(*row);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool Review::Keeps(const Entry& entry) const {
    // An unrecorded cost of -1 is never over the limit, so the filter hides those hands too; 1
    // cent is hidden, 2 cents are shown.
    return !m_mistakesOnly || entry.costCents > kMistakeCents;
}

std::int64_t Review::Key(const Entry& entry) const {
    // Every key fits in 32 bits without a sign (times until 2106), so that Arrange can
    // sort a row's key and place in the file as one number.
    const auto shifted = [](std::int32_t value) { return std::int64_t{value} + 0x80000000LL; };
    switch (m_sortColumn) {
    case Column::Bet:
        return shifted(entry.stake);
    case Column::Cost:
        return shifted(entry.costCents);
    case Column::Final:
        return shifted(entry.category);
    case Column::Win:
        return shifted(entry.win);
    default:
        return std::clamp<std::int64_t>(entry.time, 0, 0xffffffffLL);
    }
}

// Takes the entries themselves beside their numbers, so that Placing can compare a hand not yet in
// m_entries. It must give the same order as Arrange, or the binary search in Placing would go
// wrong.
bool Review::Before(const Entry& x, std::uint32_t a, const Entry& y, std::uint32_t b) const {
    const std::int64_t kx = Key(x), ky = Key(y);
    // Ties in the order of play; descending turns the whole order round.
    return m_descending ? (kx != ky ? kx > ky : a > b) : (kx != ky ? kx < ky : a < b);
}

bool Review::Before(std::uint32_t a, std::uint32_t b) const {
    return Before(m_entries[a], a, m_entries[b], b);
}

std::optional<int> Review::Placing(const Entry& entry) const {
    if (!Keeps(entry))
        return std::nullopt;
    const auto at = static_cast<std::uint32_t>(m_entries.size());
    // The search value is ignored in the comparison, as its entry is not stored yet. Sorted by bet
    // descending, a new 5 $ hand among 10, 5 and 1 takes row 1, ahead of the older 5 $ hand.
    const auto place =
        std::upper_bound(m_order.begin(), m_order.end(), at,
                         [&](std::uint32_t, std::uint32_t b) { return Before(entry, at, m_entries[b], b); });
    return static_cast<int>(place - m_order.begin());
}

void Review::Arrange() {
    m_order.clear();
    m_order.reserve(m_entries.size());
    bool inOrder = true;
    std::int64_t last = -1;
    for (std::uint32_t i = 0; i < m_entries.size(); ++i) {
        if (!Keeps(m_entries[i]))
            continue;
        const std::int64_t key = Key(m_entries[i]);
        // Keys are never negative, so the first row always passes against -1. Equal keys pass as
        // well, since the entries are visited in the order of play.
        inOrder = inOrder && key >= last;
        last = key;
        m_order.push_back(i);
    }
    // A history is in the order of play already: a sort by date needs at most the turn.
    if (!inOrder) {
        // Each row's key and place in the file in one number, sorted as numbers.
        std::vector<std::uint64_t> keyed;
        keyed.reserve(m_order.size());
        // The key fills the upper half and the entry number the lower, so ties fall in the order
        // of play and no two numbers are equal. The cast back to 32 bits below cuts the key off
        // and leaves the entry number.
        for (const std::uint32_t i : m_order)
            keyed.push_back(static_cast<std::uint64_t>(Key(m_entries[i])) << 32 | i);
        std::sort(keyed.begin(), keyed.end());
        for (std::size_t at = 0; at < keyed.size(); ++at)
            m_order[at] = static_cast<std::uint32_t>(keyed[at]);
    }
    // Turning the whole list also turns the ties, which matches the a > b in Before.
    if (m_descending)
        std::reverse(m_order.begin(), m_order.end());
}

bool Review::Sort(Column column, bool descending) {
    if (!Sortable(column))
        return false;
    m_sortColumn = column;
    m_descending = descending;
    Arrange();
    return true;
}

void Review::SetMistakesOnly(bool only) {
    if (only == m_mistakesOnly)
        return;
    m_mistakesOnly = only;
    Arrange();
}

Review::Parsed& Review::ParsedAt(std::uint32_t entry) {
    if (const auto found = m_parsed.find(entry); found != m_parsed.end())
        return found->second;
    // Makes room before adding, so the cache never exceeds kRowsKept. The row parsed first goes
    // first, however recently it was shown; references to it end there, while those to other rows
    // stay valid.
    while (m_parsed.size() >= kRowsKept) {
        m_parsed.erase(m_parsedOrder.front());
        m_parsedOrder.pop_front();
    }
    Parsed parsed;
    if (m_reader) {
        try {
            // Returning false stops after the one line that starts at the entry's offset.
            m_reader->ForEachLine(m_entries[entry].offset, [&](std::int64_t, QByteArrayView line) {
                parsed.hand = ParseCsvLine(line);
                return false;
            });
        } catch (const IoError&) {
            // Unreadable now: the row shows as damaged.
        }
    }
    // A failed read is kept like a good one, so the file is not tried again at every paint; the
    // row stays damaged until it is dropped or Reset.
    m_parsedOrder.push_back(entry);
    return m_parsed.emplace(entry, std::move(parsed)).first->second;
}

const HandRecord* Review::Hand(int row) {
    if (row < 0 || row >= Rows())
        return nullptr;
    // The pointer returned lasts only until the row is dropped from the cache or Reset clears it.
    Parsed& parsed = ParsedAt(m_order[static_cast<std::size_t>(row)]);
    return parsed.hand ? &*parsed.hand : nullptr;
}

std::optional<strategy::HoldMask> Review::BestHold(int row) {
    if (row < 0 || row >= Rows())
        return std::nullopt;
    const std::uint32_t entry = m_order[static_cast<std::size_t>(row)];
    Parsed& parsed = ParsedAt(entry);
    if (parsed.best || !parsed.hand || parsed.hand->stake <= 0 || !m_engine)
        return parsed.best;
    // The flag queues a row once, however often it is painted while waiting.
    if (!parsed.asked) {
        parsed.asked = true;
        m_pending.push_back(entry);
    }
    return std::nullopt;
}

bool Review::WorkOnBest() {
    if (m_pending.empty())
        return false;
    const auto stakeOf = [this](std::uint32_t entry) { return m_entries[entry].stake; };
    const std::int32_t stake = stakeOf(m_pending.front());
    const std::shared_ptr<const strategy::Analyzer> engine = m_engine(stake);
    // The queue is left untouched, so a later call tries the same stake again.
    if (!engine)
        return false;
    std::vector<std::uint32_t> later;
    // One engine serves every request at its stake: with 5, 10 and 5 $ waiting, both 5 $ hands are
    // worked out and the 10 $ one is left for the next call.
    for (const std::uint32_t entry : m_pending) {
        const auto found = m_parsed.find(entry);
        if (found == m_parsed.end())
            continue; // dropped meanwhile: asked again when shown again
        Parsed& parsed = found->second;
        if (!parsed.hand || parsed.hand->stake != stake) {
            if (parsed.hand)
                later.push_back(entry);
            continue;
        }
        parsed.best = engine->BestHold(parsed.hand->dealt);
    }
    m_pending = std::move(later);
    return true;
}

std::optional<std::vector<Advisor::Row>> Review::Holds(int row) {
    const HandRecord* hand = Hand(row);
    if (!hand || hand->stake <= 0 || !m_engine)
        return std::nullopt;
    const std::shared_ptr<const strategy::Analyzer> engine = m_engine(hand->stake);
    if (!engine)
        return std::nullopt;
    return HoldRows(hand->dealt, engine->RankedHolds(hand->dealt), strategy::MaskOfHolds(hand->held));
}

// The row is not checked here, unlike in Hand and BestHold: it must lie within 0 and Rows() - 1.
QString Review::Text(int row, Column column) {
    // Made once a row: a view asks again at every paint.
    QString& kept = ParsedAt(m_order[static_cast<std::size_t>(row)]).texts[static_cast<std::size_t>(column)];
    if (kept.isNull()) {
        QString text = MakeText(row, column);
        // The best hold's placeholder is asked again until the hold is known.
        if (column != Column::Best || !text.startsWith(QChar(0x2026)))
            // Looked up again: making the text may have parsed the row.
            ParsedAt(m_order[static_cast<std::size_t>(row)]).texts[static_cast<std::size_t>(column)] = text;
        return text;
    }
    return kept;
}

QString Review::MakeText(int row, Column column) {
    const Entry& entry = EntryAt(row);
    switch (column) {
    case Column::Date:
        return QLocale::c().toString(QDateTime::fromSecsSinceEpoch(entry.time).toLocalTime(),
                                     "d MMM yyyy hh:mm:ss");
    case Column::Bet:
        return Dollars(entry.stake);
    case Column::Cost:
        return entry.costCents < 0 ? QStringLiteral("-") : Cents(entry.costCents);
    // The columns above need only the index; those below have the hand read from the file.
    default:
        break;
    }
    const HandRecord* hand = Hand(row);
    if (!hand)
        return column == Column::Dealt ? QStringLiteral("(damaged line)") : QString();
    switch (column) {
    case Column::Dealt:
        // 31 has all five low bits set, so every card is shown as held.
        return Cards(hand->dealt, 31);
    case Column::Held:
        return Cards(hand->dealt, strategy::MaskOfHolds(hand->held));
    case Column::Best: {
        const auto best = BestHold(row);
        if (best)
            return Cards(hand->dealt, *best);
        // The dash marks a hold that will not be worked out, for want of an engine or a stake; the
        // dots mark one still awaited.
        return m_engine && hand->stake > 0 ? QStringLiteral("…") : QStringLiteral("-");
    }
    case Column::Final:
        return CategoryName(hand->category) + ": " + Cards(hand->drawn, 31);
    case Column::Win: {
        QString text = Dollars(hand->win);
        if (hand->doubleUp == HandRecord::DoubleUp::Won)
            text += " (doubled: " + Dollars(hand->winAfterDouble) + ")";
        else if (hand->doubleUp == HandRecord::DoubleUp::Lost)
            text += " (double lost)";
        return text;
    }
    default:
        return QString();
    }
}

} // namespace review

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

constexpr int kFields = 15;

bool Int(QByteArrayView field, std::int32_t& out) {
    const char* end = field.data() + field.size();
    const auto [at, error] = std::from_chars(field.data(), end, out);
    return error == std::errc() && at == end && !field.isEmpty();
}

bool Value(QByteArrayView field, std::optional<double>& out) {
    if (field.isEmpty()) {
        out.reset();
        return true;
    }
    double value = 0;
    const char* end = field.data() + field.size();
    const auto [at, error] = std::from_chars(field.data(), end, value);
    if (error != std::errc() || at != end || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

// The code of the card whose two letters ("Ah", "Td") stand at `at`; 0 when they name none.
int Card(QByteArrayView field, qsizetype at) {
    return CardFromLetters(std::string_view(field.data() + at, 2));
}

// "Ah Kh 7s 2c Td": five cards, each named once.
bool FiveCards(QByteArrayView field, std::array<int, 5>& codes) {
    if (field.size() != 14)
        return false;
    for (int i = 0; i < 5; ++i) {
        if (i > 0 && field[3 * i - 1] != ' ')
            return false;
        codes[static_cast<std::size_t>(i)] = Card(field, 3 * i);
        if (codes[static_cast<std::size_t>(i)] == 0 ||
            std::count(codes.begin(), codes.begin() + i, codes[static_cast<std::size_t>(i)]) > 0)
            return false;
    }
    return true;
}

// The held cards, each one of the deal.
bool HeldOf(QByteArrayView field, const std::array<int, 5>& dealt) {
    if (field.isEmpty())
        return true;
    if (field.size() % 3 != 2 || field.size() > 14)
        return false;
    for (qsizetype at = 0; at < field.size(); at += 3) {
        if (at > 0 && field[at - 1] != ' ')
            return false;
        if (std::count(dealt.begin(), dealt.end(), Card(field, at)) == 0)
            return false;
    }
    return true;
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The history writes "2026-12-16T05:20:00Z"; anything else is read the slow way.
std::optional<std::int64_t> Seconds(QByteArrayView field) {
    static constexpr char kShape[] = "dddd-dd-ddTdd:dd:ddZ";
    bool plain = field.size() == 20;
    for (int i = 0; plain && i < 20; ++i)
        plain = kShape[i] == 'd' ? field[i] >= '0' && field[i] <= '9' : field[i] == kShape[i];
    if (plain) {
        const auto number = [&](int from, int length) {
            int value = 0;
            for (int i = from; i < from + length; ++i)
                value = value * 10 + (field[i] - '0');
            return value;
        };
        const int month = number(5, 2), day = number(8, 2), hour = number(11, 2), minute = number(14, 2),
                  second = number(17, 2);
        if (month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour < 24 && minute < 60 && second < 60)
            return DaysFromCivil(number(0, 4), static_cast<unsigned>(month), static_cast<unsigned>(day)) *
                       86400 +
                   hour * 3600 + minute * 60 + second;
    }
    const QDateTime time = QDateTime::fromString(QString::fromLatin1(field), Qt::ISODate);
    if (!time.isValid())
        return std::nullopt;
    return time.toSecsSinceEpoch();
}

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
    std::array<QByteArrayView, kFields> f;
    qsizetype start = 0;
    for (int i = 0; i < kFields; ++i) {
        const qsizetype comma = i + 1 < kFields ? line.indexOf(',', start) : line.size();
        if (comma < 0)
            return std::nullopt;
        f[static_cast<std::size_t>(i)] = line.sliced(start, comma - start);
        start = comma + 1;
    }
    if (line.indexOf(',', f[kFields - 1].data() - line.data()) >= 0)
        return std::nullopt;
    Entry entry;
    entry.offset = offset;
    std::int32_t number = 0;
    std::optional<double> best, chosen;
    std::array<int, 5> dealt{}, drawn{};
    const auto time = Seconds(f[0]);
    if (!time || !Int(f[1], entry.stake) || !FiveCards(f[2], dealt) || !HeldOf(f[3], dealt) ||
        !FiveCards(f[4], drawn) ||
        !(f[8].isEmpty() || f[8] == "declined" || f[8] == "won" || f[8] == "lost") ||
        !Int(f[5], entry.category) || entry.category < kNothing || entry.category > kRoyalFlush ||
        !Int(f[7], entry.win) || !Int(f[9], number) || !Value(f[10], best) || !Value(f[11], chosen) ||
        !Int(f[12], number) || !Int(f[13], number) || !Int(f[14], number))
        return std::nullopt;
    entry.time = *time;
    if (best && chosen)
        entry.costCents = static_cast<std::int32_t>(std::max(0LL, std::llround((*best - *chosen) * 100)));
    return entry;
}

Index Build(const QString& path, std::int64_t from, const std::atomic<bool>* cancel) {
    Index index;
    index.end = from;
    try {
        auto reader = std::make_shared<const HistoryReader>(path);
        std::int64_t lines = 0;
        // A hand's line is about 120 bytes: room for them all at once.
        index.entries.reserve(
            static_cast<std::size_t>(std::max<std::int64_t>(0, reader->Size() - from) / 100));
        reader->ForEachLine(from, [&](std::int64_t offset, QByteArrayView line) {
            if (++lines % 4096 == 0 && cancel && cancel->load()) {
                index.cancelled = true;
                return false;
            }
            if (auto entry = IndexLine(offset, line))
                index.entries.push_back(*entry);
            return true;
        });
        index.end = std::max(from, reader->Size());
        index.reader = std::move(reader);
    } catch (const IoError& error) {
        index.error = error.BoxText();
    }
    return index;
}

QString ColumnName(Column column) {
    static const char* const kNames[kColumns] = {"Date",      "Bet",  "Hand dealt", "Hold played",
                                                 "Best hold", "Cost", "Final hand", "Win"};
    return QString::fromUtf8(kNames[static_cast<int>(column)]);
}

bool Sortable(Column column) {
    return column != Column::Dealt && column != Column::Held && column != Column::Best;
}

Review::Review(Engine engine) : m_engine(std::move(engine)) {}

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
    if (index.reader)
        m_reader = std::move(index.reader);
    m_end = std::max(m_end, index.end);
    for (const Entry& entry : index.entries) {
        const std::optional<int> row = Placing(entry);
        m_entries.push_back(entry);
        if (!row)
            continue;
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
        inOrder = inOrder && key >= last;
        last = key;
        m_order.push_back(i);
    }
    // A history is in the order of play already: a sort by date needs at most the turn.
    if (!inOrder) {
        // Each row's key and place in the file in one number, sorted as numbers.
        std::vector<std::uint64_t> keyed;
        keyed.reserve(m_order.size());
        for (const std::uint32_t i : m_order)
            keyed.push_back(static_cast<std::uint64_t>(Key(m_entries[i])) << 32 | i);
        std::sort(keyed.begin(), keyed.end());
        for (std::size_t at = 0; at < keyed.size(); ++at)
            m_order[at] = static_cast<std::uint32_t>(keyed[at]);
    }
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
    while (m_parsed.size() >= kRowsKept) {
        m_parsed.erase(m_parsedOrder.front());
        m_parsedOrder.pop_front();
    }
    Parsed parsed;
    if (m_reader) {
        try {
            m_reader->ForEachLine(m_entries[entry].offset, [&](std::int64_t, QByteArrayView line) {
                parsed.hand = ParseCsvLine(line);
                return false;
            });
        } catch (const IoError&) {
            // Unreadable now: the row shows as damaged.
        }
    }
    m_parsedOrder.push_back(entry);
    return m_parsed.emplace(entry, std::move(parsed)).first->second;
}

const HandRecord* Review::Hand(int row) {
    if (row < 0 || row >= Rows())
        return nullptr;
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
    if (!engine)
        return false;
    std::vector<std::uint32_t> later;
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
    default:
        break;
    }
    const HandRecord* hand = Hand(row);
    if (!hand)
        return column == Column::Dealt ? QStringLiteral("(damaged line)") : QString();
    switch (column) {
    case Column::Dealt:
        return Cards(hand->dealt, 31);
    case Column::Held:
        return Cards(hand->dealt, strategy::MaskOfHolds(hand->held));
    case Column::Best: {
        const auto best = BestHold(row);
        if (best)
            return Cards(hand->dealt, *best);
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

// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stats/handrecord.h"

#include <QList>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace {

// Turns a hand's record into one comma-separated line and back, and writes and recognises the
// lines that mark a reset. CsvHeader, CsvLine and ReadHandLine share one column order, and the
// reader picks its fields by number, so a column has to be moved in all three. ReadHandLine cuts
// the line into views without copying and passes them to small strict parsers; ParseCsvLine wraps
// it and adds the QDateTime. Nothing is quoted, so no field may contain a comma.
constexpr int kColumns = 15;

// The double-up column's words, in the order of HandRecord::DoubleUp.
constexpr std::string_view kDoubleUpWords[] = {"", "declined", "won", "lost"};

// Two decimals are kept: 1.23456 is written as 1.23, so a value read back is the rounded one.
QByteArray Money(double dollars) {
    return QByteArray::number(dollars, 'f', 2);
}

// A decimal integer, digits with an optional "-", nothing around it.
bool ParseInt(QByteArrayView field, std::int32_t& out) {
    const char* end = field.data() + field.size();
    const auto [at, error] = std::from_chars(field.data(), end, out);
    // from_chars stops at the first character it cannot use, so "12x" yields 12 without an error;
    // only the comparison with the end refuses it. `out` may have been changed even then.
    return !field.isEmpty() && error == std::errc() && at == end;
}

// The code of the card whose two letters ("Ah", "Td") stand at `at`; 0 when they name none.
int CardAt(QByteArrayView field, qsizetype at) {
    // Reads two bytes without a bounds check; the callers test the field's length first.
    return CardFromLetters(std::string_view(field.data() + at, 2));
}

// "Ah Kh 7s 2c Td": five cards, each named once.
bool ParseCards(QByteArrayView field, HandCards& out) {
    if (field.size() != 14)
        return false;
    for (int i = 0; i < 5; ++i) {
        if (i > 0 && field[3 * i - 1] != ' ')
            return false;
        const int code = CardAt(field, 3 * i);
        // Only the i slots already filled are searched, since the rest of `out` may still hold old
        // values.
        if (code == 0 || std::count(out.begin(), out.begin() + i, code) > 0)
            return false;
        out[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(code);
    }
    return true;
}

// The held cards, named one by one; each one a card of the deal, named once.
bool ParseHeld(QByteArrayView field, const HandCards& dealt, HandHolds& out) {
    // Cleared first, because the flags also show below which cards have been named already.
    out = {};
    if (field.isEmpty())
        return true;
    // n cards take 3n - 1 characters, so 2, 5, 8, 11 and 14 are the possible lengths. This also
    // gives CardAt its two bytes at each step.
    if (field.size() % 3 != 2 || field.size() > 14)
        return false;
    for (qsizetype at = 0; at < field.size(); at += 3) {
        if (at > 0 && field[at - 1] != ' ')
            return false;
        const int code = CardAt(field, at);
        const auto found = std::find(dealt.begin(), dealt.end(), code);
        // The end test has to come before the index. A flag already set means the card was named
        // twice.
        if (code == 0 || found == dealt.end() || out[std::size_t(found - dealt.begin())])
            return false;
        out[std::size_t(found - dealt.begin())] = 1;
    }
    return true;
}

bool ParseValue(QByteArrayView field, std::optional<double>& out) {
    // An empty field is valid and means no value, which is kept apart from 0.
    if (field.isEmpty()) {
        out.reset();
        return true;
    }
    double value = 0;
    const char* end = field.data() + field.size();
    const auto [at, error] = std::from_chars(field.data(), end, value);
    // from_chars also reads "inf" and "nan", so the finite test is needed.
    if (error != std::errc() || at != end || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // The year is counted from March, which puts the leap day at its end; January and February
    // belong to the year before.
    y -= m <= 2;
    // Subtracting 399 makes the division round down for negative years too.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // Days before the month, with March as 0: April gives 155 / 5 = 31 and May 308 / 5 = 61.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days. For 1970-01-01 the era is 4 and doe 135080, so 584388 + 135080 -
    // 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month must be 1 to 12, as it indexes the table.
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// The time of a hand: the history writes "2026-12-16T05:20:00Z", read here without a
// QDateTime; any other ISO 8601 form (an offset, fractions) is read by Qt's reader.
std::optional<std::int64_t> ParseSeconds(QByteArrayView field) {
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
        const int year = number(0, 4), month = number(5, 2), day = number(8, 2), hour = number(11, 2),
                  minute = number(14, 2), second = number(17, 2);
        // Years 1 to 9999, as Qt's dates have them (there is no year 0).
        if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
            minute > 59 || second > 59)
            return std::nullopt;
        // The day count is 64-bit, so the product with 86400 does not overflow.
        return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
               hour * 3600 + minute * 60 + second;
    }
    const QDateTime time = QDateTime::fromString(QString::fromLatin1(field), Qt::ISODate);
    if (!time.isValid())
        return std::nullopt;
    return time.toSecsSinceEpoch();
}

} // namespace

QString CategoryName(HandCategory category) {
    return category == kNothing ? QStringLiteral("Nothing") : QString::fromLatin1(PayRowName(category));
}

QByteArray CsvHeader() {
    return "time,stake,dealt,held,drawn,category,hand,win,double_up,win_after_double_up,"
           "best_hold_value,chosen_hold_value,cash,loans,loans_taken";
}

QByteArray CsvLine(const HandRecord& r) {
    QStringList held;
    for (int i = 0; i < 5; ++i)
        if (r.held[i])
            held << CardText(r.dealt[i]);
    QByteArrayList fields{r.time.toUTC().toString(Qt::ISODate).toLatin1(),
                          QByteArray::number(r.stake),
                          CardsText(r.dealt).toLatin1(),
                          held.join(' ').toLatin1(),
                          CardsText(r.drawn).toLatin1(),
                          QByteArray::number(r.category),
                          CategoryName(r.category).toLatin1(),
                          QByteArray::number(r.win),
                          QByteArray(kDoubleUpWords[static_cast<int>(r.doubleUp)].data()),
                          QByteArray::number(r.winAfterDouble),
                          r.bestValue ? Money(*r.bestValue) : QByteArray(),
                          r.chosenValue ? Money(*r.chosenValue) : QByteArray(),
                          QByteArray::number(r.cash),
                          QByteArray::number(r.loans),
                          QByteArray::number(r.loansTaken)};
    return fields.join(',');
}

// Leaves r.time alone and gives the time in `seconds`. When it returns false, r may be partly
// filled and must not be used.
bool ReadHandLine(QByteArrayView line, HandRecord& r, std::int64_t& seconds) {
    // The order matters: in a "\r\n" ending the "\r" comes last only once the "\n" is gone.
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    std::array<QByteArrayView, kColumns> f;
    qsizetype start = 0;
    for (std::size_t i = 0; i < f.size(); ++i) {
        // The last field runs to the end of the line, so a missing comma is an error only before
        // it.
        const qsizetype comma = i + 1 < f.size() ? line.indexOf(',', start) : line.size();
        if (comma < 0)
            return false;
        f[i] = line.sliced(start, comma - start);
        start = comma + 1;
    }
    // A line with too many columns leaves its surplus, comma included, in the last field.
    if (f.back().contains(','))
        return false;
    int doubleUp = -1;
    const std::string_view word(f[8].data(), static_cast<std::size_t>(f[8].size()));
    for (int i = 0; i < 4; ++i)
        if (word == kDoubleUpWords[i])
            doubleUp = i;
    const auto time = ParseSeconds(f[0]);
    std::int32_t category = -1;
    // Evaluated left to right up to the first failure. The dealt cards must be parsed before the
    // held ones, which are looked up among them. The category's name in f[6] is not read; the
    // number in f[5] decides.
    const bool ok = time && ParseInt(f[1], r.stake) && r.stake >= kLowestStake && r.stake <= kHighestStake &&
                    ParseCards(f[2], r.dealt) && ParseHeld(f[3], r.dealt, r.held) &&
                    ParseCards(f[4], r.drawn) && ParseInt(f[5], category) && category >= kNothing &&
                    category <= kRoyalFlush && ParseInt(f[7], r.win) && doubleUp >= 0 &&
                    ParseInt(f[9], r.winAfterDouble) && ParseValue(f[10], r.bestValue) &&
                    ParseValue(f[11], r.chosenValue) && ParseInt(f[12], r.cash) && ParseInt(f[13], r.loans) &&
                    ParseInt(f[14], r.loansTaken);
    if (!ok)
        return false;
    r.category = category;
    r.doubleUp = static_cast<HandRecord::DoubleUp>(doubleUp);
    seconds = *time;
    return true;
}

std::optional<HandRecord> ParseCsvLine(QByteArrayView line) {
    HandRecord r;
    std::int64_t seconds = 0;
    if (!ReadHandLine(line, r, seconds))
        return std::nullopt;
    r.time = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    return r;
}

QByteArray ResetLine(const QDateTime& time, std::int32_t cash, std::int32_t loans) {
    return "reset," + time.toUTC().toString(Qt::ISODate).toLatin1() + ',' + QByteArray::number(cash) + ',' +
           QByteArray::number(loans);
}

bool IsResetLine(QByteArrayView line) {
    // A hand's line starts with its time, so this prefix tells the two kinds apart.
    return line.startsWith("reset,");
}

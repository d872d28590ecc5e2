// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stats/handrecord.h"

#include <QList>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int kColumns = 15;

// The double-up column's words, in the order of HandRecord::DoubleUp.
constexpr const char* kDoubleUpWords[] = {"", "declined", "won", "lost"};

QByteArray Money(double dollars) {
    return QByteArray::number(dollars, 'f', 2);
}

bool ParseInt(QByteArrayView field, std::int32_t& out) {
    bool ok = false;
    const int value = field.toByteArray().toInt(&ok);
    if (!ok)
        return false;
    out = value;
    return true;
}

bool ParseCards(QByteArrayView field, HandCards& out) {
    const QList<QByteArray> parts = field.toByteArray().split(' ');
    if (parts.size() != 5)
        return false;
    for (int i = 0; i < 5; ++i) {
        const int code = CardFromText(QString::fromLatin1(parts[i]));
        if (code == 0)
            return false;
        out[i] = static_cast<std::uint8_t>(code);
    }
    return true;
}

// The held cards, named; every one must stand in the deal.
bool ParseHeld(QByteArrayView field, const HandCards& dealt, HandHolds& out) {
    out = {};
    if (field.isEmpty())
        return true;
    for (const QByteArray& part : field.toByteArray().split(' ')) {
        const int code = CardFromText(QString::fromLatin1(part));
        bool found = false;
        for (int i = 0; i < 5; ++i) {
            if (code != 0 && dealt[i] == code && !out[i]) {
                out[i] = 1;
                found = true;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

bool ParseValue(QByteArrayView field, std::optional<double>& out) {
    if (field.isEmpty()) {
        out.reset();
        return true;
    }
    bool ok = false;
    const double value = field.toByteArray().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return false;
    out = value;
    return true;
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
                          kDoubleUpWords[static_cast<int>(r.doubleUp)],
                          QByteArray::number(r.winAfterDouble),
                          r.bestValue ? Money(*r.bestValue) : QByteArray(),
                          r.chosenValue ? Money(*r.chosenValue) : QByteArray(),
                          QByteArray::number(r.cash),
                          QByteArray::number(r.loans),
                          QByteArray::number(r.loansTaken)};
    return fields.join(',');
}

std::optional<HandRecord> ParseCsvLine(QByteArrayView line) {
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    const QList<QByteArray> f = line.toByteArray().split(',');
    if (f.size() != kColumns)
        return std::nullopt;
    HandRecord r;
    r.time = QDateTime::fromString(QString::fromLatin1(f[0]), Qt::ISODate);
    std::int32_t category = -1;
    int doubleUp = -1;
    for (int i = 0; i < 4; ++i)
        if (f[8] == kDoubleUpWords[i])
            doubleUp = i;
    const bool ok = r.time.isValid() && ParseInt(f[1], r.stake) && ParseCards(f[2], r.dealt) &&
                    ParseHeld(f[3], r.dealt, r.held) && ParseCards(f[4], r.drawn) &&
                    ParseInt(f[5], category) && category >= kNothing && category <= kRoyalFlush &&
                    ParseInt(f[7], r.win) && doubleUp >= 0 && ParseInt(f[9], r.winAfterDouble) &&
                    ParseValue(f[10], r.bestValue) && ParseValue(f[11], r.chosenValue) &&
                    ParseInt(f[12], r.cash) && ParseInt(f[13], r.loans) && ParseInt(f[14], r.loansTaken);
    if (!ok)
        return std::nullopt;
    r.category = category;
    r.doubleUp = static_cast<HandRecord::DoubleUp>(doubleUp);
    r.time = r.time.toUTC();
    return r;
}

QByteArray ResetLine(const QDateTime& time, std::int32_t cash, std::int32_t loans) {
    return "reset," + time.toUTC().toString(Qt::ISODate).toLatin1() + ',' + QByteArray::number(cash) + ',' +
           QByteArray::number(loans);
}

bool IsResetLine(QByteArrayView line) {
    return line.startsWith("reset,");
}

std::vector<HandRecord> ParseHistory(const QByteArray& text, std::size_t limit) {
    // Only lines with their line end count: a crash while appending leaves at most a
    // part of the last line, which is left out.
    std::vector<QByteArrayView> lines;
    const qsizetype size = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.push_back(QByteArrayView(text).sliced(start, i - start));
        if (text[i] == '\r' && i + 1 < size && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    std::vector<HandRecord> records;
    for (auto line = lines.rbegin(); line != lines.rend() && records.size() < limit; ++line)
        if (auto record = ParseCsvLine(*line))
            records.push_back(*record);
    std::reverse(records.begin(), records.end());
    return records;
}

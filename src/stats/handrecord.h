// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include "rules/cardtext.h" // the cards of the history's lines are written in its notation
#include "rules/tableevents.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The stakes a hand can have: the bet, or less when the player is short of cash.
constexpr std::int32_t kLowestStake = 1;
constexpr std::int32_t kHighestStake = 1000;

// One completed hand as the history keeps it.
struct HandRecord {
    QDateTime time; // when the hand was completed, UTC, whole seconds
    std::int32_t stake = 0;
    HandCards dealt{}; // the five cards of the deal
    HandHolds held{};  // 1 where the position was held at the draw
    HandCards drawn{}; // the five cards after the draw
    HandCategory category = kNothing;
    std::int32_t win = 0;            // what the pay table paid
    std::int32_t winAfterDouble = 0; // what went into the cash
    enum class DoubleUp { NotOffered, Declined, Won, Lost };
    DoubleUp doubleUp = DoubleUp::NotOffered;
    // The advisor's expected return of the best hold and of the chosen one, in dollars
    // at this hand's stake; absent when no advisor was there.
    std::optional<double> bestValue;
    std::optional<double> chosenValue;
    std::int32_t cash = 0;       // after the hand
    std::int32_t loans = 0;      // in force after the hand
    std::int32_t loansTaken = 0; // loans taken since the previous hand was completed

    bool operator==(const HandRecord&) const = default;
};

// The category's name: the pay-table row, or "Nothing" for 0.
QString CategoryName(HandCategory category);

// The history's CSV: a header line, then one hand a line, each ended by CR LF. The
// history file holds the same lines without the header. Both give the line without
// its line end.
QByteArray CsvHeader();
QByteArray CsvLine(const HandRecord& record);
// Reads one line (with or without its line end); no value when it is not a whole,
// well-formed hand that play can produce: fifteen fields, a real date, a stake the
// table takes, five different cards dealt and drawn, each held card one of the deal
// named once, a category of the pay table, the double-up's word, finite values.
std::optional<HandRecord> ParseCsvLine(QByteArrayView line);
// The same reading without making the hand's time: the one every reader of the history
// goes through (ParseCsvLine, the review's index). `seconds` gets the time, since 1970
// in UTC; out's time is left as it was. False for a line ParseCsvLine refuses.
bool ReadHandLine(QByteArrayView line, HandRecord& out, std::int64_t& seconds);
// The line a reset of the player leaves in the history, without its line end: "reset,",
// the time, the cash and the loans after it. No reader takes it for a hand.
QByteArray ResetLine(const QDateTime& time, std::int32_t cash, std::int32_t loans);
bool IsResetLine(QByteArrayView line);

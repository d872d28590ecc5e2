// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Plays scripted sessions into a statistics recorder, as the table announces them.
#include "dealtext.h"
#include "holdmarks.h"

#include "rules/cards.h"
#include "stats/handrecord.h"
#include "stats/historyreader.h"
#include "stats/statsrecorder.h"

#include <QDateTime>
#include <QStringList>

// The holds written as "10110" (holdmarks.h).
inline HandHolds Holds(const QString& marks) {
    return strategy::HoldsOfMask(Mask(marks));
}

// Every hand of a history or CSV file read front to back through the game's reader; with
// a limit, only the last `limit` of them.
inline std::vector<HandRecord> HandsInFile(const QString& path, std::size_t limit = SIZE_MAX) {
    std::vector<HandRecord> hands;
    HistoryReader(path).ForEachLine(0, [&](std::int64_t, QByteArrayView line) {
        if (auto hand = ParseCsvLine(line))
            hands.push_back(*hand);
        return true;
    });
    if (hands.size() > limit)
        hands.erase(hands.begin(), hands.end() - static_cast<std::ptrdiff_t>(limit));
    return hands;
}

inline const QDateTime kStart = QDateTime(QDate(2026, 12, 16), QTime(5, 20, 0), Qt::UTC);

// Plays the events of a session into the recorder with the real evaluator and pay
// table, keeping the cash and loans as the table would. Script steps, split by ';':
//   hand <stake> | <dealt> | <held mask> | <drawn> [| declined|won|lost]
//   loan
//   settle <loans before> <loans after> [bankrupt]
struct ScriptedTable {
    StatsRecorder& recorder;
    std::int32_t cash = 5000;
    std::int32_t loans = 0;

    void Play(const QString& script) {
        for (const QString& step : script.split(';', Qt::SkipEmptyParts)) {
            const QStringList f = step.trimmed().split(" | ");
            const QStringList words = f[0].split(' ');
            if (words[0] == "loan") {
                Loan();
            } else if (words[0] == "settle") {
                loans = words[2].toInt();
                recorder.LoansSettled(words[1].toInt(), loans, cash, words.value(3) == "bankrupt");
            } else {
                Hand(words[1].toInt(), Deal(f[1]), Holds(f[2]), Deal(f[3]), f.value(4));
            }
        }
    }

    void Loan() {
        cash += 1000;
        ++loans;
        recorder.LoanTaken(cash, loans);
    }

    // doubleUp: "declined", "won" or "lost" for a win; returns the hand's category.
    HandCategory Hand(std::int32_t stake, const HandCards& dealt, const HandHolds& held,
                      const HandCards& drawn, const QString& doubleUp) {
        cash -= stake;
        recorder.HandDealt(dealt, stake);
        recorder.HoldChanged(held);
        ::Hand hand;
        hand.Cards = drawn;
        hand.Derive();
        const HandCategory category = hand.EvaluateHand();
        std::int32_t win = Payout(category, stake);
        recorder.HandDrawn(drawn, held, category, win);
        if (win != 0) {
            recorder.DoubleUpOffered(win);
            if (doubleUp == "declined") {
                recorder.DoubleUpDeclined(win);
            } else {
                const std::int32_t after = doubleUp == "won" ? win * 2 : 0;
                recorder.DoubleUpPlayed(win, after);
                win = after;
            }
        }
        cash += win;
        recorder.HandCompleted(win, cash, loans);
        return category;
    }
};

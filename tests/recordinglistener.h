// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A table listener that writes down what it hears, for the tests of the model and of
// the table window.
#include "rules/cardtext.h"
#include "rules/tableevents.h"

#include <QStringList>

// The cards by name, in upper case, as "AS KD ...".
inline QString Cards(const HandCards& cards) {
    return CardsText(cards).toUpper();
}

// Writes down every event of play, one line each, cards by name.
struct RecordingListener : TableListener {
    QStringList events;
    void PlayerLoaded(const QString& file, const QString& name, std::int32_t cash,
                      std::int32_t loans) override {
        events << QString("loaded %1 %2 %3 %4").arg(file, name).arg(cash).arg(loans);
    }
    void PlayerReset(std::int32_t cash, std::int32_t loans) override {
        events << QString("reset %1 %2").arg(cash).arg(loans);
    }
    void HandDealt(const HandCards& cards, std::int32_t stake) override {
        events << QString("dealt %1 stake %2").arg(Cards(cards)).arg(stake);
    }
    void HoldChanged(const HandHolds& held) override {
        QString marks;
        for (auto h : held)
            marks += h ? 'H' : '-';
        events << "holds " + marks;
    }
    void HandDrawn(const HandCards& cards, const HandHolds&, HandCategory category,
                   std::int32_t win) override {
        events << QString("drawn %1 category %2 win %3").arg(Cards(cards)).arg(category).arg(win);
    }
    void DoubleUpOffered(std::int32_t win) override { events << QString("offered %1").arg(win); }
    void DoubleUpDeclined(std::int32_t win) override { events << QString("declined %1").arg(win); }
    void DoubleUpPlayed(std::int32_t before, std::int32_t after) override {
        events << QString("doubled %1 -> %2").arg(before).arg(after);
    }
    void HandCompleted(std::int32_t win, std::int32_t cash, std::int32_t loans) override {
        events << QString("completed win %1 cash %2 loans %3").arg(win).arg(cash).arg(loans);
    }
    void LoanTaken(std::int32_t cash, std::int32_t loans) override {
        events << QString("loan cash %1 loans %2").arg(cash).arg(loans);
    }
    void LoansSettled(std::int32_t before, std::int32_t after, std::int32_t cash, bool bankrupt) override {
        events << QString("settled %1 -> %2 cash %3%4")
                      .arg(before)
                      .arg(after)
                      .arg(cash)
                      .arg(bankrupt ? " bankrupt" : "");
    }
};

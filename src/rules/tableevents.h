// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include "rules/cards.h"

#include <QString>

#include <array>
#include <cstdint>

// The events of play, as the table's model announces them. Features beside the game
// (the advisor, the statistics, saving after every hand) implement the calls they need
// and register with the model; they never add steps to the table's own handlers.
// Every call comes on the UI thread, after the model's state has changed.
// The hands travel as HandCards and HandHolds (rules/cards.h).

class TableListener {
  public:
    virtual ~TableListener() = default;

    // A profile was loaded at start-up (file is the profile's full path).
    virtual void PlayerLoaded(const QString& /*file*/, const QString& /*name*/, std::int32_t /*cash*/,
                              std::int32_t /*loans*/) {}
    // Reset Player gave the player fresh cash and no loans.
    virtual void PlayerReset(std::int32_t /*cash*/, std::int32_t /*loans*/) {}
    // The deal took the stake from the cash: heard before the first card turns, with the
    // cash and loans as the table shows them from then on.
    virtual void StakeTaken(std::int32_t /*stake*/, std::int32_t /*cash*/, std::int32_t /*loans*/) {}
    // The stake was taken and five cards dealt; every position starts unheld.
    virtual void HandDealt(const HandCards& /*cards*/, std::int32_t /*stake*/) {}
    // A hold was switched on or off while the hand is open.
    virtual void HoldChanged(const HandHolds& /*held*/) {}
    // The cards not held were replaced and the hand scored; win is what the pay table
    // pays (0 for nothing).
    virtual void HandDrawn(const HandCards& /*finalCards*/, const HandHolds& /*held*/,
                           HandCategory /*category*/, std::int32_t /*win*/) {}
    // A win was offered for the double-up; the player declined it or played it.
    virtual void DoubleUpOffered(std::int32_t /*win*/) {}
    virtual void DoubleUpDeclined(std::int32_t /*win*/) {}
    virtual void DoubleUpPlayed(std::int32_t /*before*/, std::int32_t /*after*/) {}
    // The hand is over: the winnings (after any double-up) are in the cash.
    virtual void HandCompleted(std::int32_t /*win*/, std::int32_t /*cash*/, std::int32_t /*loans*/) {}
    // The bank lent 1000 $.
    virtual void LoanTaken(std::int32_t /*cash*/, std::int32_t /*loans*/) {}
    // The loans were settled at closing (bankrupt: cash 0 and three loans kept).
    virtual void LoansSettled(std::int32_t /*loansBefore*/, std::int32_t /*loansAfter*/,
                              std::int32_t /*cash*/, bool /*bankrupt*/) {}
};

// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include "rules/tableevents.h"
#include "store/playerfile.h"

#include <functional>

class IoError;

// Keeps the player's profile up to date while the table is played, so that a crash, a
// killed process or a power cut never gives a bet back: the profile is written with
// the cash and loans as they stand when a deal takes its stake, after every completed
// hand and after every loan (a loan or a reset while the cards turn included). A win still on offer (before
// the draw's payout is banked, or during a double-up) is lost with the hand. The loans are not settled then;
// that stays the closing's business, which writes the profile once more.
class AutoSave : public TableListener {
  public:
    // Hears the first write of the run that fails; the later ones are silent, play goes
    // on, and the next hand or loan tries again.
    using FailureReport = std::function<void(const IoError&)>;
    explicit AutoSave(FailureReport report) : m_report(std::move(report)) {}

    // What the profile on disk holds as far as this run knows: as it was read when the
    // player was loaded or reset, or as last written here.
    const PlayerRecord& Stored() const { return m_stored; }

    void PlayerLoaded(const QString& file, const QString& name, std::int32_t cash,
                      std::int32_t loans) override;
    void PlayerReset(std::int32_t cash, std::int32_t loans) override;
    void StakeTaken(std::int32_t stake, std::int32_t cash, std::int32_t loans) override;
    void HandCompleted(std::int32_t win, std::int32_t cash, std::int32_t loans) override;
    void LoanTaken(std::int32_t cash, std::int32_t loans) override;

  private:
    void Save(std::int32_t cash, std::int32_t loans);

    FailureReport m_report;
    QString m_file; // empty until a player is loaded: nothing is written before
    PlayerRecord m_stored;
    bool m_reported = false;
};

// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "store/autosave.h"

#include "store/textfile.h"

void AutoSave::PlayerLoaded(const QString& file, const QString& name, std::int32_t cash, std::int32_t loans) {
    m_file = file;
    m_stored = {name, cash, loans};
}

void AutoSave::PlayerReset(std::int32_t cash, std::int32_t loans) {
    m_stored.cash = cash;
    m_stored.loans = loans;
}

void AutoSave::StakeTaken(std::int32_t /*stake*/, std::int32_t cash, std::int32_t loans) {
    // The cash as the table took the stake from it: whatever changes it while the cards
    // turn (a loan, a reset) is saved by its own event, never subtracted from again.
    Save(cash, loans);
}

void AutoSave::HandCompleted(std::int32_t /*win*/, std::int32_t cash, std::int32_t loans) {
    Save(cash, loans);
}

void AutoSave::LoanTaken(std::int32_t cash, std::int32_t loans) {
    Save(cash, loans);
}

void AutoSave::Save(std::int32_t cash, std::int32_t loans) {
    // A hand that paid back its stake leaves the profile as it is: nothing to write
    // (which matters for a profile with a huge hand-made name).
    if (m_file.isEmpty() || (cash == m_stored.cash && loans == m_stored.loans))
        return;
    const PlayerRecord record{m_stored.name, cash, loans};
    try {
        WritePlayerFile(m_file, record);
    } catch (const IoError& error) {
        if (!m_reported && m_report) {
            m_reported = true;
            m_report(error);
        }
        return;
    }
    m_stored = record;
}

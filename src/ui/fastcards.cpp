// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/fastcards.h"

#include "store/prefs.h"
#include "store/textfile.h"
#include "ui/main/tform1.h"

#include <QAction>

FastCards::FastCards(TForm1& table) : QObject(&table), m_table(table) {
    bool on = false;
    try {
        on = Prefs::Load(table.DataDir).boolValue(kKey, false);
    } catch (const IoError&) {
        // An unreadable file counts as no choice made: the cards keep their pace.
    }
    Action = new QAction("Fast cards", this);
    Action->setCheckable(true);
    Action->setChecked(on);
    m_table.FastCards = on;
    connect(Action, &QAction::toggled, this, &FastCards::Set);
    table.AddTableAction(Action);
}

void FastCards::Set(bool on) {
    m_table.FastCards = on;
    try {
        // Read afresh: the other features' values written meanwhile are kept.
        Prefs prefs = Prefs::Load(m_table.DataDir);
        prefs.setValue(kKey, on);
        prefs.Save();
    } catch (const IoError& error) {
        m_table.ShowIoError(error, m_table.DataDir + Prefs::kFileName);
    }
}

// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The statistics window's place in the game: its menu entry and key. No charts here.
#include "ui/main/tform1.h"
#include "ui/platform.h"
#include "ui/stats/statswindow.h"

#include <QAction>

QAction* StatsWindow::AddToTable(TForm1& table, StatsRecorder& recorder, Dialogs& dialogs, Show show) {
    auto* action = new QAction("Statistics", &table);
    action->setShortcut(Qt::Key_F5);
    QObject::connect(action, &QAction::triggered, [&recorder, &dialogs, &table, show = std::move(show)] {
        show(recorder, dialogs, &table);
    });
    table.AddTableAction(action);
    return action;
}

StatsRecorder::Tell StatsWindow::TellThrough(Dialogs& dialogs) {
    return [&dialogs](const QString& text) { dialogs.Information(text); };
}

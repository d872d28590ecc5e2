// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The statistics window's place in the game: its menu entry and key. No charts here.
#include "ui/main/tform1.h"
#include "ui/platform.h"
#include "ui/stats/statswindow.h"

#include <QAction>

namespace {

// Refreshes the statistics window while it is open beside the table. It is added to the
// table's listeners after the recorder, so it hears of each event once the recorder has
// counted it. A child of the table, it goes after the table's game, which never calls
// it again: it need not leave the listeners.
class StatsFollower : public QObject, public TableListener {
  public:
    explicit StatsFollower(TForm1& table) : QObject(&table), m_table(table) {
        table.Model().AddListener(this);
    }
    void PlayerLoaded(const QString&, const QString&, std::int32_t, std::int32_t) override { Refresh(); }
    void PlayerReset(std::int32_t, std::int32_t) override { Refresh(); }
    void HandCompleted(std::int32_t, std::int32_t, std::int32_t) override { Refresh(); }
    void LoanTaken(std::int32_t, std::int32_t) override { Refresh(); }

  private:
    void Refresh() {
        // The window's class lives in the statistics module: it is found by its name.
        auto* window = m_table.findChild<QWidget*>("StatsWindow", Qt::FindDirectChildrenOnly);
        if (window && window->isVisible())
            QMetaObject::invokeMethod(window, "Refresh");
        // The review of the hands, opened from it, follows the table as well.
        auto* review =
            window ? window->findChild<QWidget*>("ReviewWindow", Qt::FindDirectChildrenOnly) : nullptr;
        if (review && review->isVisible())
            QMetaObject::invokeMethod(review, "Refresh");
    }
    TForm1& m_table;
};

} // namespace

QAction* StatsWindow::AddToTable(TForm1& table, StatsRecorder& recorder, Dialogs& dialogs, Show show) {
    new StatsFollower(table);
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

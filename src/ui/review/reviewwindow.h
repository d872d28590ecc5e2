// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QWidget>

#include <cstdint>

class HoldList;
class QCheckBox;
class QLabel;
class QScrollArea;
class QTableView;
class ReviewModel;
class StatsRecorder;

// "Review hands": the player's whole history a hand a row (date, bet, hand dealt, hold
// played, best hold, cost, final hand, win), sortable by the columns the history
// records, filtered to the mistakes on demand. Enter or a double-click on a row lists
// that hand's 32 holds as the advisor lists them, the hold played marked. Opened from
// the statistics window; refreshed after every hand while it is open.
class ReviewWindow : public QWidget {
    Q_OBJECT
  public:
    ReviewWindow(StatsRecorder& recorder, QWidget* parent);
    ~ReviewWindow() override;

    // Shows the parent's review window, made on first use, with the recorder's player.
    static ReviewWindow* ShowFor(StatsRecorder& recorder, QWidget* parent);

    // Reads the hands played since (or the whole history of a new player).
    Q_INVOKABLE void Refresh();
    // Lists the 32 holds of a row's hand beside the rows.
    void ShowHolds(int row);

    ReviewModel& Model() { return *m_model; }
    QTableView* View() const { return m_view; }
    HoldList* Holds() const { return m_holds; }

  private:
    void ShowCount();
    void RetryHolds();

    StatsRecorder& m_recorder;
    ReviewModel* m_model = nullptr;
    QLabel* m_heading = nullptr;
    QCheckBox* m_mistakes = nullptr;
    QTableView* m_view = nullptr;
    QLabel* m_holdsHeading = nullptr;
    QScrollArea* m_holdsArea = nullptr;
    HoldList* m_holds = nullptr;
    int m_holdsRow = 0;
    std::int64_t m_holdsOffset = -1; // the line of the hand whose holds are listed or awaited
    class QTimer* m_holdsTimer = nullptr;
    // Watches the history while the window is open.
    class QFileSystemWatcher* m_watcher = nullptr;
    class QTimer* m_watchTimer = nullptr;
};

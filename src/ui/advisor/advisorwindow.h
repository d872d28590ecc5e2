// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include "strategy/advisor.h"
#include "strategy/chart.h"

#include <QAction>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QScrollArea;
class TForm1;

// "At 250 $ a hand, perfect play returns 104.1834 %.": the exact return of perfect play
// per unit staked, to the ten-thousandth of a percent, as the chart window shows it.
QString PerfectReturnText(std::int64_t stake, const strategy::Fraction& perStake);

// The holds of the hand, best first, painted two lines a hold: the cards held and the
// value, then the hold in words. A star marks every best hold, an arrow and a lighter
// felt the player's holds as they stand.
class HoldList : public QWidget {
    Q_OBJECT
  public:
    explicit HoldList(QWidget* parent = nullptr);
    void SetRows(std::vector<Advisor::Row> rows);
    const std::vector<Advisor::Row>& Rows() const { return m_rows; }
    // The rectangle of row i, for scrolling it into view.
    QRect RowRect(int i) const;
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int RowHeight() const;
    // The height of every row; an empty list measures no text.
    int ListHeight() const;
    std::vector<Advisor::Row> m_rows;
};

// The strategy advisor's window beside the table: a thin adapter over the Advisor
// controller. It adds its actions to the table (F2 shows or hides it, F3 sets the best
// hold, F4 switches the warning before a costly draw, F9 reveals holds that wait for the
// draw), listens to the table's model, guards the draw and keeps its choices (when the
// holds are shown among them) in "Quintrel.prefs".
class AdvisorWindow : public QWidget {
    Q_OBJECT
  public:
    explicit AdvisorWindow(TForm1& table);
    ~AdvisorWindow() override;

    // Shows the window when it was shown at the end of the last run; call once the
    // table is shown.
    void Restore();

    Advisor& Controller() { return m_advisor; }
    QAction* ShowAction() { return &m_showAction; }
    QAction* BestAction() { return &m_bestAction; }
    QAction* WarnAction() { return &m_warnAction; }
    // F9: shows the holds of the open hand when they wait for the draw.
    QAction* RevealAction() { return &m_revealAction; }

    // Where the advisor gets the strategy charts at a stake: nullptr while they are
    // worked out (the chart's line and the return figure then wait). The line quoted is
    // the one of the chart chosen in the chart window (ShortChartChosen); the return is
    // perfect play's, exact. RefreshChartLine once charts come in.
    using ChartSource = std::function<const strategy::ChartSet*(std::int64_t stake)>;
    void SetChartSource(ChartSource source);
    void RefreshChartLine();

  signals:
    // The hand, the holds or what is shown of them changed (a deal, a hold, a draw, the
    // reveal key, the choice of when holds show).
    void HandChanged();

  public:
    // Where the window goes with no remembered place, or when the remembered one would
    // cover the table's cards, buttons or player box: beside the table's felt (see
    // PlaceBesideTable), as a frame geometry.
    QRect DefaultGeometry() const;
    // The table's parts the window must not cover, on the screen.
    QList<QRect> KeepClear() const;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void SetShown(bool shown);
    void Refresh();
    // The exact return of perfect play at the bet shown, from the chart source.
    void RefreshReturn();
    bool ConfirmDraw();
    void SavePrefs();
    // The choice of when the holds are shown, from the window's controls.
    void ChooseShows();
    void BuildShowsControls(QWidget* felt, class QVBoxLayout* column);
    QPoint OnScreen(QPoint position) const;
    // Moves (and if need be shortens) the window to DefaultGeometry when it covers a part
    // of the table it must leave clear, or is off the screen.
    void KeepOffTheTable();

    TForm1& m_table;
    Advisor m_advisor;
    QAction m_showAction;
    QAction m_bestAction;
    QAction m_warnAction;
    QAction m_revealAction;
    QLabel* m_heading = nullptr;
    QScrollArea* m_scroll = nullptr;
    HoldList* m_list = nullptr;
    QLabel* m_verdict = nullptr;
    QLabel* m_chartLine = nullptr;
    ChartSource m_chartSource;
    QLabel* m_return = nullptr;
    class QComboBox* m_shows = nullptr;
    class QDoubleSpinBox* m_threshold = nullptr;
    class QComboBox* m_thresholdUnit = nullptr;
    QWidget* m_thresholdRow = nullptr;
    bool m_placed = false;
    bool m_loading = true;  // while the remembered choices are read: nothing is written
    QPoint m_savedPosition; // as last read from or written to the file
    bool m_savedShown = false;
    bool m_savedWarn = false;
    QStringList m_savedShows; // the values of kShowsKeys as last read or written
    QStringList ShowsValues() const;
};

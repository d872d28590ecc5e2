// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "practice/drill.h"
#include "practice/progressfile.h"

#include <QAction>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class ClickImage;
class HoldList;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class TForm1;

// "Practice": drills without money beside the game. Five cards in the game's own
// pictures, held by click or keys 1-5, Enter to check the hold against the exact best
// and Enter again for the next hand; the verdict, the chart line where a chart exists,
// the 32 holds on demand and the running score. It reads the player's hand history for
// "my mistakes" and keeps the player's progress in "<name>.qnp"; it touches nothing else
// of the player's: no cash, loans, profile, statistics or history, nor the table's deals.
// A thin adapter over practice::Drill. F8 and the table's right-click menu open it.
class PracticeWindow : public QWidget {
    Q_OBJECT
  public:
    explicit PracticeWindow(TForm1& table);
    ~PracticeWindow() override;

    QAction* Action() { return &m_action; }

    // The strategy chart's line for a judged hold; an empty text shows none. Where no
    // chart exists none is set.
    using ChartLine = std::function<QString(practice::DrillKind kind, const practice::Deal& deal,
                                            const practice::Check& check)>;
    void SetChartLine(ChartLine line);
    // Asks for the chart's line of the hand checked again (a chart came in).
    void RefreshChartLine();

    // Shows the window for the table's current player (reading their progress when the
    // player changed) and gives it the keyboard.
    void Open();
    // Key 1-5 or a click: holds or releases the card at position 0..4 until the check.
    void ToggleHold(int position);
    // Enter: checks the hold, or after a check deals the next hand.
    void Enter();
    // The drill in play; null before the window was first opened.
    const practice::Drill* Drill() const { return m_drill.get(); }

  private:
    void BuildControls();
    void StartDrill();
    void NextHand();
    void ShowHolds();
    void ShowCheck(const practice::Check& check);
    void ShowScore();
    void ToggleList();
    // Sizes the window to its felt and places it beside the table.
    void FitAndPlace();
    practice::DrillKind Kind() const;
    std::int64_t Bet() const;

    // The felt's width; the window is narrower only where the room is, the felt scrolling.
    static constexpr int kWidth = 500;

    TForm1& m_table;
    QAction m_action;
    QWidget* m_felt = nullptr;
    ChartLine m_chartLine;
    std::unique_ptr<practice::Drill> m_drill;
    practice::ProgressFile m_progress;
    QString m_progressOf; // the profile whose progress is loaded
    bool m_progressErrorShown = false;
    strategy::HoldMask m_held = 0;
    bool m_checked = false;

    QComboBox* m_kind = nullptr;
    QComboBox* m_bet = nullptr;
    std::array<ClickImage*, 5> m_cards{};
    std::array<QLabel*, 5> m_heldMarks{};
    QLabel* m_deal = nullptr;
    QPushButton* m_enter = nullptr;
    QPushButton* m_listButton = nullptr;
    QLabel* m_result = nullptr;
    QLabel* m_chart = nullptr;
    QScrollArea* m_listArea = nullptr;
    HoldList* m_list = nullptr;
    QLabel* m_score = nullptr;
    QLabel* m_allTime = nullptr;
};

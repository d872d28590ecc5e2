// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include "stats/statsrecorder.h"

#include <QDialog>

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class Dialogs;
class QChartView;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QAction;
class TForm1;

// The current player's statistics: this run and the player's whole life side by side,
// the cash after each of the last 1000 hands with the loans marked, the final hands
// against perfect play, the copies of damaged files set aside, the export of the hand
// history as CSV, and the clearing of the statistics and history.
class StatsWindow : public QDialog {
    Q_OBJECT
  public:
    StatsWindow(StatsRecorder& recorder, Dialogs& dialogs, QWidget* parent = nullptr);
    ~StatsWindow() override;

    // Shows the window for the recorder's current player, not modal: with a parent (the
    // table) one window is kept for it, placed beside the table and refreshed after
    // every hand (AddToTable); without one a window of its own, gone when closed.
    static void ShowFor(StatsRecorder& recorder, Dialogs& dialogs, QWidget* parent = nullptr);

    // How the window is shown: ShowFor in the game.
    using Show = std::function<void(StatsRecorder&, Dialogs&, QWidget* parent)>;
    // Adds "Statistics" (key F5) to the table's right-click menu; it shows the window
    // beside the table through `show`, and the open window is refreshed after every hand
    // and loan. The action belongs to the table.
    static QAction* AddToTable(TForm1& table, StatsRecorder& recorder, Dialogs& dialogs, Show show);
    // What the recorder tells the player, shown in an information box.
    static StatsRecorder::Tell TellThrough(Dialogs& dialogs);

    // Fills every figure and chart from the recorder again.
    Q_INVOKABLE void Refresh();
    // Asks for a file and starts writing the hand history to it as CSV; a bar shows how
    // far it is, and Cancel stops it, leaving no file.
    void ExportClick();
    // The export under way, if any.
    const HistoryExport* Export() const { return m_export.get(); }
    // Asks whether to, then clears the player's statistics and history.
    void ClearClick();

    // How many hands the cash chart shows at most.
    static constexpr std::size_t kChartHands = 1000;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The height of the page above the buttons; it scrolls where the window is lower.
    static constexpr int kPageHeight = 660;
    // The buttons on one row, or on two where the window is narrow.
    void ArrangeButtons(bool twoRows);
    void ReturnKeyboard();
    struct Figure;
    void FillCategories();
    void FillCashChart();
    void FillCategoryChart();
    void ExportTick();

    StatsRecorder& m_recorder;
    Dialogs& m_dialogs;
    QLabel* m_title = nullptr;
    std::vector<Figure> m_figures;
    std::array<std::array<QLabel*, 3>, 10> m_categoryCells{}; // session, all time, perfect play
    QChartView* m_cashChart = nullptr;
    QChartView* m_categoryChart = nullptr;
    QLabel* m_setAside = nullptr;
    QPushButton* m_exportButton = nullptr;
    QProgressBar* m_exportBar = nullptr;
    QPushButton* m_cancelExport = nullptr;
    QLabel* m_exportNote = nullptr;
    QTimer* m_exportTimer = nullptr;
    std::unique_ptr<HistoryExport> m_export;
    QPushButton* m_clear = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_review = nullptr;
    QWidget* m_buttonBar = nullptr;
    std::array<class QHBoxLayout*, 2> m_buttonRows{};
    bool m_twoRows = false;
    bool m_arranged = false;
};

// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "strategy/chartwork.h"

#include <QAction>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class AdvisorWindow;
class PracticeWindow;
class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QThread;
class TForm1;

// The strategy chart for the bet shown (F7, and on the table's right-click menu): its
// lines with an example hand each, the rules that mend its costliest mistakes, the terms
// it uses, what the chart (and the chart with its rules) costs against perfect play,
// what the royal flush is worth in bets at this bet, and a comparison with the chart of
// another bet or of the 9/6 table. Once the hand's holds are shown (the advisor's choice:
// at the deal, or after the hold), the hand's line is highlighted. A chart not yet known
// is worked out in the background with a progress bar; the advisor names the chart's
// line once it is there. Print, save as PDF and as HTML. A thin adapter over ChartWork.
class ChartWindow : public QWidget {
    Q_OBJECT
  public:
    // The bet shown while no bet is set.
    static constexpr std::int64_t kNoBetStake = 250;
    // What the comparison can set beside this bet's chart: the casino table, or a bet.
    static constexpr const char* kCompareTable = "9/6";

    ChartWindow(TForm1& table, AdvisorWindow& advisor);
    ~ChartWindow() override;

    QAction* ShowAction() { return &m_showAction; }
    // Gives the practice window the chart's line of each hand checked, from the drill's
    // table at its bet, once that chart is worked out, as the advisor has it.
    void FeedPractice(PracticeWindow& practice);
    ChartWork& Work() { return m_work; }
    // The chart on show; nullptr while it is worked out.
    const strategy::Chart* Shown() const;
    // The chart set beside it in the comparison; nullptr while it is worked out.
    const strategy::Chart* Compared();
    // The chart as an HTML page, as saved, printed and saved as PDF.
    QString Html() const;
    // Saves Html() at path; false (and the error shown) when it cannot be written.
    bool SaveHtml(const QString& path);
    // Saves the page as a PDF file at path, as SaveHtml writes: to a temporary file in the
    // same folder that then takes path's place, a link there replaced, never followed.
    // False (and the error, naming the file, shown) when it cannot be written.
    bool SavePdf(const QString& path);
    // The place the window takes beside the table, its frame included: the advisor's
    // rule (never over the cards, the buttons or the player box, nor over the advisor),
    // else the free band beside the table.
    QRect DefaultGeometry() const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void SetShown(bool shown);
    // The charts of a table at a stake once worked out; else asks for them and gives
    // nullptr. The advisor's and the practice's chart lines both come from here.
    const strategy::ChartSet* ChartsFor(std::int64_t stake, const std::string& table);
    void Refresh();
    void RefreshHand();
    void RefreshCompare();
    void ShowComparison();
    void Tick();
    // Polls the work ten times a second while it runs.
    void FollowWork();
    std::int64_t Stake() const;
    void ChoosePdf();
    void ChooseHtml();
    void Print();
    // The path the dialog gave, with the suffix added when it has none; empty when the
    // player cancelled or would not replace a file.
    QString AskSavePath(const QString& suggested, const QString& filter, const QString& suffix);
    void Place();

    TForm1& m_table;
    AdvisorWindow& m_advisor;
    PracticeWindow* m_practice = nullptr;
    ChartWork m_work;
    QAction m_showAction;
    QLabel* m_heading = nullptr;
    QCheckBox* m_short = nullptr;
    QTabWidget* m_pages = nullptr;
    QTableWidget* m_lines = nullptr;
    QTableWidget* m_rules = nullptr;
    QLabel* m_rulesNote = nullptr;
    QTableWidget* m_terms = nullptr;
    QComboBox* m_compareWith = nullptr;
    QLabel* m_compareNote = nullptr;
    QTableWidget* m_changes = nullptr;
    QLabel* m_royal = nullptr;
    QLabel* m_figures = nullptr;
    QLabel* m_hand = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_pdf = nullptr;
    QPushButton* m_html = nullptr;
    QTimer m_tick;
    bool m_placed = false;
    std::shared_ptr<const strategy::ChartSet> m_set; // of the stake shown
    const strategy::Chart* m_listed = nullptr;       // the chart the lines show
    // The comparison last worked out, and the thread working out the next: valuing each
    // change over every deal at the other bet takes a second or two, too long for the
    // user-interface thread. One at a time; the charts it reads are held until it ends.
    struct Comparison {
        std::shared_ptr<const strategy::ChartSet> mine;
        std::shared_ptr<const strategy::ChartSet> other;
        bool shortChart = false;
        std::vector<strategy::ChartChange> changes;
    };
    std::shared_ptr<const Comparison> m_comparison;
    QThread* m_comparing = nullptr;
};

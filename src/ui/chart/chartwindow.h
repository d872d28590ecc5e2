// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "rules/tableevents.h"
#include "strategy/chartwork.h"

#include <QAction>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class AdvisorWindow;
class PracticeWindow;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class TForm1;

// The strategy chart for the bet shown (F7, and on the table's right-click menu): its
// lines with an example hand each, the line that fits the hand in play highlighted, and
// what the chart costs against perfect play. A chart not yet known is worked out in the
// background with a progress bar; the advisor names the chart's line once it is there.
// Print (or print to a PDF file) and save as HTML. A thin adapter over ChartWork.
class ChartWindow : public QWidget {
    Q_OBJECT
  public:
    // The bet shown while no bet is set.
    static constexpr std::int64_t kNoBetStake = 250;

    ChartWindow(TForm1& table, AdvisorWindow& advisor);
    ~ChartWindow() override;

    QAction* ShowAction() { return &m_showAction; }
    // Gives the practice window the chart's line of each hand checked, from the drill's
    // table at its bet, once that chart is worked out, as the advisor has it.
    void FeedPractice(PracticeWindow& practice);
    ChartWork& Work() { return m_work; }
    // The chart on show; nullptr while it is worked out.
    const strategy::Chart* Shown() const;
    // The chart as an HTML page, as saved and printed.
    QString Html() const;
    // Saves Html() at path; false (and the error shown) when it cannot be written.
    bool SaveHtml(const QString& path);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void SetShown(bool shown);
    // The full chart of a table at a stake once worked out; else asks for it and gives
    // nullptr. The advisor's and the practice's chart lines both come from here.
    const strategy::Chart* ChartFor(std::int64_t stake, const std::string& table);
    void Refresh();
    void Tick();
    std::int64_t Stake() const;
    void Print();
    void SavePdf();
    void ChooseHtml();

    // The hand in play moves the highlight.
    struct HandListener : TableListener {
        std::function<void()> changed;
        void HandDealt(const HandCards&, std::int32_t) override { changed(); }
        void HandDrawn(const HandCards&, const HandHolds&, HandCategory, std::int32_t) override { changed(); }
    };

    TForm1& m_table;
    AdvisorWindow& m_advisor;
    PracticeWindow* m_practice = nullptr;
    HandListener m_hands;
    ChartWork m_work;
    QAction m_showAction;
    QLabel* m_heading = nullptr;
    QCheckBox* m_short = nullptr;
    QTableWidget* m_lines = nullptr;
    QLabel* m_figures = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_pdf = nullptr;
    QPushButton* m_html = nullptr;
    QTimer m_tick;
    std::shared_ptr<const strategy::ChartSet> m_set; // of the stake shown
};

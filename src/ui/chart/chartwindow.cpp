// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/chart/chartwindow.h"

#include "store/textfile.h"
#include "strategy/advisor.h"
#include "strategy/holdkind.h"
#include "ui/advisor/advisorwindow.h"
#include "ui/main/tform1.h"
#include "ui/platform.h"
#include "ui/practice/practicewindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

QString Percent(double fraction, int places) {
    return QString::number(fraction * 100, 'f', places) + " %";
}

QString ExampleText(const strategy::Cards5& cards, strategy::HoldMask held) {
    QStringList parts;
    for (int i = 0; i < 5; ++i) {
        const QString card = Text(CardSign(cards[static_cast<std::size_t>(i)]));
        parts << (held & (1u << i) ? "[" + card + "]" : card);
    }
    return parts.join(' ');
}

QString FiguresText(const strategy::Chart& chart) {
    const std::int64_t stake = chart.analyzer->Stake();
    return QString("The chart returns %1 of the bet, perfect play %2: the chart costs %3 of the bet, "
                   "%4 $ a hand.")
        .arg(Percent(chart.ReturnValue(), 4), Percent(chart.PerfectValue(), 4), Percent(chart.Cost(), 4),
             QString::number(chart.Cost() * static_cast<double>(stake), 'f', 4));
}

} // namespace

ChartWindow::ChartWindow(TForm1& table, AdvisorWindow& advisor)
    : QWidget(&table, Qt::Window), m_table(table), m_advisor(advisor), m_showAction("Strategy chart") {
    setObjectName("Chart");
    setWindowTitle("Strategy chart");
    resize(640, 560);

    m_heading = new QLabel(this);
    m_heading->setObjectName("Heading");
    m_heading->setWordWrap(true);
    m_short = new QCheckBox("&Short chart (at most 15 lines)", this);
    m_short->setObjectName("Short");
    m_lines = new QTableWidget(0, 3, this);
    m_lines->setObjectName("Lines");
    m_lines->setAccessibleName("Chart lines: the first line that fits the deal is the play");
    m_lines->setHorizontalHeaderLabels({"Line", "Hold", "Example (held cards in brackets)"});
    m_lines->verticalHeader()->hide();
    m_lines->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lines->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lines->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lines->setWordWrap(true);
    // Tab moves on to the other controls; the arrows move within the chart.
    m_lines->setTabKeyNavigation(false);
    m_lines->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_lines->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_lines->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    m_figures = new QLabel(this);
    m_figures->setObjectName("Figures");
    m_figures->setWordWrap(true);
    m_figures->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    m_figures->setFocusPolicy(Qt::StrongFocus);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName("Progress");
    m_progress->setAccessibleName("Working out the chart");
    m_progress->setRange(0, 1000);
    m_print = new QPushButton("&Print...", this);
    m_pdf = new QPushButton("Save as P&DF...", this);
    m_html = new QPushButton("Save as &HTML...", this);
    auto* close = new QPushButton("&Close", this);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {m_print, m_pdf, m_html})
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_heading);
    column->addWidget(m_short);
    column->addWidget(m_lines, 1);
    column->addWidget(m_progress);
    column->addWidget(m_figures);
    column->addLayout(buttons);

    connect(m_short, &QCheckBox::toggled, this, [this] { Refresh(); });
    connect(m_print, &QPushButton::clicked, this, [this] { Print(); });
    connect(m_pdf, &QPushButton::clicked, this, [this] { SavePdf(); });
    connect(m_html, &QPushButton::clicked, this, [this] { ChooseHtml(); });
    connect(close, &QPushButton::clicked, this, [this] { SetShown(false); });

    m_showAction.setShortcut(Qt::Key_F7);
    m_showAction.setCheckable(true);
    m_showAction.setShortcutVisibleInContextMenu(true);
    m_table.AddTableAction(&m_showAction);
    addAction(&m_showAction);
    connect(&m_showAction, &QAction::triggered, this, [this](bool shown) { SetShown(shown); });

    m_tick.setInterval(100);
    connect(&m_tick, &QTimer::timeout, this, [this] { Tick(); });
    // A new bet shows its own chart; a new hand or hold moves the highlight.
    connect(m_table.Edit1, &QLineEdit::textChanged, this, [this] {
        if (isVisible())
            Refresh();
    });
    // The advisor names the chart's line of each hand: it asks for the hand's chart.
    m_advisor.SetChartSource([this](std::int64_t stake) { return ChartFor(stake, ChartWork::kGameTable); });
    m_hands.changed = [this] {
        if (isVisible())
            Refresh();
    };
    m_table.Model().AddListener(&m_hands);
}

ChartWindow::~ChartWindow() {
    m_tick.stop();
    m_table.Model().RemoveListener(&m_hands);
    m_advisor.SetChartSource({});
    if (m_practice)
        m_practice->SetChartLine({});
}

const strategy::Chart* ChartWindow::ChartFor(std::int64_t stake, const std::string& table) {
    const auto set = m_work.For(stake, table);
    if (!set) {
        m_work.Want(stake, table);
        m_tick.start();
        return nullptr;
    }
    return &set->full;
}

void ChartWindow::FeedPractice(PracticeWindow& practice) {
    m_practice = &practice;
    practice.SetChartLine(
        [this](practice::DrillKind kind, const practice::Deal& deal, const practice::Check&) {
            const strategy::Chart* chart = ChartFor(deal.stake, practice::DrillTable(kind).name);
            return chart ? Text(ChartAdviceText(*chart, deal.cards)) : QString();
        });
}

const strategy::Chart* ChartWindow::Shown() const {
    if (!m_set)
        return nullptr;
    return m_short->isChecked() ? &m_set->brief : &m_set->full;
}

std::int64_t ChartWindow::Stake() const {
    const std::int32_t bet = m_table.BetShown();
    return bet > 0 ? bet : kNoBetStake;
}

void ChartWindow::SetShown(bool shown) {
    m_showAction.setChecked(shown);
    if (shown) {
        Refresh();
        show();
        raise();
        activateWindow();
        m_lines->setFocus();
    } else {
        hide();
    }
}

void ChartWindow::Tick() {
    if (m_work.Poll()) {
        m_advisor.RefreshChartLine();
        if (m_practice)
            m_practice->RefreshChartLine();
        if (isVisible())
            Refresh();
    }
    if (isVisible() && m_work.Running())
        m_progress->setValue(static_cast<int>(m_work.Done() * 1000));
    if (!m_work.Running())
        m_tick.stop();
}

void ChartWindow::Refresh() {
    const std::int64_t stake = Stake();
    m_set = m_work.For(stake);
    const QString at =
        m_table.BetShown() > 0
            ? QString("at %1 $ a hand").arg(stake)
            : QString("at %1 $ a hand: no bet is set, so the chart of the opening bet is shown").arg(stake);
    const strategy::Chart* chart = Shown();
    for (QPushButton* button : {m_print, m_pdf, m_html})
        button->setEnabled(chart != nullptr);
    if (!chart) {
        m_work.Want(stake);
        m_tick.start();
        m_heading->setText("Working out the strategy chart " + at + "...");
        m_lines->setRowCount(0);
        m_figures->clear();
        m_progress->show();
        m_progress->setValue(static_cast<int>(m_work.Done() * 1000));
        return;
    }
    m_progress->hide();
    m_heading->setText(
        QString("%1 strategy chart %2. Play the first line that fits the deal; where a line fits "
                "more than one hold, keep more cards, then the lower ones.")
            .arg(m_short->isChecked() ? "Short" : "Full", at));
    m_lines->setRowCount(static_cast<int>(chart->lines.size()));
    for (int l = 0; l < static_cast<int>(chart->lines.size()); ++l) {
        const strategy::ChartLine& line = chart->lines[l];
        const QString cells[3] = {QString::number(l + 1), Text(line.words),
                                  ExampleText(line.example, line.exampleHeld)};
        for (int c = 0; c < 3; ++c)
            m_lines->setItem(l, c, new QTableWidgetItem(cells[c]));
    }
    m_lines->resizeRowsToContents();
    QString figures = FiguresText(*chart);
    // The hand in play: its line highlighted.
    const Advisor& advisor = m_advisor.Controller();
    m_lines->clearSelection();
    if (advisor.HasHand() && advisor.Holding()) {
        const strategy::ChartPick pick = strategy::ChartLineFor(*chart, advisor.Dealt());
        m_lines->selectRow(pick.line);
        m_lines->scrollToItem(m_lines->item(pick.line, 0));
        figures += QString(" The hand in play: line %1, keep %2.")
                       .arg(pick.line + 1)
                       .arg(Text(strategy::HeldCardsText(advisor.Dealt(), pick.held)));
    }
    m_figures->setText(figures);
}

QString ChartWindow::Html() const {
    const strategy::Chart* chart = Shown();
    if (!chart)
        return {};
    const std::int64_t stake = chart->analyzer->Stake();
    QString html = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Quintrel strategy chart at " +
                   QString::number(stake) + " $</title></head><body>\n";
    html += QString("<h1>Quintrel %1 strategy chart at %2 $ a hand</h1>\n")
                .arg(chart->size == strategy::ChartSize::Short ? "short" : "full")
                .arg(stake);
    html += "<p>Play the first line that fits the deal. Where a line fits more than one hold, keep more "
            "cards, then "
            "the lower ones. High cards are jack to ace; \"ways\" counts the straights the cards fit.</p>\n"
            "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n"
            "<tr><th>Line</th><th>Hold</th><th>Example (held cards in brackets)</th></tr>\n";
    for (std::size_t l = 0; l < chart->lines.size(); ++l) {
        const strategy::ChartLine& line = chart->lines[l];
        html += QString("<tr><td>%1</td><td>%2</td><td>%3</td></tr>\n")
                    .arg(l + 1)
                    .arg(Text(line.words).toHtmlEscaped(),
                         ExampleText(line.example, line.exampleHeld).toHtmlEscaped());
    }
    html += "</table>\n<p>" + FiguresText(*chart).toHtmlEscaped() + "</p>\n";
    if (!chart->exceptions.empty()) {
        html += "<h2>Costliest exceptions</h2>\n<ul>\n";
        for (const strategy::ChartException& e : chart->exceptions)
            html += QString("<li>%1: the chart (line %2) keeps %3, the best is %4, %5 $ more a hand</li>\n")
                        .arg(Text(strategy::HeldCardsText(e.cards, 31)).toHtmlEscaped())
                        .arg(e.line + 1)
                        .arg(Text(strategy::HeldCardsText(e.cards, e.chartHeld)).toHtmlEscaped(),
                             Text(strategy::HeldCardsText(e.cards, e.bestHeld)).toHtmlEscaped(),
                             QString::number(e.costPerHand, 'f', 2));
        html += "</ul>\n";
    }
    return html + "</body></html>\n";
}

bool ChartWindow::SaveHtml(const QString& path) {
    try {
        WriteLines(path, Html().split('\n'));
        return true;
    } catch (const IoError& error) {
        m_table.ShowIoError(error, path, "Choose another folder or name.");
        return false;
    }
}

void ChartWindow::ChooseHtml() {
    const QString path = QFileDialog::getSaveFileName(
        this, "Save the strategy chart as HTML",
        QString("quintrel-chart-%1.html").arg(Shown()->analyzer->Stake()), "HTML pages (*.html *.htm)");
    if (!path.isEmpty())
        SaveHtml(path);
}

void ChartWindow::Print() {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle("Print the strategy chart");
    if (dialog.exec() != QDialog::Accepted)
        return;
    QTextDocument document;
    document.setHtml(Html());
    document.print(&printer);
}

void ChartWindow::SavePdf() {
    const QString path = QFileDialog::getSaveFileName(
        this, "Save the strategy chart as PDF",
        QString("quintrel-chart-%1.pdf").arg(Shown()->analyzer->Stake()), "PDF files (*.pdf)");
    if (path.isEmpty())
        return;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    QTextDocument document;
    document.setHtml(Html());
    document.print(&printer);
}

void ChartWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        SetShown(false);
        return;
    }
    QWidget::keyPressEvent(event);
}

void ChartWindow::closeEvent(QCloseEvent* event) {
    m_showAction.setChecked(false);
    event->accept();
}

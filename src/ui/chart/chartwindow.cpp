// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/chart/chartwindow.h"

#include "store/textfile.h"
#include "strategy/advisor.h"
#include "strategy/holdkind.h"
#include "ui/advisor/advisorwindow.h"
#include "ui/chart/chartchoice.h"
#include "ui/main/tform1.h"
#include "ui/placement.h"
#include "ui/platform.h"
#include "ui/practice/practicewindow.h"
#include "ui/widgets.h"

#include <QBuffer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextDocument>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The window's size where the screen has room, and the least it reads well at.
constexpr int kWidth = 640;
constexpr int kHeight = 560;
// Both limits are for the inside of the window; DefaultGeometry adds the frame to them before it
// compares.
constexpr int kNarrowest = 420;
constexpr int kLowest = 300;
constexpr int kGap = 4; // between the table's felt and the window

// The bets the comparison offers beside the casino table.
const int kCompareBets[] = {1,   5,   10,  25,  50,  100, 150, 200, 250, 300, 350, 400,
                            450, 500, 550, 600, 650, 700, 750, 800, 850, 900, 950, 1000};
// The casino table is compared at 5 coins, where its royal flush pays 800 bets.
constexpr std::int64_t kCompareCoins = 5;

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// Takes a fraction, not a percentage: 0.00123 with 4 places gives "0.1230 %".
QString Percent(double fraction, int places) {
    return QString::number(fraction * 100, 'f', places) + " %";
}

// Whole numbers with thousands apart, as the pay table writes them: "20 000", with a
// space that never breaks the number over two lines.
QString Thousands(double value) {
    QString digits = QString::number(std::llround(value));
    // Goes from the right, so an insertion does not shift the places still to come: "1000000" is
    // split at 4, then at 1. The loop stops before 0, which keeps "800" free of a leading space.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QChar(0x00A0));
    return digits;
}

// Bit i of the mask stands for card i: a mask of 3 puts brackets around the first two cards and
// leaves the other three plain.
QString ExampleText(const strategy::Cards5& cards, strategy::HoldMask held) {
    QStringList parts;
    for (int i = 0; i < 5; ++i) {
        const QString card = Text(CardSign(cards[static_cast<std::size_t>(i)]));
        parts << (held & (1u << i) ? "[" + card + "]" : card);
    }
    return parts.join(' ');
}

// The cost comes in as a fraction of the bet, and the chart's own stake turns it into money:
// 0.0005 at a stake of 200 reads "0.0500 % of the bet, 0.1000 $ a hand".
QString CostText(const strategy::Chart& chart, double costPerStake) {
    return QString("%1 of the bet, %2 $ a hand")
        .arg(Percent(costPerStake, 4),
             QString::number(costPerStake * static_cast<double>(chart.analyzer->Stake()), 'f', 4));
}

// Plain text, shared by the label under the pages and by Html, which escapes it. The sentence on
// rules depends on whether the chart has any, so the cost with rules is quoted only where there
// are some.
QString FiguresText(const strategy::Chart& chart) {
    QString text = QString("The chart returns %1 of the bet, perfect play %2: the chart costs %3.")
                       .arg(Percent(chart.ReturnValue(), 4), Percent(chart.PerfectValue(), 4),
                            CostText(chart, chart.Cost()));
    if (chart.rules.empty())
        text += " No exception is worth a rule of its own.";
    else
        text += QString(" The chart and rules together cost %1.").arg(CostText(chart, chart.RulesCost()));
    text += QString(" No deal loses more than %1 of a bet by the chart's pick.")
                .arg(QString::number(chart.largestLoss, 'f', 3));
    return text;
}

QString RoyalText(const strategy::Chart& chart) {
    return QString("Why this order: at %1 $ a hand the royal flush pays %2 bets. The more bets it is worth, "
                   "the higher the chart puts draws to it, above pairs and high cards; at a larger bet it "
                   "is worth fewer (Compare shows what moves).")
        .arg(chart.analyzer->Stake())
        .arg(Thousands(chart.royalBets));
}

QString RuleText(const strategy::ChartRule& rule) {
    QString text = Text(rule.words);
    if (!rule.condition.empty())
        text += " " + Text(rule.condition);
    return text + ".";
}

// Shows the first example only. A rule without a mask for it gets 0, which prints the cards
// without brackets; calling front() on an empty list would be undefined.
QString RuleExample(const strategy::ChartRule& rule) {
    if (rule.examples.empty())
        return {};
    return ExampleText(rule.examples.front(), rule.exampleHeld.empty() ? 0 : rule.exampleHeld.front());
}

// "Here" is the chart this window shows, "there" the one picked in the comparison box. The switch
// has no default, so a compiler that checks enums can point out a value added later.
QString ChangeWord(strategy::ChartChange::What what) {
    switch (what) {
    case strategy::ChartChange::What::Moved:
        return "moved";
    case strategy::ChartChange::What::Added:
        return "only here";
    case strategy::ChartChange::What::Dropped:
        return "only there";
    }
    return {};
}

// Lines count from 0 in the data and from 1 on the screen: 0 becomes "1", and a negative number,
// meaning no such line, becomes a dash.
QString LineNumber(int line) {
    return line < 0 ? QString("—") : QString::number(line + 1);
}

// The table starts without rows. Columns listed in stretch share the width left over, the others
// are as wide as their contents. Because long texts wrap, whoever fills the table has to call
// resizeRowsToContents afterwards.
QTableWidget* MakeTable(QWidget* parent, const QString& name, const QString& accessible,
                        const QStringList& headings, QList<int> stretch) {
    auto* table = new QTableWidget(0, static_cast<int>(headings.size()), parent);
    table->setObjectName(name);
    table->setAccessibleName(accessible);
    table->setHorizontalHeaderLabels(headings);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setWordWrap(true);
    // Tab moves on to the other controls; the arrows move within the table.
    table->setTabKeyNavigation(false);
    for (int c = 0; c < headings.size(); ++c)
        table->horizontalHeader()->setSectionResizeMode(
            c, stretch.contains(c) ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    return table;
}

// The row must exist already, so callers set the row count first. The table owns the items and
// deletes the old one when a cell is filled again.
void FillRow(QTableWidget* table, int row, const QStringList& cells) {
    for (int c = 0; c < cells.size(); ++c)
        table->setItem(row, c, new QTableWidgetItem(cells[c]));
}

// Takes plain text and escapes it here. A caller that escaped its cells first would have the
// entities show up as text on the page.
QString HtmlTable(const QStringList& headings, const QList<QStringList>& rows) {
    QString html = "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n<tr>";
    for (const QString& heading : headings)
        html += "<th>" + heading.toHtmlEscaped() + "</th>";
    html += "</tr>\n";
    for (const QStringList& row : rows) {
        html += "<tr>";
        for (const QString& cell : row)
            html += "<td>" + cell.toHtmlEscaped() + "</td>";
        html += "</tr>\n";
    }
    return html + "</table>\n";
}

} // namespace

// The table is the Qt parent, so it owns this window, while Qt::Window still makes it a window of
// its own. The widgets are built and given their first values before the signals are connected, so
// that setting them up triggers no refresh and no write of the preferences.
ChartWindow::ChartWindow(TForm1& table, AdvisorWindow& advisor)
    : QWidget(&table, Qt::Window), m_table(table), m_advisor(advisor), m_showAction("Strategy chart") {
    setObjectName("Chart");
    setWindowTitle("Strategy chart");
    resize(kWidth, kHeight);

    m_heading = new QLabel(this);
    m_heading->setObjectName("Heading");
    m_heading->setWordWrap(true);
    m_short = new QCheckBox("&Short chart (at most 15 lines)", this);
    m_short->setObjectName("Short");
    m_short->setChecked(ShortChartChosen(m_table.DataDir));
    m_royal = new QLabel(this);
    m_royal->setObjectName("Royal");
    m_royal->setWordWrap(true);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName("Pages");
    m_lines = MakeTable(m_pages, "Lines", "Chart lines: the first line that fits the deal is the play",
                        {"Line", "Hold", "Example (held cards in brackets)"}, {1});
    m_pages->addTab(m_lines, "C&hart");

    auto* rulesPage = new QWidget(m_pages);
    m_rulesNote = new QLabel(rulesPage);
    m_rulesNote->setObjectName("RulesNote");
    m_rulesNote->setWordWrap(true);
    m_rules = MakeTable(rulesPage, "Rules", "Rules: where they apply they come before the chart's line",
                        {"Rule", "Line", "Example (held cards in brackets)", "Adds"}, {0});
    auto* rulesColumn = new QVBoxLayout(rulesPage);
    rulesColumn->addWidget(m_rulesNote);
    rulesColumn->addWidget(m_rules, 1);
    m_pages->addTab(rulesPage, "&Rules");

    m_terms = MakeTable(m_pages, "Terms", "The words the chart uses", {"Term", "Meaning", "Example"}, {1, 2});
    // The terms depend neither on the bet nor on the short or full choice, so they are filled in
    // once here and Refresh leaves them alone.
    m_terms->setRowCount(static_cast<int>(strategy::ChartTerms().size()));
    for (int t = 0; t < m_terms->rowCount(); ++t) {
        const strategy::ChartTerm& term = strategy::ChartTerms()[static_cast<std::size_t>(t)];
        FillRow(m_terms, t, {Text(term.term), Text(term.definition), Text(term.example)});
    }
    m_terms->resizeRowsToContents();
    m_pages->addTab(m_terms, "&Terms");

    // RefreshCompare recognises this page as the parent of m_changes. The table of changes has to
    // stay a direct child of it, or the comparison would not be worked out.
    auto* comparePage = new QWidget(m_pages);
    auto* compareLabel = new QLabel("Compare &with:", comparePage);
    m_compareWith = new QComboBox(comparePage);
    m_compareWith->setObjectName("CompareWith");
    // The number kept with an entry is its bet. 0 marks the casino table, which RefreshCompare
    // then looks up at kCompareCoins instead of at a bet.
    m_compareWith->addItem("the 9/6 table (5 coins, 47-card draw)", 0);
    for (const int bet : kCompareBets)
        m_compareWith->addItem(QString("%1 $ a hand").arg(bet), bet);
    compareLabel->setBuddy(m_compareWith);
    m_compareNote = new QLabel(comparePage);
    m_compareNote->setObjectName("CompareNote");
    m_compareNote->setWordWrap(true);
    m_changes = MakeTable(comparePage, "Changes", "How this chart differs from the other",
                          {"Hold", "Change", "Here", "There", "Costs there"}, {0});
    auto* compareRow = new QHBoxLayout;
    compareRow->addWidget(compareLabel);
    compareRow->addWidget(m_compareWith, 1);
    auto* compareColumn = new QVBoxLayout(comparePage);
    compareColumn->addLayout(compareRow);
    compareColumn->addWidget(m_compareNote);
    compareColumn->addWidget(m_changes, 1);
    m_pages->addTab(comparePage, "C&ompare");

    m_figures = new QLabel(this);
    m_figures->setObjectName("Figures");
    m_figures->setWordWrap(true);
    m_figures->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    // Has to follow the text flags: setting those gives a label click focus only, and Tab would
    // then skip the figures.
    m_figures->setFocusPolicy(Qt::StrongFocus);
    m_hand = new QLabel(this);
    m_hand->setObjectName("Hand");
    m_hand->setWordWrap(true);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName("Progress");
    m_progress->setAccessibleName("Working out the chart");
    // The work reports its progress as a fraction, which is shown in thousandths: 0.25 sets the
    // bar to 250.
    m_progress->setRange(0, 1000);
    m_print = new QPushButton("&Print...", this);
    m_pdf = new QPushButton("Save as P&DF...", this);
    m_html = new QPushButton("Save as HT&ML...", this);
    auto* close = new QPushButton("&Close", this);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {m_print, m_pdf, m_html})
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_heading);
    column->addWidget(m_short);
    column->addWidget(m_royal);
    column->addWidget(m_pages, 1);
    column->addWidget(m_progress);
    column->addWidget(m_figures);
    column->addWidget(m_hand);
    column->addLayout(buttons);

    connect(m_short, &QCheckBox::toggled, this, [this](bool shortChart) {
        // One choice for every window that quotes the chart.
        ChooseShortChart(m_table.DataDir, shortChart);
        Refresh();
        m_advisor.RefreshChartLine();
    });
    connect(m_pages, &QTabWidget::currentChanged, this, [this] { RefreshCompare(); });
    connect(m_compareWith, &QComboBox::currentIndexChanged, this, [this] { RefreshCompare(); });
    connect(m_print, &QPushButton::clicked, this, [this] { Print(); });
    connect(m_pdf, &QPushButton::clicked, this, [this] { ChoosePdf(); });
    connect(m_html, &QPushButton::clicked, this, [this] { ChooseHtml(); });
    connect(close, &QPushButton::clicked, this, [this] { SetShown(false); });

    m_showAction.setShortcut(Qt::Key_F7);
    m_showAction.setCheckable(true);
    m_showAction.setShortcutVisibleInContextMenu(true);
    m_table.AddTableAction(&m_showAction);
    // Added to this window as well as to the table, so that F7 also closes the chart while the
    // chart has the focus.
    addAction(&m_showAction);
    // triggered comes from the user's click or key, not from setChecked. SetShown can therefore
    // tick the action itself without being called again.
    connect(&m_showAction, &QAction::triggered, this, [this](bool shown) { SetShown(shown); });

    m_tick.setInterval(100);
    connect(&m_tick, &QTimer::timeout, this, [this] { Tick(); });
    // A new bet shows its own chart.
    connect(m_table.Edit1, &QLineEdit::textChanged, this, [this] {
        if (isVisible())
            Refresh();
    });
    // A new hand, hold or draw, or the holds shown, moves the highlight.
    connect(&m_advisor, &AdvisorWindow::HandChanged, this, [this] {
        if (isVisible())
            RefreshHand();
    });
    // The advisor names the chart's line of each hand and the return of perfect play: it
    // asks for the charts here.
    m_advisor.SetChartSource([this](std::int64_t stake) { return ChartsFor(stake, ChartWork::kGameTable); });
}

// Waits for a comparison still running, because a QThread must not be deleted before its thread
// has ended. Then it takes back the functions given to the advisor and the practice window: both
// capture this window and must not be called once it is gone.
ChartWindow::~ChartWindow() {
    m_tick.stop();
    if (m_comparing) {
        m_comparing->wait();
        delete m_comparing;
    }
    m_advisor.SetChartSource({});
    if (m_practice)
        m_practice->SetChartLine({});
}

// Gives null while the chart is still to be worked out, asks for it and starts the timer; Tick
// then tells the windows to ask again. The pointer shares no ownership and relies on m_work
// holding the set, so use it at once and don't store it.
const strategy::ChartSet* ChartWindow::ChartsFor(std::int64_t stake, const std::string& table) {
    const auto set = m_work.For(stake, table);
    if (!set) {
        m_work.Want(stake, table);
        FollowWork();
        return nullptr;
    }
    return set.get();
}

// Call it after Want: without running work it does nothing. The timer is stopped again by Tick
// once the work is over.
void ChartWindow::FollowWork() {
    // Started once: restarted at every ask, it would never come round while asks follow
    // each other more often than it ticks.
    if (m_work.Running() && !m_tick.isActive())
        m_tick.start();
}

// Gives practice a function that names the chart's advice for a deal. An empty text means that the
// chart is not ready yet; Tick has practice ask again when it is. The stored choice is read at
// each call, so a change made in the chart window counts from the next question on.
void ChartWindow::FeedPractice(PracticeWindow& practice) {
    m_practice = &practice;
    practice.SetChartLine([this](practice::DrillKind kind, const practice::Deal& deal,
                                 const practice::Check&) {
        // Stake and pay table come from the drill's deal, so practice can ask for another chart
        // than the one this window shows.
        const strategy::ChartSet* set = ChartsFor(deal.stake, practice::DrillTable(kind).name);
        return set ? Text(ChartAdviceText(ChosenChart(*set, ShortChartChosen(m_table.DataDir)), deal.cards))
                   : QString();
    });
}

// Null until Refresh has found a chart for the bet. The result points into m_set and holds only
// until m_set is replaced. The tick box decides between short and full here, not the preferences
// file.
const strategy::Chart* ChartWindow::Shown() const {
    if (!m_set)
        return nullptr;
    return &ChosenChart(*m_set, m_short->isChecked());
}

const strategy::Chart* ChartWindow::Compared() {
    const int bet = m_compareWith->currentData().toInt();
    const strategy::ChartSet* set =
        bet > 0 ? ChartsFor(bet, ChartWork::kGameTable) : ChartsFor(kCompareCoins, kCompareTable);
    return set ? &ChosenChart(*set, m_short->isChecked()) : nullptr;
}

// Without a bet there is still a chart to show, the one at kNoBetStake; Refresh says so in the
// heading.
std::int64_t ChartWindow::Stake() const {
    const std::int32_t bet = m_table.BetShown();
    return bet > 0 ? bet : kNoBetStake;
}

// The menu action, F7, the Close button and Escape all come through here, which keeps the action's
// tick in step with the window. Closing the window by its frame goes to closeEvent instead.
void ChartWindow::SetShown(bool shown) {
    m_showAction.setChecked(shown);
    if (shown) {
        {
            // Another window or copy of the game may have made the choice meanwhile.
            const QSignalBlocker quiet(m_short);
            // Without the blocker a changed tick would run the toggled handler, which writes the
            // choice just read back to the file and refreshes once more than needed.
            m_short->setChecked(ShortChartChosen(m_table.DataDir));
        }
        // Contents and a first position are set while the window is hidden, so that it does not
        // appear empty or far from its final place.
        Refresh();
        Place();
        show();
        // The frame is known only now.
        Place();
        raise();
        activateWindow();
        m_lines->setFocus();
    } else {
        hide();
    }
}

// Gives the rectangle with the frame included. It tries four places in turn: beside the table and
// clear of the advisor, in a free band of the screen, beside the table but over the advisor, and
// at last the band whatever its size.
QRect ChartWindow::DefaultGeometry() const {
    const QRect area = TableScreenArea(&m_table);
    const QRect felt = ScreenRect(m_table.Panel1);
    // Two lists are kept apart on purpose: table holds what must stay visible of the table, keep
    // adds the advisor's window. The later attempt with table alone is what allows the advisor to
    // be covered.
    const QList<QRect> table = m_advisor.KeepClear();
    QList<QRect> keep = table;
    if (m_advisor.isVisible())
        keep << m_advisor.frameGeometry();
    const QSize frame = frameGeometry().size() - size();
    const auto beside = [&](const QList<QRect>& clear) -> std::optional<QRect> {
        // At its width where there is room, else as narrow as it reads well.
        for (const int width : {kWidth, kNarrowest}) {
            // The frame is added to the wanted size and to the least height alike. With a frame of
            // 16 by 39 the first try asks for 656 by 599 and accepts a height down to 339.
            const QRect place = PlaceBesideTable(area, felt, clear, QSize(width, kHeight) + frame,
                                                 kLowest + frame.height(), kGap);
            // The place is checked and not taken on trust: if it covers something at 640 wide, the
            // loop tries 420, and if that fails too the caller goes on to its next choice.
            if (CoversNothing(area, clear, place))
                return place;
        }
        return std::nullopt;
    };
    if (const auto place = beside(keep))
        return *place;
    // No room beside the table: the free band around it and the windows beside it, when
    // the chart fits there.
    const QRect band =
        PlaceInFreeBand(QSize(kWidth, kHeight) + frame, area, TakenBesideTable(&m_table, this));
    // The band may have shrunk the window, so it counts only if the inside stays readable: with a
    // frame of 16 by 39, at least 436 by 339.
    if (band.width() >= kNarrowest + frame.width() && band.height() >= kLowest + frame.height())
        return band;
    // A screen this small: over the advisor rather than over the table's cards, buttons or
    // player box.
    if (const auto place = beside(table))
        return *place;
    return band;
}

void ChartWindow::Place() {
    const QRect area = TableScreenArea(&m_table);
    QList<QRect> keep = m_advisor.KeepClear();
    if (m_advisor.isVisible())
        keep << m_advisor.frameGeometry();
    // Where the player put it, while that covers nothing of the table's.
    if (m_placed && isVisible() && CoversNothing(area, keep, frameGeometry()))
        return;
    const QRect place = DefaultGeometry();
    move(place.topLeft());
    // DefaultGeometry counts the frame, resize does not, so the frame comes off here. Before the
    // first showing it is not known yet, which is why SetShown calls this a second time.
    resize(place.size() - (frameGeometry().size() - size()));
    // Stays false after the call made while the window is hidden, so the call right after show()
    // works the place out again with the real frame. From then on a position that covers nothing
    // is left as it is.
    m_placed = isVisible();
}

// Runs every 100 ms while charts are being worked out. When Poll reports news, the advisor,
// practice and this window ask for their charts again and find those that are ready.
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
    // Checked last, because the refreshes above may have asked for another chart; stopping the
    // timer earlier would leave that one unnoticed.
    if (!m_work.Running())
        m_tick.stop();
}

// Brings the whole window up to the bet now shown. Without a chart it asks for one, empties the
// pages and shows the progress bar, and Tick calls it again later. With a chart it fills the pages
// and then updates the hand and the comparison.
void ChartWindow::Refresh() {
    const std::int64_t stake = Stake();
    // Sharing ownership here keeps the chart alive for as long as the window shows it, whatever
    // becomes of it in m_work.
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
        FollowWork();
        m_heading->setText("Working out the strategy chart " + at + "...");
        // Forgets what was listed, since the tables are emptied below. Going from a ready bet to
        // one still being worked out and back gives the same chart again, and without this its
        // rows would stay empty.
        m_listed = nullptr;
        // The old rows belong to another bet and must not stand under a heading that names the new
        // one.
        for (QTableWidget* table : {m_lines, m_rules, m_changes})
            table->setRowCount(0);
        m_royal->clear();
        m_rulesNote->clear();
        m_compareNote->clear();
        m_figures->clear();
        m_hand->clear();
        m_progress->show();
        m_progress->setValue(static_cast<int>(m_work.Done() * 1000));
        return;
    }
    // Has to come before RefreshCompare at the end, which shows the bar again while the other
    // chart is being worked out.
    m_progress->hide();
    m_heading->setText(
        QString("%1 strategy chart %2. Play the first line that fits the deal, unless a rule says "
                "otherwise; where a line fits more than one hold, keep more cards, then the lower ones.")
            .arg(m_short->isChecked() ? "Short" : "Full", at));
    // Compares the address, not the contents. A refresh that finds the same chart skips the
    // refill, so the tables are not rebuilt for nothing; another bet or a change between short and
    // full gives another chart object and fills them anew.
    if (chart != m_listed) {
        m_listed = chart;
        m_lines->setRowCount(static_cast<int>(chart->lines.size()));
        for (int l = 0; l < static_cast<int>(chart->lines.size()); ++l) {
            const strategy::ChartLine& line = chart->lines[static_cast<std::size_t>(l)];
            FillRow(m_lines, l,
                    {QString::number(l + 1), Text(line.words), ExampleText(line.example, line.exampleHeld)});
        }
        m_lines->resizeRowsToContents();
        m_rules->setRowCount(static_cast<int>(chart->rules.size()));
        for (int r = 0; r < static_cast<int>(chart->rules.size()); ++r) {
            const strategy::ChartRule& rule = chart->rules[static_cast<std::size_t>(r)];
            FillRow(
                m_rules, r,
                {RuleText(rule), QString::number(rule.line + 1), RuleExample(rule), Percent(rule.gain, 5)});
        }
        m_rules->resizeRowsToContents();
        m_rulesNote->setText(
            chart->rules.empty()
                ? QString("This chart needs no rule: no exception to it is worth remembering.")
                : QString("Where a rule applies it comes before the chart's line. The chart alone costs %1; "
                          "with these rules, %2. \"Adds\" is what each rule is worth, in % of the bet.")
                      .arg(CostText(*chart, chart->Cost()), CostText(*chart, chart->RulesCost())));
        // 1 is the place of the Rules page in the order in which the constructor adds the pages. A
        // page put in before it would get this title instead.
        m_pages->setTabText(1, QString("&Rules (%1)").arg(chart->rules.size()));
        m_royal->setText(RoyalText(*chart));
        m_figures->setText(FiguresText(*chart));
    }
    // Comes after the lines are filled, because it selects one of their rows.
    RefreshHand();
    RefreshCompare();
}

// Clears highlight and text first, so that each early return below leaves nothing from an earlier
// hand.
void ChartWindow::RefreshHand() {
    const strategy::Chart* chart = Shown();
    m_lines->clearSelection();
    m_hand->clear();
    if (!chart)
        return;
    // The hand's line only once its holds are shown: in "after I hold" the player decides
    // first, and neither the highlight nor the line gives the answer away.
    Advisor& advisor = m_advisor.Controller();
    // The hand must have been dealt at this chart's stake. After a change of bet the order of
    // lines can differ, and the highlight would mark a line that does not belong to the hand.
    if (!advisor.HasHand() || advisor.Stake() != chart->analyzer->Stake())
        return;
    if (!advisor.Shown()) {
        m_hand->setText("The hand in play: its line shows once you have drawn (or at F9).");
        return;
    }
    // The pick holds two answers: what the chart's line keeps, and what is kept once the rules are
    // applied. The row highlighted is the chart's line even where a rule overrules it.
    const strategy::RulePick pick = strategy::ChartWithRulesFor(*chart, advisor.Dealt());
    m_lines->selectRow(pick.chart.line);
    m_lines->scrollToItem(m_lines->item(pick.chart.line, 0));
    QString text = QString("%1: line %2, keep %3.")
                       .arg(advisor.Holding() ? "The hand in play" : "The last hand")
                       .arg(pick.chart.line + 1)
                       .arg(Text(strategy::HeldCardsText(advisor.Dealt(), pick.chart.held)));
    // The rule is mentioned only when it changes the cards to keep. If rule and line agree, the
    // line's text above says it all.
    if (pick.rule >= 0 && pick.held != pick.chart.held)
        text += QString(" Rule %1 applies: keep %2.")
                    .arg(pick.rule + 1)
                    .arg(Text(strategy::HeldCardsText(advisor.Dealt(), pick.held)));
    m_hand->setText(text);
}

// Moves the comparison one step on at each call: ask for the other chart, then compare the two on
// a thread, then show the result. It returns after each step and is called again by way of Tick
// and Refresh when the chart is ready, and by the finished handler when the thread is done.
void ChartWindow::RefreshCompare() {
    // Another chart is worked out only while the comparison is looked at.
    if (!isVisible() || m_pages->currentWidget() != m_changes->parentWidget())
        return;
    // Refresh has already asked for this window's own chart and comes back here once it is there.
    if (!m_set)
        return;
    const QString there = m_compareWith->currentText();
    const int bet = m_compareWith->currentData().toInt();
    const std::string table = bet > 0 ? ChartWork::kGameTable : kCompareTable;
    const std::int64_t stake = bet > 0 ? bet : kCompareCoins;
    // Taken as a shared pointer, not through ChartsFor, because the thread below needs the set to
    // stay alive while it works.
    const std::shared_ptr<const strategy::ChartSet> other = m_work.For(stake, table);
    if (!other) {
        ChartsFor(stake, table); // asks for it
        m_changes->setRowCount(0);
        m_compareNote->setText("Working out the chart of " + there + "...");
        m_progress->show();
        return;
    }
    const bool shortChart = m_short->isChecked();
    // A finished comparison fits only if both sets and the short or full choice are the same as
    // now. This test also ends the cycle: without it the call from the finished handler would
    // start the same comparison over and over.
    if (m_comparison && m_comparison->mine == m_set && m_comparison->other == other &&
        m_comparison->shortChart == shortChart) {
        ShowComparison();
        return;
    }
    m_changes->setRowCount(0);
    m_compareNote->setText("Working out the comparison with " + there + "...");
    if (m_comparing)
        return; // looked at again when the one going ends
    // Both functions below hold this object. The thread writes only its changes and the window
    // reads them after the thread has finished, so no lock is needed. The charts in it live on
    // even if the bet changes meanwhile.
    auto next = std::make_shared<Comparison>();
    next->mine = m_set;
    next->other = other;
    next->shortChart = shortChart;
    m_comparing = QThread::create([next] {
        next->changes = strategy::CompareCharts(ChosenChart(*next->mine, next->shortChart),
                                                ChosenChart(*next->other, next->shortChart));
    });
    // With this window as context the function runs on the window's own thread, where widgets may
    // be touched. finished is sent shortly before the thread has really ended, hence wait() before
    // the delete.
    connect(m_comparing, &QThread::finished, this, [this, next] {
        m_comparing->wait();
        delete m_comparing;
        // Must be null before RefreshCompare is called, which otherwise returns as if a comparison
        // were still going. If 100 was picked while 50 was being compared, the result for 50 does
        // not match there and the one for 100 starts.
        m_comparing = nullptr;
        m_comparison = next;
        RefreshCompare();
    });
    m_comparing->start(QThread::LowPriority);
}

// Call it only with m_comparison set and matching the current choice, as RefreshCompare makes
// sure. Both charts are taken from the comparison, so that counts, royal values and rows belong
// together.
void ChartWindow::ShowComparison() {
    const std::vector<strategy::ChartChange>& changes = m_comparison->changes;
    const strategy::Chart& mine = ChosenChart(*m_comparison->mine, m_comparison->shortChart);
    const strategy::Chart& other = ChosenChart(*m_comparison->other, m_comparison->shortChart);
    const QString there = m_compareWith->currentText();
    m_changes->setRowCount(static_cast<int>(changes.size()));
    for (int c = 0; c < static_cast<int>(changes.size()); ++c) {
        const strategy::ChartChange& change = changes[static_cast<std::size_t>(c)];
        FillRow(m_changes, c,
                {Text(change.words), ChangeWord(change.what), LineNumber(change.mineLine),
                 LineNumber(change.otherLine), Percent(change.costAtOther, 4)});
    }
    m_changes->resizeRowsToContents();
    m_compareNote->setText(
        changes.empty()
            ? QString("This chart and the one of %1 agree line for line.").arg(there)
            : QString(
                  "This chart (%1 lines) beside the one of %2 (%3 lines): each line that moved, that only "
                  "this chart has, or that only the other has. \"Costs there\" is what playing this "
                  "chart's way would cost at the other, in % of its bet. There the royal flush pays "
                  "%4 bets, here %5.")
                  .arg(mine.lines.size())
                  .arg(there)
                  .arg(other.lines.size())
                  .arg(Thousands(other.royalBets), Thousands(mine.royalBets)));
}

// Builds the whole page as one string for saving, PDF and print, from the same helpers that fill
// the window, so that paper and screen say the same. Without a chart it is empty.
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
    html += "<p>Play the first line that fits the deal, unless a rule below says otherwise. Where a line "
            "fits more than one hold, keep more cards, then the lower ones.</p>\n";
    html += "<p>" + RoyalText(*chart).toHtmlEscaped() + "</p>\n";
    QList<QStringList> rows;
    for (std::size_t l = 0; l < chart->lines.size(); ++l) {
        const strategy::ChartLine& line = chart->lines[l];
        rows << QStringList{QString::number(l + 1), Text(line.words),
                            ExampleText(line.example, line.exampleHeld)};
    }
    html += HtmlTable({"Line", "Hold", "Example (held cards in brackets)"}, rows);
    html += "<p>" + FiguresText(*chart).toHtmlEscaped() + "</p>\n";
    html += "<h2>Rules</h2>\n";
    if (chart->rules.empty()) {
        html += "<p>This chart needs no rule: no exception to it is worth remembering.</p>\n";
    } else {
        html += "<p>Where a rule applies it comes before the chart's line.</p>\n";
        // The list is used again for each table; without clearing it the chart's lines would come
        // up once more among the rules.
        rows.clear();
        for (std::size_t r = 0; r < chart->rules.size(); ++r) {
            const strategy::ChartRule& rule = chart->rules[r];
            rows << QStringList{QString::number(r + 1), RuleText(rule), QString::number(rule.line + 1),
                                RuleExample(rule), Percent(rule.gain, 5)};
        }
        html += HtmlTable({"Rule", "What", "Line", "Example (held cards in brackets)", "Adds (of the bet)"},
                          rows);
    }
    html += "<h2>Terms</h2>\n";
    rows.clear();
    for (const strategy::ChartTerm& term : strategy::ChartTerms())
        rows << QStringList{Text(term.term), Text(term.definition), Text(term.example)};
    html += HtmlTable({"Term", "Meaning", "Example"}, rows);
    if (!chart->exceptions.empty()) {
        html += "<h2>Costliest exceptions</h2>\n<ul>\n";
        // 31 has all five bits set, so the first text names the whole deal. These entries do not
        // pass through HtmlTable and are escaped one by one.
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

// False means that the player has already been told of the error, so the caller need not report it
// again. The same holds for SavePdf.
bool ChartWindow::SaveHtml(const QString& path) {
    try {
        WriteLines(path, Html().split('\n'));
        return true;
    } catch (const IoError& error) {
        m_table.ShowIoError(error, path, "Choose another folder or name.");
        return false;
    }
}

// Builds the PDF in memory first and opens the file only when the bytes are complete, so trouble
// in drawing the pages cannot leave half a file.
bool ChartWindow::SavePdf(const QString& path) {
    QByteArray bytes;
    {
        // The inner block ends before the bytes are used: document, writer and buffer are
        // destroyed in that order, so the writer has finished while its buffer still exists.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setTitle(windowTitle());
        writer.setCreator("Quintrel");
        QTextDocument document;
        document.setHtml(Html());
        document.print(&writer);
    }
    try {
        ReplacingFile file(path);
        file.Write(bytes);
        // If Write throws, this line is not reached and the error goes to the handler below.
        file.Commit();
        return true;
    } catch (const IoError& error) {
        m_table.ShowIoError(error, path, "Choose another folder or name.");
        return false;
    }
}

// Gives the path to write to, or an empty string when the player cancels or declines to replace a
// file. A name without the suffix gets it added: "chart" becomes "chart.pdf" and "chart.v2"
// becomes "chart.v2.pdf", while "page.htm" stays as it is for HTML.
QString ChartWindow::AskSavePath(const QString& suggested, const QString& filter, const QString& suffix) {
    const auto chosen =
        m_table.services().dialogs->SaveFile(this, QDir::homePath() + "/" + suggested, filter);
    if (!chosen || chosen->isEmpty())
        return {};
    QString path = *chosen;
    const QString name = QFileInfo(path).fileName();
    if (name.endsWith(suffix, Qt::CaseInsensitive) ||
        (suffix == ".html" && name.endsWith(".htm", Qt::CaseInsensitive)))
        return path;
    // The dialog asked before replacing the name as typed; the name with its suffix is
    // another file.
    path += suffix;
    const QFileInfo file(path);
    // exists() follows a link and says no when its target is missing, so isSymLink() is asked too
    // and such a name is not taken without a question.
    if ((file.exists() || file.isSymLink()) &&
        !m_table.services().dialogs->Confirm("\"" + file.fileName() +
                                             "\" already exists.\nDo you want to replace it?"))
        return {};
    return path;
}

void ChartWindow::ChoosePdf() {
    const strategy::Chart* chart = Shown();
    if (!chart)
        return;
    // The suggested name carries the chart's stake, as in "quintrel-chart-100.pdf", so that charts
    // saved at different bets do not replace each other.
    const QString path = AskSavePath(QString("quintrel-chart-%1.pdf").arg(chart->analyzer->Stake()),
                                     "PDF files (*.pdf)", ".pdf");
    if (!path.isEmpty())
        SavePdf(path);
}

void ChartWindow::ChooseHtml() {
    const strategy::Chart* chart = Shown();
    if (!chart)
        return;
    const QString path = AskSavePath(QString("quintrel-chart-%1.html").arg(chart->analyzer->Stake()),
                                     "HTML pages (*.html *.htm)", ".html");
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

// Escape goes through SetShown, so the menu action loses its tick as well. Other keys are passed
// on to QWidget.
void ChartWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        SetShown(false);
        return;
    }
    QWidget::keyPressEvent(event);
}

// Reached when the window is closed by its frame, which bypasses SetShown, so the tick is removed
// here. Accepting the event hides the window without deleting it, and F7 can show it again.
void ChartWindow::closeEvent(QCloseEvent* event) {
    m_showAction.setChecked(false);
    event->accept();
}

// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/stats/statswindow.h"

#include "store/textfile.h"
#include "ui/placement.h"
#include "ui/platform.h"
#include "ui/review/reviewwindow.h"
#include "ui/widgets.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QScatterSeries>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

namespace {

// Builds and fills a player's statistics window from a StatsRecorder, which holds the numbers; the
// window keeps only labels, charts and the state of a running export. The constructor lays out
// empty widgets and ends with Refresh, which reads the recorder again and writes each figure,
// table cell and chart anew, so a change in the recorder shows only after another Refresh. ShowFor
// finds or makes the window, refreshes and places it. An export is started by ExportClick and then
// polled by a timer through ExportTick, which alone ends it and gives the buttons back. ClearClick
// empties the recorder's data and refreshes.
const QColor kGreen(0, 128, 0);
const QColor kDarkGreen(0, 96, 0);
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QString kNone = QStringLiteral("-");
// The button bar's margin at each side and the gap between its buttons.
constexpr int kBarMargin = 12;
// Serves both as the rows' spacing and in resizeEvent's sum of the width needed, so the two stay
// in step when it changes.
constexpr int kButtonGap = 8;

QFont TextFont(int pixelSize, bool bold = true) {
    return PixelFont("Times New Roman", pixelSize, bold);
}

// The C locale keeps the text the same on every desktop: 5 with two decimals is "5.00 $".
QString Dollars(double amount, int decimals = 0) {
    return QLocale::c().toString(amount, 'f', decimals) + " $";
}

// A share or rate in percent, with enough decimals to show the rare hands.
QString Percent(std::optional<double> percent) {
    // An empty value means there is nothing to take a share of, which is shown as a dash and so
    // stays distinct from a real 0.0 %.
    if (!percent)
        return kNone;
    const double p = *percent;
    // Exactly 0 and values from 10 up get one decimal, 0.1 up to 10 two, smaller ones four: 42.13
    // gives "42.1 %", 2.5 gives "2.50 %" and 0.0025 gives "0.0025 %", which two decimals would
    // have shown as zero.
    const int decimals = p == 0 || p >= 10 ? 1 : p >= 0.1 ? 2 : 4;
    return QString::number(p, 'f', decimals) + " %";
}

// An invalid time stands for an event that has not happened yet and gives a dash. The C locale
// keeps the month names English, like the rest of the window.
QString Date(const QDateTime& time) {
    return time.isValid() ? QLocale::c().toString(time.toLocalTime(), "d MMM yyyy hh:mm") : kNone;
}

QLabel* MakeLabel(const QString& text, int pixelSize, bool bold, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(TextFont(pixelSize, bold));
    SetTextColour(label, kBlack);
    return label;
}

// The charts in the table's colours: green paper, darker green plot, black writing.
QChart* MakeChart(const QString& title) {
    // The chart has no parent here. It belongs to the caller until Replace hands it to a view.
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->setTitleFont(TextFont(15));
    chart->setTitleBrush(kBlack);
    chart->setBackgroundBrush(kGreen);
    chart->setBackgroundRoundness(0);
    chart->setPlotAreaBackgroundBrush(kDarkGreen);
    chart->setPlotAreaBackgroundVisible(true);
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->legend()->setFont(TextFont(13));
    chart->legend()->setLabelColor(kBlack);
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

// Shows a new chart in the view; the view does not delete the chart it showed before.
void Replace(QChartView* view, QChart* chart) {
    // The old chart must be fetched before setChart, which takes ownership of the new one and
    // releases the old one to the caller. Without the delete, every refresh would leak a chart
    // with its series and axes.
    QChart* old = view->chart();
    view->setChart(chart);
    delete old;
}

// Sets only looks, no range or ticks, so it can be called before or after applyNiceNumbers.
void StyleAxis(QAbstractAxis* axis) {
    axis->setLabelsFont(TextFont(12, false));
    axis->setLabelsColor(kBlack);
    axis->setTitleFont(TextFont(13));
    axis->setTitleBrush(kBlack);
    axis->setLinePenColor(kBlack);
    axis->setGridLineColor(QColor(0, 150, 0));
}

// Short names for the chart's axis; the tables beside it carry the full ones.
const char* const kShortNames[10] = {"Nothing", "Jacks+",     "Two Pair", "Three",      "Straight",
                                     "Flush",   "Full House", "Four",     "Str. Flush", "Royal"};

} // namespace

// One row of the figures: the same `text` function formats the session's numbers into one label
// and the lifetime's into the other. The labels are children of the panel, so a Figure does not
// own them.
struct StatsWindow::Figure {
    QLabel* session;
    QLabel* life;
    std::function<QString(const PlayerStats&)> text;
};

// Creates every widget once; later updates only change texts and swap charts. The recorder and the
// dialogs are kept as references and must outlive the window.
StatsWindow::StatsWindow(StatsRecorder& recorder, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), m_recorder(recorder), m_dialogs(dialogs) {
    setObjectName("StatsWindow");
    setWindowTitle("Statistics");
    // Beside the table, or on a small screen, the window may get less room than its
    // page: the page scrolls, while the buttons stay in sight below it.
    resize(1000, 720);
    // The small minimum lets the window shrink well below its page. The resize above sends no
    // resizeEvent yet: Qt holds it back until the window is shown, when the buttons that
    // resizeEvent measures exist.
    setMinimumSize(48, 48);
    // This call also has to give the window its layout: nothing else here sets one, and the button
    // bar is added to layout() further down.
    QWidget* page = ScrollingPage(this, QSize(1000, kPageHeight), kBlack);
    // Set on both the panel and the button bar, because the bar is not inside the panel and would
    // not inherit its style sheet.
    const QString style =
        "QPushButton { color: black; background: transparent; border: 1px solid; padding: 4px 14px;"
        "  border-color: #3aa83a #005a00 #005a00 #3aa83a; }"
        "QPushButton:hover { border-color: #9fdf9f #004d00 #004d00 #9fdf9f; background: #0a8f0a; }"
        "QPushButton:pressed { border-color: #004d00 #9fdf9f #9fdf9f #004d00; background: #007000; }"
        "QFrame#rule { background: #005a00; }"
        "QProgressBar { border: 1px solid; border-color: #005a00 #3aa83a #3aa83a #005a00;"
        "  background: #006000; max-height: 12px; }"
        "QProgressBar::chunk { background: black; }";

    auto* panel = new BevelPanel(kGreen, BevelPanel::Bevel::Raised, BevelPanel::Bevel::Raised, 4, page);
    panel->setObjectName("Panel1");
    // Leaves 8 pixels of the page free above and at both sides (8 + 984 = 992 of 1000) and none
    // below (8 + 652 = 660), where the button bar follows.
    panel->setGeometry(8, 8, 984, kPageHeight - 8);
    panel->setStyleSheet(style);

    auto* outer = new QVBoxLayout(panel);
    outer->setContentsMargins(16, 10, 16, 12);
    outer->setSpacing(6);
    m_title = MakeLabel(QString(), 22, true, panel);
    m_title->setObjectName("title");
    outer->addWidget(m_title);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(14);
    outer->addLayout(columns, 1);

    // Left: the figures, then the final hands.
    auto* left = new QVBoxLayout;
    left->setSpacing(4);
    columns->addLayout(left, 0);
    auto* figures = new QGridLayout;
    figures->setHorizontalSpacing(12);
    figures->setVerticalSpacing(2);
    left->addLayout(figures);
    figures->addWidget(MakeLabel("This session", 15, true, panel), 0, 1, Qt::AlignRight);
    figures->addWidget(MakeLabel("All time", 15, true, panel), 0, 2, Qt::AlignRight);
    int row = 1;
    // Adds one row and registers it for Refresh. The lambda captures the local `row` by reference,
    // so it may be used only within this constructor.
    auto add = [&](const QString& key, const QString& caption,
                   std::function<QString(const PlayerStats&)> text) {
        // A caption that starts with spaces is a detail of the row above: the spaces indent it and
        // it is written without bold.
        figures->addWidget(MakeLabel(caption, 15, !caption.startsWith(' '), panel), row, 0);
        Figure figure{MakeLabel(QString(), 15, false, panel), MakeLabel(QString(), 15, false, panel),
                      std::move(text)};
        figure.session->setObjectName(key + "Session");
        figure.life->setObjectName(key + "Life");
        figures->addWidget(figure.session, row, 1, Qt::AlignRight);
        figures->addWidget(figure.life, row, 2, Qt::AlignRight);
        m_figures.push_back(std::move(figure));
        ++row;
    };
    add("hands", "Hands played", [](const PlayerStats& s) { return QString::number(s.hands); });
    add("staked", "Total staked", [](const PlayerStats& s) { return Dollars(s.staked); });
    add("paid", "Paid by the pay table", [](const PlayerStats& s) { return Dollars(s.paid); });
    add("return", "Return", [](const PlayerStats& s) { return Percent(s.ReturnPercent()); });
    // A biggest win of 0 means no win so far and shows a dash rather than "0 $".
    add("biggestWin", "Biggest win",
        [](const PlayerStats& s) { return s.biggestWin > 0 ? Dollars(s.biggestWin) : kNone; });
    add("biggestWinTime", "    won on", [](const PlayerStats& s) { return Date(s.biggestWinTime); });
    add("bestHand", "Best hand",
        [](const PlayerStats& s) { return s.bestCategory >= 0 ? CategoryName(s.bestCategory) : kNone; });
    add("bestHandTime", "    played on", [](const PlayerStats& s) { return Date(s.bestTime); });
    add("doubleUps", "Double-ups offered / taken",
        [](const PlayerStats& s) { return QString("%1 / %2").arg(s.doubleOffered).arg(s.doubleTaken); });
    add("doubleWon", "    won / lost",
        [](const PlayerStats& s) { return QString("%1 / %2").arg(s.doubleWon).arg(s.doubleLost); });
    // A gain gets an explicit plus; a loss carries its own minus. So 50 reads "+50 $", 0 reads "0
    // $" and -20 reads "-20 $".
    add("doubleNet", "    net", [](const PlayerStats& s) {
        return (s.doubleNet > 0 ? "+" : "") + Dollars(static_cast<double>(s.doubleNet));
    });
    add("loans", "Loans taken / repaid",
        [](const PlayerStats& s) { return QString("%1 / %2").arg(s.loansTaken).arg(s.loansRepaid); });
    add("bankruptcies", "Bankruptcies / resets",
        [](const PlayerStats& s) { return QString("%1 / %2").arg(s.bankruptcies).arg(s.resets); });
    // Counts only hands the advisor has judged, so the second number can be lower than the hands
    // played. With none judged there is nothing to compare, hence the dash.
    add("bestHolds", "Holds among the best", [](const PlayerStats& s) {
        return s.advisedHands > 0 ? QString("%1 of %2").arg(s.bestHolds).arg(s.advisedHands) : kNone;
    });
    add("holdCost", "Expected cost of the others", [](const PlayerStats& s) {
        return s.advisedHands > 0 ? Dollars(s.holdCost, 2) + " (" + Percent(s.HoldCostPercent()) + ")"
                                  : kNone;
    });

    left->addSpacing(14);
    auto* categories = new QGridLayout;
    categories->setHorizontalSpacing(12);
    categories->setVerticalSpacing(2);
    left->addLayout(categories);
    const QStringList heads{"Final hand", "This session", "All time", "Perfect play"};
    for (int column = 0; column < heads.size(); ++column)
        categories->addWidget(MakeLabel(heads[column], 15, true, panel), 0, column,
                              column == 0 ? Qt::AlignLeft : Qt::AlignRight);
    // The pay table's order: the royal flush at the top.
    for (HandCategory c = kRoyalFlush; c >= kNothing; --c) {
        const int line = 1 + kRoyalFlush - c;
        categories->addWidget(MakeLabel(CategoryName(c), 15, true, panel), line, 0);
        for (int column = 1; column < 4; ++column) {
            QLabel* cell = MakeLabel(QString(), 15, false, panel);
            cell->setObjectName(QString("category%1_%2").arg(c).arg(column));
            categories->addWidget(cell, line, column, Qt::AlignRight);
            // The cells are indexed by category, not by grid line, so FillCategories need not know
            // the display order. Column 0 holds the name and has no cell, hence the minus one:
            // "This session" in column 1 is cell 0.
            m_categoryCells[c][column - 1] = cell;
        }
    }
    // Takes up the spare height, so the two grids stay together at the top instead of spreading
    // out.
    left->addStretch(1);

    // Right: the two charts.
    auto* right = new QVBoxLayout;
    right->setSpacing(8);
    columns->addLayout(right, 1);
    m_cashChart = new QChartView(panel);
    m_cashChart->setObjectName("cashChart");
    m_categoryChart = new QChartView(panel);
    m_categoryChart->setObjectName("categoryChart");
    for (QChartView* view : {m_cashChart, m_categoryChart}) {
        view->setRenderHint(QPainter::Antialiasing);
        view->setFrameShape(QFrame::NoFrame);
        view->setBackgroundBrush(kGreen);
        right->addWidget(view, 1);
    }

    m_setAside = MakeLabel(QString(), 12, false, panel);
    m_setAside->setObjectName("setAside");
    m_setAside->setWordWrap(true);
    outer->addWidget(m_setAside);

    // The parent is the window, not the page, which keeps the bar out of the scrolled area.
    m_buttonBar = new BevelPanel(kGreen, BevelPanel::Bevel::Raised, BevelPanel::Bevel::Raised, 4, this);
    m_buttonBar->setObjectName("buttonBar");
    m_buttonBar->setStyleSheet(style);
    layout()->addWidget(m_buttonBar);
    auto* rows = new QVBoxLayout(m_buttonBar);
    rows->setContentsMargins(kBarMargin, 6, kBarMargin, 6);
    rows->setSpacing(4);
    // The reference to the pointer matters: it stores each new row in m_buttonRows, where
    // ArrangeButtons expects both to exist. The second row stays empty while one row is enough.
    for (QHBoxLayout*& row : m_buttonRows) {
        row = new QHBoxLayout;
        row->setSpacing(kButtonGap);
        rows->addLayout(row);
    }
    QWidget* bar = m_buttonBar;
    m_exportButton = new QPushButton("&Export hand history...", bar);
    m_exportButton->setObjectName("btExport");
    m_cancelExport = new QPushButton("C&ancel export", bar);
    m_cancelExport->setObjectName("btCancelExport");
    m_cancelExport->hide();
    m_clear = new QPushButton("C&lear statistics and history...", bar);
    m_clear->setObjectName("btClear");
    m_close = new QPushButton("&Close", bar);
    m_close->setObjectName("btClose");
    for (QPushButton* button : {m_exportButton, m_cancelExport, m_clear, m_close}) {
        button->setFont(TextFont(15));
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
        // one, such as the clearing of the statistics, without it being chosen.
        button->setAutoDefault(false);
    }
    // While an export runs: how far it is, and a way to stop it.
    m_exportBar = new QProgressBar(bar);
    m_exportBar->setObjectName("exportProgress");
    // Thousandths of the export: ExportTick multiplies the progress by 1000, so 0.25 sets the bar
    // to 250.
    m_exportBar->setRange(0, 1000);
    m_exportBar->setTextVisible(false);
    m_exportBar->hide();
    m_exportNote = MakeLabel(QString(), 15, false, bar);
    m_exportNote->setObjectName("exportNote");
    m_exportTimer = new QTimer(this);
    m_exportTimer->setInterval(100);
    connect(m_exportTimer, &QTimer::timeout, this, &StatsWindow::ExportTick);
    connect(m_exportButton, &QPushButton::clicked, this, &StatsWindow::ExportClick);
    // Only asks the export to stop. The window stays in its exporting state until ExportTick sees
    // that the export has finished, so the bar and the buttons are put back in one place.
    connect(m_cancelExport, &QPushButton::clicked, this, [this] {
        if (m_export)
            m_export->Cancel();
    });
    connect(m_clear, &QPushButton::clicked, this, &StatsWindow::ClearClick);
    // Every hand played, a row each, in a window of its own.
    auto* review = new QPushButton("&Review hands...", bar);
    review->setObjectName("btReview");
    review->setFont(TextFont(15));
    review->setAutoDefault(false);
    m_review = review;
    // The first call puts the buttons into a row at all; until then they are in no layout. It
    // comes after every button, the review's included, has been made.
    ArrangeButtons(false);
    // The review becomes a direct child of this window, which is how ClearClick finds it again.
    connect(review, &QPushButton::clicked, this, [this] { ReviewWindow::ShowFor(m_recorder, this); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);

    Refresh();
}

// Defined here, where Figure is complete: in the header it is only declared, and the vector of
// them could not be destroyed there.
StatsWindow::~StatsWindow() = default;

// Moves the same widgets between the two rows. It returns early when the wanted arrangement
// stands, so the many resize events of a drag do not rebuild it; m_arranged lets the very first
// call through, when m_twoRows already equals false.
void StatsWindow::ArrangeButtons(bool twoRows) {
    if (m_arranged && twoRows == m_twoRows)
        return;
    m_arranged = true;
    m_twoRows = twoRows;
    // takeAt hands over the layout item, which must be deleted here. That deletes only the item:
    // the button itself belongs to the bar and is added again below.
    for (QHBoxLayout* row : m_buttonRows)
        while (QLayoutItem* item = row->takeAt(0))
            delete item;
    // One row where the window is wide enough; else the export's row above the others.
    QHBoxLayout* first = m_buttonRows[0];
    // On one row both pointers name the same layout, so the second group simply follows the first:
    // export, review, bar, cancel, note, clear, close.
    QHBoxLayout* second = m_buttonRows[twoRows ? 1 : 0];
    first->addWidget(m_exportButton);
    first->addWidget(m_review);
    first->addWidget(m_exportBar, 1);
    first->addWidget(m_cancelExport);
    second->addWidget(m_exportNote, 1);
    second->addWidget(m_clear);
    second->addWidget(m_close);
}

// Chooses between one and two rows from the new width. The base class handles the event first.
void StatsWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The width the buttons need on one row, measured with every one of them shown.
    int oneRow = 2 * kBarMargin;
    // Hidden buttons count too, so the rows do not jump when an export shows "Cancel export". The
    // 120 added below leaves room for the bar or the note, which are not measured. With hints of
    // 700 in all, one row needs 24 + 700 + 5 * 8 = 764, and a window narrower than 884 gets two
    // rows.
    for (QWidget* button : {static_cast<QWidget*>(m_exportButton), static_cast<QWidget*>(m_review),
                            static_cast<QWidget*>(m_cancelExport), static_cast<QWidget*>(m_clear),
                            static_cast<QWidget*>(m_close)})
        oneRow += button->sizeHint().width() + kButtonGap;
    ArrangeButtons(width() < oneRow + 120);
}

// With a parent, closing only hides the window, and the next call finds it again; the parent
// deletes it in the end. Without one, each call makes a new window that deletes itself on closing.
void StatsWindow::ShowFor(StatsRecorder& recorder, Dialogs& dialogs, QWidget* parent) {
    // One window a table, kept open beside it while the game goes on.
    auto* window = parent ? parent->findChild<StatsWindow*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    // The recorder and the dialogs are used only for a new window. One that is found keeps those
    // it was made with.
    if (!window) {
        window = new StatsWindow(recorder, dialogs, parent);
        if (!parent)
            window->setAttribute(Qt::WA_DeleteOnClose);
    } else {
        // The table's listener skips a hidden window, so one that was closed may have missed hands
        // and is brought up to date before it shows.
        window->Refresh();
    }
    // Read before show() changes it. A window already on the screen keeps the place and size the
    // player gave it; a closed one is sized and placed afresh.
    const bool placing = !window->isVisible();
    if (placing) {
        window->resize(1000, 720);
        if (parent) {
            MoveIntoFreeBand(window, parent);
        } else {
            FitOnScreen(window);
            CentreOnScreen(window);
        }
    }
    window->show();
    if (placing && parent)
        MoveIntoFreeBand(window, parent);
    window->raise();
    window->activateWindow();
}

// Safe to repeat at any time after construction, as it adds no widgets. The table's listener calls
// it by its name as text, so a rename here must be made there as well.
void StatsWindow::Refresh() {
    SetLabelText(m_title, "Statistics of " + m_recorder.PlayerName());
    for (const Figure& figure : m_figures) {
        figure.session->setText(figure.text(m_recorder.Session()));
        figure.life->setText(figure.text(m_recorder.Lifetime()));
    }
    FillCategories();
    FillCashChart();
    FillCategoryChart();
    // The copies are named so the player can find them beside the profile.
    QStringList names;
    for (const QString& path : m_recorder.SetAsideCopies())
        names << QFileInfo(path).fileName();
    m_setAside->setText(names.isEmpty() ? QString()
                                        : "Damaged files set aside beside the profile: " + names.join(", "));
    // Hidden when there is nothing to name, so that the empty label takes no line at the bottom of
    // the panel.
    m_setAside->setVisible(!names.isEmpty());
}

void StatsWindow::FillCategories() {
    const PlayerStats& session = m_recorder.Session();
    const PlayerStats& life = m_recorder.Lifetime();
    // Perfect play is compared with the lifetime only, so the session has no column of its own for
    // it. The result is empty without an answer to compare with, and the column then shows dashes.
    const auto perfect = life.PerfectShares(m_recorder.perfectPlay());
    auto cell = [](const PlayerStats& s, HandCategory c) {
        const auto shares = s.Shares();
        // Shares are fractions of 1, hence the factor 100: a count of 5 with a share of 0.25 reads
        // "5 (25.0 %)". Without shares the whole cell is a dash.
        return shares ? QString("%1 (%2)").arg(s.categories[c]).arg(Percent(100 * (*shares)[c])) : kNone;
    };
    for (HandCategory c = kNothing; c <= kRoyalFlush; ++c) {
        m_categoryCells[c][0]->setText(cell(session, c));
        m_categoryCells[c][1]->setText(cell(life, c));
        m_categoryCells[c][2]->setText(perfect ? Percent(100 * (*perfect)[c]) : kNone);
    }
}

void StatsWindow::FillCashChart() {
    const std::vector<HandRecord> hands = m_recorder.RecentHands(kChartHands);
    QChart* chart =
        MakeChart(hands.empty() ? QString("Cash after each hand: no hands yet")
                                : QString("Cash after each of the last %1 hands").arg(hands.size()));
    auto* cash = new QLineSeries;
    cash->setName("Cash");
    cash->setPen(QPen(kBlack, 1.5));
    auto* loans = new QScatterSeries;
    loans->setName("Loan taken");
    loans->setColor(kRed);
    loans->setBorderColor(kBlack);
    loans->setMarkerSize(9);
    // The scale covers at least 0 to 1000, so small sums are not blown up to the full height and
    // an empty chart still has a sensible axis.
    double low = 0;
    double high = 1000;
    for (std::size_t i = 0; i < hands.size(); ++i) {
        // The horizontal position counts from 1 within the hands fetched, not from the player's
        // first hand: once more than kChartHands are recorded, 1 is the oldest of those shown.
        const QPointF point(static_cast<double>(i + 1), hands[i].cash);
        cash->append(point);
        // The mark reuses the cash point, so it sits on the line at the hand that took the loan.
        if (hands[i].loansTaken > 0)
            loans->append(point);
        low = std::min(low, point.y());
        high = std::max(high, point.y());
    }
    chart->addSeries(cash);
    chart->addSeries(loans);
    auto* x = new QValueAxis;
    x->setTitleText("Hand");
    // With no hand or one, the range would have no width; the 2 keeps it at 1 to 2.
    x->setRange(1, std::max<double>(2, static_cast<double>(hands.size())));
    x->setLabelFormat("%d");
    auto* y = new QValueAxis;
    y->setTitleText("Dollars");
    y->setRange(low, high * 1.05);
    y->setLabelFormat("%d");
    for (QValueAxis* axis : {x, y}) {
        StyleAxis(axis);
        // Works from the range set above and rounds it outward to even steps, so it has to come
        // after setRange.
        axis->applyNiceNumbers();
    }
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (QAbstractSeries* series :
         {static_cast<QAbstractSeries*>(cash), static_cast<QAbstractSeries*>(loans)}) {
        // An axis can be attached only once both it and the series belong to the chart, hence the
        // order addSeries, addAxis, attachAxis.
        series->attachAxis(x);
        series->attachAxis(y);
    }
    Replace(m_cashChart, chart);
}

void StatsWindow::FillCategoryChart() {
    const PlayerStats& life = m_recorder.Lifetime();
    const auto shares = life.Shares();
    const auto perfect = life.PerfectShares(m_recorder.perfectPlay());
    // With an advisor but no answer yet, the shares are still being worked out.
    const char* title = perfect ? "Final hands, all time, against perfect play"
                        : m_recorder.perfectPlay() && life.hands > 0
                            ? "Final hands, all time (perfect play: being worked out, open again shortly)"
                            : "Final hands, all time (perfect play: no advisor)";
    QChart* chart = MakeChart(title);
    auto* series = new QHorizontalBarSeries;
    auto* yours = new QBarSet("You");
    yours->setColor(kBlack);
    yours->setBorderColor(kBlack);
    auto* best = new QBarSet("Perfect play");
    best->setColor(kWhite);
    best->setBorderColor(kBlack);
    QStringList names;
    // Keeps the axis at least about 1 % wide when there are no hands and no perfect shares, where
    // all the bars are 0.
    double top = 1;
    for (HandCategory c = kNothing; c <= kRoyalFlush; ++c) {
        names << kShortNames[c];
        const double mine = shares ? 100 * (*shares)[c] : 0;
        const double ideal = perfect ? 100 * (*perfect)[c] : 0;
        *yours << mine;
        *best << ideal;
        // The longest bar of either set fixes the scale; the axis then adds 5 % to it.
        top = std::max({top, mine, ideal});
    }
    series->append(yours);
    // Appending gives the set to the series, which deletes it later. Left out, it has no owner and
    // must be deleted here; appended with zeros, it would put a misleading "Perfect play" in the
    // legend.
    if (perfect)
        series->append(best);
    else
        delete best;
    series->setBarWidth(0.8);
    chart->addSeries(series);
    auto* axisNames = new QBarCategoryAxis;
    // The names go in by category, in step with the bar values. The vertical axis counts upward,
    // so the royal flush ends at the top, as in the table.
    axisNames->append(names);
    axisNames->setTruncateLabels(false);
    auto* axisShare = new QValueAxis;
    axisShare->setTitleText("Share of hands (%)");
    axisShare->setRange(0, top * 1.05);
    axisShare->setLabelFormat("%d");
    axisShare->applyNiceNumbers();
    StyleAxis(axisNames);
    StyleAxis(axisShare);
    chart->addAxis(axisNames, Qt::AlignLeft);
    chart->addAxis(axisShare, Qt::AlignBottom);
    series->attachAxis(axisNames);
    series->attachAxis(axisShare);
    Replace(m_categoryChart, chart);
}

void StatsWindow::ExportClick() {
    // One export at a time: assigning a new one to m_export would destroy the one still running.
    if (m_export)
        return;
    const QString suggested = QDir::homePath() + "/" + HistoryExport::FileName(m_recorder.PlayerName());
    const auto path = m_dialogs.SaveFile(this, suggested, "CSV files (*.csv)");
    // The keyboard comes back here after the save dialog, also where no window manager
    // hands it back: Alt+A is this window's "Cancel export".
    ReturnKeyboard();
    if (!path)
        return;
    m_export = m_recorder.ExportHistory(*path);
    // The history stays as it is while it is read.
    m_exportButton->setEnabled(false);
    m_clear->setEnabled(false);
    m_exportNote->hide();
    m_exportBar->setValue(0);
    m_exportBar->show();
    m_cancelExport->show();
    // The export button that was just pressed is now disabled and cannot keep the focus; it goes
    // to the one action that makes sense during the export.
    m_cancelExport->setFocus();
    m_exportTimer->start();
}

// Does nothing for a window that is not on the screen, so ExportClick can also be called without
// showing it.
void StatsWindow::ReturnKeyboard() {
    if (!isVisible())
        return;
    raise();
    activateWindow();
}

// Follows the export while it runs; once it has finished, says how it ended.
void StatsWindow::ExportTick() {
    if (!m_export)
        return;
    m_exportBar->setValue(static_cast<int>(m_export->Progress() * 1000));
    if (!m_export->Finished())
        return;
    m_exportTimer->stop();
    // Taken out of the member before anything is reported: an error box may process events while
    // it is open, and a tick or a click arriving then must find no export under way.
    const std::unique_ptr<HistoryExport> done = std::move(m_export);
    m_exportBar->hide();
    m_cancelExport->hide();
    m_exportButton->setEnabled(true);
    m_clear->setEnabled(true);
    // A failed export leaves the note empty; its reason comes in the error box below, after the
    // buttons are back in place.
    m_exportNote->setText(done->Written()     ? QString("%1 hands exported.").arg(done->Hands())
                          : done->Cancelled() ? QString("Export cancelled.")
                                              : QString());
    m_exportNote->show();
    if (const auto error = done->Error())
        m_dialogs.Error(*error);
}

void StatsWindow::ClearClick() {
    if (!m_dialogs.Confirm("Clear all the statistics and the hand history of " + m_recorder.PlayerName() +
                           "? This cannot be undone."))
        return;
    // A failure may leave part of the data, so the code goes on to Refresh either way and the
    // window shows what the recorder holds now.
    if (!m_recorder.ClearPlayer())
        m_dialogs.Error("The statistics of " + m_recorder.PlayerName() + " could not all be cleared.");
    Refresh();
    // An open review lists the cleared hands no longer.
    if (auto* review = findChild<ReviewWindow*>(QString(), Qt::FindDirectChildrenOnly))
        review->Refresh();
}

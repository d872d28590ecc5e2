// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/review/reviewwindow.h"

#include "stats/statsrecorder.h"
#include "strategy/holdkind.h"
#include "ui/advisor/advisorwindow.h"
#include "ui/placement.h"
#include "ui/review/reviewmodel.h"
#include "ui/widgets.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using review::Column;

namespace {

const QColor kFelt(0, 128, 0);

// How soon the holds are asked for again while the stake's engine is made.
constexpr int kHoldsWaitMs = 20;
// How long the history must stay still after a change before it is read again: a hand's
// line comes in one write, a cut or a copy may take a few.
constexpr int kWatchSettleMs = 100;

QString Count(std::size_t n, const char* one, const char* many) {
    return QString("%1 %2").arg(n).arg(n == 1 ? one : many);
}

} // namespace

ReviewWindow::ReviewWindow(StatsRecorder& recorder, QWidget* parent)
    : QWidget(parent, Qt::Window), m_recorder(recorder) {
    setObjectName("ReviewWindow");
    setWindowTitle("Review hands");
    resize(1240, 560);

    m_model = new ReviewModel(recorder.reviewEngine(), this);
    m_heading = new QLabel(this);
    m_heading->setObjectName("heading");
    m_heading->setWordWrap(true);
    m_mistakes = new QCheckBox("Only my &mistakes (a hold that cost more than a cent)", this);
    m_mistakes->setObjectName("mistakesOnly");

    m_view = new QTableView(this);
    m_view->setObjectName("hands");
    m_view->setAccessibleName("Hands played");
    m_view->setAccessibleDescription(
        "One hand a row. Sort by date, bet, cost, final hand or win with the column headings; "
        "Enter lists the hand's 32 holds.");
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setTabKeyNavigation(false);
    m_view->setWordWrap(false);
    m_view->setAlternatingRowColors(true);
    m_view->verticalHeader()->hide();
    // Every row one line high, so the view never measures rows it does not show.
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    QHeaderView* header = m_view->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(true);
    // Each column as wide as its widest text in the view's font, or its heading with the
    // sort arrow: measured on samples, never on the rows, which are read only when shown.
    const QString cards = "10\u2660 10\u2665 10\u2666 10\u2663 10\u2660";
    const QString samples[review::kColumns] = {
        "\u21ba 28 Dec 2026 23:59:59", "1,000 $",  cards, cards, cards, "10,000.00 $",
        "Straight Flush: " + cards,    "800,000 $"};
    const QFontMetrics text = m_view->fontMetrics();
    const QFontMetrics heading = header->fontMetrics();
    for (int c = 0; c < review::kColumns; ++c) {
        const QString name = m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        header->resizeSection(
            c, std::max(text.horizontalAdvance(samples[c]) + 12, heading.horizontalAdvance(name) + 28));
    }
    m_view->setSortingEnabled(true);
    header->setSortIndicator(static_cast<int>(Column::Date), Qt::DescendingOrder);
    // A column the history does not record keeps the order, and the arrow, as they were.
    connect(header, &QHeaderView::sortIndicatorChanged, this, [this, header](int column, Qt::SortOrder) {
        if (review::Sortable(static_cast<Column>(column)))
            return;
        const QSignalBlocker quiet(header);
        const review::Review& core = m_model->Core();
        header->setSortIndicator(static_cast<int>(core.SortColumn()),
                                 core.Descending() ? Qt::DescendingOrder : Qt::AscendingOrder);
    });

    m_holdsHeading = new QLabel("Enter or a double-click on a hand lists its 32 holds here.", this);
    m_holdsHeading->setObjectName("holdsHeading");
    m_holdsHeading->setWordWrap(true);
    m_holds = new HoldList;
    m_holds->setAccessibleName("The 32 holds of the hand, best first");
    m_holdsArea = new QScrollArea(this);
    m_holdsArea->setObjectName("holds");
    m_holdsArea->setWidget(m_holds);
    m_holdsArea->setWidgetResizable(true);
    m_holdsArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_holdsArea->setFixedWidth(220);
    PaintBackground(m_holdsArea, kFelt);
    auto* close = new QPushButton("&Close", this);
    close->setObjectName("btClose");

    auto* side = new QVBoxLayout;
    side->addWidget(m_holdsHeading);
    side->addWidget(m_holdsArea, 1);
    m_holdsHeading->setFixedWidth(220);
    auto* middle = new QHBoxLayout;
    middle->addWidget(m_view, 1);
    middle->addLayout(side);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_mistakes);
    bottom->addStretch(1);
    bottom->addWidget(close);
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_heading);
    column->addLayout(middle, 1);
    column->addLayout(bottom);

    m_holdsTimer = new QTimer(this);
    m_holdsTimer->setSingleShot(true);
    connect(m_holdsTimer, &QTimer::timeout, this, &ReviewWindow::RetryHolds);
    connect(m_view, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        if (index.isValid())
            ShowHolds(index.row());
    });
    connect(m_mistakes, &QCheckBox::toggled, this, [this](bool only) {
        m_model->SetMistakesOnly(only);
        ShowCount();
    });
    connect(m_model, &ReviewModel::Loaded, this, [this] {
        ShowCount();
        if (m_model->rowCount() > 0 && !m_view->currentIndex().isValid())
            m_view->setCurrentIndex(m_model->index(0, 0));
    });
    connect(m_model, &ReviewModel::Grown, this, &ReviewWindow::ShowCount);
    // A history cut, cleared or replaced while the window is open (by another copy of the
    // game, or by hand) is read again at once, not when the next hand is played.
    m_watcher = new QFileSystemWatcher(this);
    m_watchTimer = new QTimer(this);
    m_watchTimer->setSingleShot(true);
    m_watchTimer->setInterval(kWatchSettleMs);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, m_watchTimer, qOverload<>(&QTimer::start));
    connect(m_watchTimer, &QTimer::timeout, this, [this] {
        if (isVisible())
            Refresh();
    });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

ReviewWindow::~ReviewWindow() = default;

ReviewWindow* ReviewWindow::ShowFor(StatsRecorder& recorder, QWidget* parent) {
    auto* window = parent->findChild<ReviewWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (!window)
        window = new ReviewWindow(recorder, parent);
    window->Refresh();
    const bool placing = !window->isVisible();
    const QWidget* table = GameTable();
    if (placing) {
        // As wide as every column, where the screen has room, and clear of the table's
        // cards, buttons and player box.
        window->resize(1240, 560);
        if (table) {
            MoveIntoFreeBand(window, table);
        } else {
            FitOnScreen(window);
            CentreOnScreen(window);
        }
    }
    window->show();
    if (placing && table)
        MoveIntoFreeBand(window, table); // with its frame, known only now
    window->raise();
    window->activateWindow();
    window->m_view->setFocus();
    return window;
}

void ReviewWindow::Refresh() {
    setWindowTitle("Review hands of " + m_recorder.PlayerName());
    const QString path = m_recorder.HistoryFile();
    m_model->Refresh(path);
    ShowCount();
    // The file watched is the player's history as it now stands (a watch ends with the
    // file it was on).
    if (!m_watcher->files().isEmpty() && m_watcher->files() != QStringList{path})
        m_watcher->removePaths(m_watcher->files());
    if (!path.isEmpty() && m_watcher->files().isEmpty() && QFileInfo::exists(path))
        m_watcher->addPath(path);
}

void ReviewWindow::ShowCount() {
    const review::Review& core = m_model->Core();
    QString text;
    if (m_model->Loading())
        text = "Reading the hand history...";
    else if (!m_model->Error().isEmpty())
        text = "The hand history could not be read: " + m_model->Error() + "\n" +
               QDir::toNativeSeparators(m_recorder.HistoryFile());
    else if (core.Hands() == 0)
        text = "No hands in the history yet.";
    else if (core.MistakesOnly())
        text = Count(static_cast<std::size_t>(core.Rows()), "hand", "hands") + " of " +
               Count(core.Hands(), "hand", "hands") + " cost more than a cent.";
    else
        text = Count(core.Hands(), "hand", "hands") + " in the history.";
    m_heading->setText(text);
}

void ReviewWindow::ShowHolds(int row) {
    review::Review& core = m_model->Core();
    if (row < 0 || row >= core.Rows())
        return;
    m_holdsTimer->stop();
    m_holdsRow = row;
    m_holdsOffset = core.EntryAt(row).offset;
    const HandRecord* hand = core.Hand(row);
    if (!hand) {
        m_holdsHeading->setText("This line of the history is damaged: its hand cannot be shown.");
        m_holds->SetRows({});
        return;
    }
    const QString about =
        QString("%1 at %2 $: %3")
            .arg(m_model->data(m_model->index(row, static_cast<int>(Column::Date))).toString())
            .arg(hand->stake)
            .arg(QString::fromStdString(strategy::HeldCardsText(hand->dealt, 31)));
    auto rows = core.Holds(row);
    if (!rows) {
        m_holdsHeading->setText(about + "\nWorking out its holds...");
        m_holds->SetRows({});
        if (core.EntryAt(row).stake > 0 && m_recorder.reviewEngine())
            m_holdsTimer->start(kHoldsWaitMs);
        return;
    }
    m_holdsHeading->setText(about + "\nIts 32 holds, best first; ▶ marks yours.");
    m_holds->SetRows(std::move(*rows));
    m_holdsArea->ensureVisible(0, 0);
}

void ReviewWindow::RetryHolds() {
    // The row asked for, unless a hand played meanwhile moved it.
    const review::Review& core = m_model->Core();
    if (m_holdsRow < core.Rows() && core.EntryAt(m_holdsRow).offset == m_holdsOffset)
        ShowHolds(m_holdsRow);
}

// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/advisor/advisorwindow.h"

#include "store/prefs.h"
#include "store/textfile.h"
#include "ui/chart/chartchoice.h"
#include "ui/main/tform1.h"
#include "ui/placement.h"
#include "ui/platform.h"
#include "ui/widgets.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Paints the list of holds and runs the advisor's window around it. Table events reach the Advisor
// controller as a listener on the table's model; its changed callback then sets which actions are
// enabled, redraws the window if it is visible and emits HandChanged. Refresh picks one of three
// displays: no hand, holds withheld, or holds listed with a verdict and the chart's line. Controls
// and actions feed choices back through ChooseShows, SetShown and SavePrefs, which compares them
// with the m_saved members to write just what changed. The constructor hooks into the table and
// the destructor unhooks, so the table must outlive the window.
const QColor kFelt(0, 128, 0);
const QColor kChosenFelt(40, 168, 40);
const QColor kStar(255, 255, 0);

constexpr int kWidth = 184;
constexpr int kHeight = 480;
constexpr int kGap = 4; // between the table's felt and the window

// When the holds are shown, as "Quintrel.prefs" keeps it, in the order of Advisor::Shows.
const QStringList kShowsWords{"deal", "hold", "mistakes"};
// The keys of that choice and its threshold, in the order of ShowsValues().
const QStringList kShowsKeys{"advisor.holds", "advisor.threshold", "advisor.thresholdUnit"};

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

QFont ListFont(bool bold = false) {
    return PixelFont("Times New Roman", 13, bold);
}

} // namespace

// The stake fills the first marker and the percentage the second. The last percent sign has no
// digit after it, so arg leaves it in the text.
QString PerfectReturnText(std::int64_t stake, const strategy::Fraction& perStake) {
    return QString("At %1 $ a hand, perfect play returns %2 %.")
        .arg(stake)
        .arg(perStake.Value() * 100, 0, 'f', 4);
}

HoldList::HoldList(QWidget* parent) : QWidget(parent) {
    setObjectName("HoldList");
    setFont(ListFont());
}

// Measured in the bold font for every row, so that rows stay equally high whether or not they are
// a best hold. With a line spacing of 15 a row is 2 * 15 + 4 = 34 pixels.
int HoldList::RowHeight() const {
    return 2 * QFontMetrics(ListFont(true)).lineSpacing() + 4;
}

int HoldList::ListHeight() const {
    return m_rows.empty() ? 0 : static_cast<int>(m_rows.size()) * RowHeight();
}

// The minimum height is what makes the scroll area scroll: it resizes the list to its viewport,
// and without a minimum the rows past the bottom would be cut off.
void HoldList::SetRows(std::vector<Advisor::Row> rows) {
    m_rows = std::move(rows);
    setMinimumHeight(ListHeight());
    updateGeometry();
    update();
}

// Rows touch without a gap: at a height of 34, row 2 covers y 68 to 101.
QRect HoldList::RowRect(int i) const {
    return QRect(0, i * RowHeight(), width(), RowHeight());
}

QSize HoldList::sizeHint() const {
    return QSize(kWidth - 24, ListHeight());
}

// Every row is painted at each call, from the rows last given to SetRows; the widget keeps no
// other state of its own.
void HoldList::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kFelt);
    const int line = QFontMetrics(ListFont(true)).lineSpacing();
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) {
        const Advisor::Row& row = m_rows[static_cast<std::size_t>(i)];
        const QRect r = RowRect(i);
        if (row.chosen)
            p.fillRect(r, kChosenFelt);
        // Text starts 16 pixels in, clear of the 14-pixel column for the marks, and ends 2 pixels
        // before the right edge (16 + 2 = 18).
        const QRect first(r.left() + 16, r.top() + 2, r.width() - 18, line);
        const QRect second = first.translated(0, line);
        const QRect marks(r.left() + 2, r.top() + 2, 14, line);
        p.setFont(ListFont(true));
        if (row.best) {
            p.setPen(kStar);
            p.drawText(marks, Qt::AlignLeft | Qt::AlignVCenter, "★");
        }
        // The arrow stands on the second line, under the star's place, so a row that is both best
        // and chosen shows both marks.
        if (row.chosen) {
            p.setPen(Qt::black);
            p.drawText(marks.translated(0, line), Qt::AlignLeft | Qt::AlignVCenter, "▶");
        }
        p.setPen(Qt::black);
        p.setFont(ListFont(row.best));
        p.drawText(first, Qt::AlignLeft | Qt::AlignVCenter, Text(row.cards));
        p.drawText(first, Qt::AlignRight | Qt::AlignVCenter, Text(DollarText(row.value)));
        p.setFont(ListFont());
        p.drawText(second, Qt::AlignLeft | Qt::AlignVCenter, Text(row.kind));
        p.setPen(QColor(0, 90, 0));
        // bottomLeft lies on the row's own last pixel line, so the fill of a chosen row below does
        // not paint over the separator.
        p.drawLine(r.bottomLeft(), r.bottomRight());
    }
}

// The order of the steps matters: the controls are built, then the actions and the table are
// connected, then the remembered choices are read with m_loading still true, and ChooseShows hands
// them to the controller before saving is allowed.
AdvisorWindow::AdvisorWindow(TForm1& table)
    : QWidget(&table, Qt::Tool), m_table(table), m_advisor(*table.services().analyzers),
      m_showAction("Strategy advisor"), m_bestAction("Best hold"), m_warnAction("Warn before a costly draw"),
      m_revealAction("Reveal the holds") {
    setObjectName("Advisor");
    setWindowTitle("Strategy advisor");
    // The table keeps the keyboard when the window appears.
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(kWidth, kHeight);

    auto* felt = new BevelPanel(kFelt, BevelPanel::Bevel::Raised, BevelPanel::Bevel::Raised, 2, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(felt);
    auto* column = new QVBoxLayout(felt);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);

    m_heading = new QLabel(felt);
    m_heading->setObjectName("Heading");
    m_heading->setFont(PixelFont("Times New Roman", 15, true));
    m_heading->setWordWrap(true);
    // Made without a parent because setWidget below hands it to the scroll area, which then owns
    // it.
    m_list = new HoldList;
    m_scroll = new QScrollArea(felt);
    m_scroll->setObjectName("Holds");
    m_scroll->setWidget(m_list);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_verdict = new QLabel(felt);
    m_verdict->setObjectName("Verdict");
    m_verdict->setWordWrap(true);
    m_verdict->setFont(PixelFont("Times New Roman", 13, true));
    m_chartLine = new QLabel(felt);
    m_chartLine->setObjectName("ChartLine");
    m_chartLine->setWordWrap(true);
    m_chartLine->setFont(PixelFont("Times New Roman", 13, true));
    m_chartLine->hide();
    m_return = new QLabel(felt);
    m_return->setObjectName("Return");
    m_return->setWordWrap(true);
    m_return->setFont(PixelFont("Times New Roman", 13, true));
    m_return->hide();
    column->addWidget(m_heading);
    // The list alone has a stretch factor, so it takes the height left over and gives way first
    // when the window is shortened.
    column->addWidget(m_scroll, 1);
    column->addWidget(m_verdict);
    column->addWidget(m_chartLine);
    column->addWidget(m_return);
    BuildShowsControls(felt, column);
    felt->setStyleSheet("QLabel { color: black; }");

    m_showAction.setShortcut(Qt::Key_F2);
    m_showAction.setCheckable(true);
    m_bestAction.setShortcut(Qt::Key_F3);
    // Disabled until the changed callback reports a hand being held; the same goes for the reveal
    // action.
    m_bestAction.setEnabled(false);
    m_warnAction.setShortcut(Qt::Key_F4);
    m_warnAction.setCheckable(true);
    m_revealAction.setShortcut(Qt::Key_F9);
    m_revealAction.setEnabled(false);
    connect(&m_revealAction, &QAction::triggered, this, [this] { m_advisor.Reveal(); });
    for (QAction* action : {&m_showAction, &m_bestAction, &m_warnAction, &m_revealAction}) {
        action->setShortcutVisibleInContextMenu(true);
        m_table.AddTableAction(action);
    }
    // triggered comes from the player's key or menu and not from setChecked. So reading the
    // preferences below, or SetShown ticking the action itself, does not call back into SetShown.
    connect(&m_showAction, &QAction::triggered, this, [this](bool shown) { SetShown(shown); });
    connect(&m_bestAction, &QAction::triggered, this, [this] {
        const strategy::HoldMask best = m_advisor.BestHold();
        if (m_advisor.Holding())
            m_table.SetHolds(strategy::HoldsOfMask(best));
    });
    connect(&m_warnAction, &QAction::triggered, this, [this] { SavePrefs(); });

    // The controller calls this when its state changes. The actions are updated even while the
    // window is hidden, as their keys work from the table.
    m_advisor.changed = [this] {
        m_bestAction.setEnabled(m_advisor.Holding());
        m_revealAction.setEnabled(m_advisor.Holding() && !m_advisor.Shown());
        if (isVisible())
            Refresh();
        // Sent whether or not the window is visible, so others can follow the hand while the
        // advisor is hidden.
        emit HandChanged();
    };
    // This and the draw guard below refer to this object; the destructor must take both back.
    m_table.Model().AddListener(&m_advisor);
    m_table.SetBeforeDraw([this] { return ConfirmDraw(); });

    // A new bet shows its own figure.
    connect(m_table.Edit1, &QLineEdit::textChanged, this, [this] {
        // Skipped while hidden; SetShown brings the figure up to date through RefreshChartLine.
        if (isVisible())
            RefreshReturn();
    });

    try {
        const Prefs prefs = Prefs::Load(m_table.DataDir);
        m_warnAction.setChecked(prefs.boolValue("advisor.warn", false));
        m_showAction.setChecked(prefs.boolValue("advisor.shown", false));
        // A missing or unknown word gives index -1, raised to 0, which is "at the deal";
        // "mistakes" gives 2.
        const int shows =
            static_cast<int>(std::max<qsizetype>(0, kShowsWords.indexOf(prefs.value("advisor.holds"))));
        m_shows->setCurrentIndex(shows);
        bool ok = false;
        const double amount = prefs.value("advisor.threshold").toDouble(&ok);
        // A text that is not a number, or one outside the spin box's range, leaves the threshold
        // at its starting value of 1.
        if (ok && amount >= 0 && amount <= m_threshold->maximum())
            m_threshold->setValue(amount);
        m_thresholdUnit->setCurrentIndex(prefs.value("advisor.thresholdUnit") == "dollars" ? 1 : 0);
        // Taken from the controls, not from the file's text, so a word that was replaced by a
        // default does not count as a choice to be written.
        m_savedWarn = m_warnAction.isChecked();
        m_savedShown = m_showAction.isChecked();
        m_savedShows = ShowsValues();
        // INT_MIN stands for a missing value. Both coordinates are needed; otherwise the window
        // counts as not yet placed and SetShown picks its place.
        const int x = prefs.intValue("advisor.x", INT_MIN);
        const int y = prefs.intValue("advisor.y", INT_MIN);
        if (x != INT_MIN && y != INT_MIN) {
            move(OnScreen(QPoint(x, y)));
            m_placed = true;
            m_savedPosition = QPoint(x, y);
        }
    } catch (const IoError&) {
        // An unreadable file leaves the advisor at its defaults.
    }
    // Called outright because the combo box signals only a changed index: a remembered "deal" is
    // already index 0 and would never reach the controller, nor would the threshold row be hidden.
    ChooseShows();
    m_loading = false;
}

AdvisorWindow::~AdvisorWindow() {
    m_table.SetBeforeDraw({});
    m_table.Model().RemoveListener(&m_advisor);
    // The file is written only for a choice of the player's: a game that never showed
    // the advisor leaves no file behind.
    if (m_placed && pos() != m_savedPosition)
        SavePrefs();
}

// Creates the three controls with their starting values; the constructor reads the remembered ones
// into them afterwards.
void AdvisorWindow::BuildShowsControls(QWidget* felt, QVBoxLayout* column) {
    // The controls stand one above the other, so that the window keeps its narrow width
    // beside the table.
    auto* showsLabel = new QLabel("&Show holds:", felt);
    m_shows = new QComboBox(felt);
    m_shows->setObjectName("Shows");
    // The order must match kShowsWords and Advisor::Shows, since the index is cast to the one and
    // looks up the other.
    m_shows->addItems({"at the deal", "after I hold", "only my mistakes"});
    // Together with the minimum length below, this stops the longest entry from setting the box's
    // width.
    m_shows->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_shows->setMinimumContentsLength(8);
    showsLabel->setBuddy(m_shows);
    column->addWidget(showsLabel);
    column->addWidget(m_shows);

    // A widget of its own, so that ChooseShows can hide the label and both controls at once.
    m_thresholdRow = new QWidget(felt);
    auto* thresholdColumn = new QVBoxLayout(m_thresholdRow);
    thresholdColumn->setContentsMargins(0, 0, 0, 0);
    auto* thresholdRow = new QHBoxLayout;
    auto* thresholdLabel = new QLabel("&Costing over", m_thresholdRow);
    m_threshold = new QDoubleSpinBox(m_thresholdRow);
    m_threshold->setObjectName("Threshold");
    m_threshold->setRange(0, 1'000'000);
    m_threshold->setDecimals(2);
    m_threshold->setValue(1);
    m_threshold->setAccessibleName("Show only the draws costing more than");
    thresholdLabel->setBuddy(m_threshold);
    m_thresholdUnit = new QComboBox(m_thresholdRow);
    m_thresholdUnit->setObjectName("ThresholdUnit");
    // Index 0 means percent and 1 dollars; the constructor, ShowsValues and ChooseShows rely on
    // that.
    m_thresholdUnit->addItems({"% of the bet", "$"});
    m_thresholdUnit->setAccessibleName("Unit of the threshold");
    m_thresholdUnit->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_thresholdUnit->setMinimumContentsLength(3);
    thresholdColumn->addWidget(thresholdLabel);
    thresholdRow->addWidget(m_threshold, 1);
    thresholdRow->addWidget(m_thresholdUnit);
    thresholdColumn->addLayout(thresholdRow);
    column->addWidget(m_thresholdRow);
    for (QWidget* control : {static_cast<QWidget*>(m_shows), static_cast<QWidget*>(m_threshold),
                             static_cast<QWidget*>(m_thresholdUnit)}) {
        control->setFont(PixelFont("Times New Roman", 13, false));
    }
    showsLabel->setFont(PixelFont("Times New Roman", 13, true));
    thresholdLabel->setFont(PixelFont("Times New Roman", 13, true));

    // Connected last: filling an empty combo box already signals an index change, and ChooseShows
    // reads all three controls and the row, which must exist by then.
    connect(m_shows, &QComboBox::currentIndexChanged, this, &AdvisorWindow::ChooseShows);
    connect(m_threshold, &QDoubleSpinBox::valueChanged, this, &AdvisorWindow::ChooseShows);
    connect(m_thresholdUnit, &QComboBox::currentIndexChanged, this, &AdvisorWindow::ChooseShows);
}

// Gives the texts in the order of kShowsKeys, for example "mistakes", "1.00", "percent". The fixed
// two decimals make equal amounts equal texts, so a file holding "1" does not look like a change.
QStringList AdvisorWindow::ShowsValues() const {
    return {kShowsWords.value(m_shows->currentIndex()), QString::number(m_threshold->value(), 'f', 2),
            m_thresholdUnit->currentIndex() == 0 ? QStringLiteral("percent") : QStringLiteral("dollars")};
}

// Runs at each change of the three controls. The threshold is passed on in every mode, though its
// row shows in the mistakes mode alone.
void AdvisorWindow::ChooseShows() {
    const auto shows = static_cast<Advisor::Shows>(m_shows->currentIndex());
    m_thresholdRow->setVisible(shows == Advisor::Shows::Mistakes);
    m_advisor.SetShows(shows, {m_threshold->value(), m_thresholdUnit->currentIndex() == 0});
    if (!m_loading)
        SavePrefs();
}

// Goes through SetShown rather than show, so the window is also filled, placed and kept off the
// table.
void AdvisorWindow::Restore() {
    if (m_showAction.isChecked())
        SetShown(true);
}

QList<QRect> AdvisorWindow::KeepClear() const {
    QList<QRect> parts{ScreenRect(m_table.GroupBox1), ScreenRect(m_table.Edit1), ScreenRect(m_table.UpDown1)};
    for (const QWidget* card : m_table.Image)
        parts << ScreenRect(card);
    // Takes only buttons placed directly on the panel, not those nested deeper.
    for (const QAbstractButton* button :
         m_table.Panel1->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
        parts << ScreenRect(button);
    return parts;
}

// Both the wanted and the least height include the frame. With a frame adding 8 by 30, a window of
// 184 by 480 asks for 192 by 510.
QRect AdvisorWindow::DefaultGeometry() const {
    // The window manager's frame, once known, is part of what must fit.
    const QSize frame = frameGeometry().size() - size();
    return PlaceBesideTable(TableScreenArea(&m_table), ScreenRect(m_table.Panel1), KeepClear(),
                            QSize(kWidth, kHeight) + frame, minimumSizeHint().height() + frame.height(),
                            kGap);
}

// Tries the mildest remedy first: leave the window alone, then shorten it where it stands, then
// move it to DefaultGeometry. Needs the real frame size, so it is called after show.
void AdvisorWindow::KeepOffTheTable() {
    const QRect area = TableScreenArea(&m_table);
    const QList<QRect> keep = KeepClear();
    QRect frame = frameGeometry();
    if (CoversNothing(area, keep, frame))
        return;
    // Where it is, shortened to what lies above the first part it would cover, if that
    // leaves it tall enough.
    const int extra = frame.height() - height();
    // bottom is one past the last pixel. It starts from the full height, not the present one, so a
    // window shortened earlier may grow back. With top 100, an extra of 30 and an area ending at
    // 599, it is min(610, 600) = 600.
    int bottom = std::min(frame.top() + kHeight + extra, area.bottom() + 1);
    // Counts the parts that share columns with the window and begin at or below its top. If one
    // begins at 400, bottom becomes 400, and a top of 100 leaves a frame 300 high.
    for (const QRect& part : keep)
        if (part.left() <= frame.right() && part.right() >= frame.left() && part.top() >= frame.top())
            bottom = std::min(bottom, part.top());
    frame.setBottom(bottom - 1);
    // The second check is needed because shortening does not help against a part that begins above
    // the window's top and reaches into it, or a window standing out sideways.
    if (frame.height() >= minimumSizeHint().height() + extra && CoversNothing(area, keep, frame)) {
        resize(width(), frame.height() - extra);
        return;
    }
    const QRect place = DefaultGeometry();
    move(place.topLeft());
    // The place is a frame geometry: move takes the frame's corner, but resize takes the size
    // without the frame, so the frame is subtracted.
    resize(place.size() - (frameGeometry().size() - size()));
}

QPoint AdvisorWindow::OnScreen(QPoint position) const {
    // No screen contains the point when, say, a monitor has been unplugged since it was saved; the
    // primary screen is used then.
    const QScreen* screen = QGuiApplication::screenAt(position);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    const QSize size = frameGeometry().size().expandedTo(this->size());
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires; a window larger than the screen is then aligned left or top. On an area from 0 to
    // 1919, a window 184 wide asked to stand at 1900 goes to 1736.
    return QPoint(
        std::clamp(position.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())),
        std::clamp(position.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height())));
}

// The one way to show or hide the window, shared by the key, Restore and closeEvent; it keeps the
// action's tick, the window and the file in step.
void AdvisorWindow::SetShown(bool shown) {
    m_showAction.setChecked(shown);
    if (shown) {
        // A remembered or earlier place is kept; the default is worked out just once, before the
        // first showing.
        if (!m_placed) {
            const QRect place = DefaultGeometry();
            move(place.topLeft());
            resize(place.size());
        }
        m_placed = true;
        // Changes made while hidden were not drawn, so the contents are rebuilt before the window
        // appears. The chart's line stays empty here, as isVisible is still false.
        Refresh();
        show();
        // The frame is known only now: keep the whole window on the screen and off the
        // table's cards, buttons and player box.
        if (const QPoint fitted = OnScreen(pos()); fitted != pos())
            move(fitted);
        KeepOffTheTable();
        raise();
        // The charts are asked for only now that the window shows.
        RefreshChartLine();
    } else {
        hide();
    }
    SavePrefs();
}

// Each branch sets the heading, list, verdict and chart line, so nothing of the previous hand
// stays behind.
void AdvisorWindow::Refresh() {
    if (!m_advisor.HasHand()) {
        m_heading->setText("Deal a hand: its holds are listed here, best first.");
        m_list->SetRows({});
        m_verdict->clear();
        m_chartLine->hide();
        return;
    }
    if (!m_advisor.Shown()) {
        const Advisor::Threshold t = m_advisor.MistakeThreshold();
        // A threshold in dollars is turned into whole cents for an exact fraction. Rounding
        // matters: 1.15 * 100 falls just below 115 as a double, and cutting it off would show
        // 1.14.
        m_heading->setText(m_advisor.WhenShown() == Advisor::Shows::AfterHold
                               ? QString("Choose your hold: the holds appear once you draw, or at F9.")
                               : QString("The holds appear after a draw that costs more than %1.")
                                     .arg(t.percentOfStake
                                              ? QString::number(t.amount) + " % of the bet"
                                              : Text(DollarText(strategy::Fraction::Make(
                                                    strategy::Int128(std::llround(t.amount * 100)), 100)))));
        m_list->SetRows({});
        m_verdict->clear();
        // Nor the chart's line: the player decides first.
        m_chartLine->hide();
        m_chartLine->clear();
        return;
    }
    m_heading->setText(QString("Holds at %1 $, best first:").arg(m_advisor.Stake()));
    m_list->SetRows(m_advisor.Rows());
    // The best hold stays in view: the list is never scrolled away from it to show the
    // player's own row, which is marked, and named with its value in the verdict.
    m_scroll->verticalScrollBar()->setValue(0);
    // While the player can still change the holds, the verdict judges them as they stand;
    // afterwards it is the one on the draw made. Both results are used unchecked, so the
    // controller must have one in each of these states.
    if (m_advisor.Holding()) {
        m_verdict->setText(Text(VerdictText(*m_advisor.Judge(), false)));
    } else {
        m_verdict->setText(Text(VerdictText(*m_advisor.LastVerdict(), true)));
    }
    RefreshChartLine();
}

// An empty source hides the return figure for good, and RefreshChartLine then clears the chart's
// line.
void AdvisorWindow::SetChartSource(ChartSource source) {
    m_chartSource = std::move(source);
    m_return->setVisible(bool(m_chartSource));
    if (isVisible())
        RefreshChartLine();
}

void AdvisorWindow::RefreshChartLine() {
    // The chart's line of the hand once the chart at its stake is worked out, and only
    // while its holds are shown: in "after I hold" the player decides first.
    const strategy::ChartSet* set = m_chartSource && isVisible() && m_advisor.HasHand() && m_advisor.Shown()
                                        ? m_chartSource(m_advisor.Stake())
                                        : nullptr;
    // The preference for the short chart is looked up each time, so a choice made in the chart
    // window shows at the next refresh.
    if (set) {
        const strategy::Chart& chart = ChosenChart(*set, ShortChartChosen(m_table.DataDir));
        m_chartLine->setText(Text(ChartAdviceText(chart, m_advisor.Dealt())));
    } else {
        m_chartLine->clear();
    }
    m_chartLine->setVisible(set != nullptr);
    // Charts coming in are announced by calling this method, so the return figure must be
    // refreshed from here too.
    RefreshReturn();
}

void AdvisorWindow::RefreshReturn() {
    if (!m_chartSource || !isVisible())
        return;
    // Uses the bet shown on the table, while the chart's line uses the stake of the hand; the two
    // can differ once the player edits the bet.
    const std::int32_t bet = m_table.BetShown();
    if (bet <= 0) {
        m_return->setText("No bet, no figure.");
        return;
    }
    // The exact figure of the chart's derivation: the chart window shows the same.
    const strategy::ChartSet* set = m_chartSource(bet);
    // Without charts yet, a placeholder stands until RefreshChartLine is called again.
    m_return->setText(set ? PerfectReturnText(bet, set->full.perfectReturn)
                          : QString("At %1 $ a hand, perfect play returns … (working it out)").arg(bet));
}

// Returning true lets the draw go ahead. With the warning on, any cost other than exactly zero
// asks the player; the threshold of the mistakes mode plays no part.
bool AdvisorWindow::ConfirmDraw() {
    if (!m_warnAction.isChecked() || !m_advisor.Holding())
        return true;
    const auto verdict = m_advisor.Judge();
    if (!verdict || verdict->cost.num == 0)
        return true;
    return m_table.services().dialogs->Confirm(Text(WarningText(*verdict)));
}

void AdvisorWindow::SavePrefs() {
    try {
        // Read again first: other features keep their own keys in the same file. Only
        // the choices made here since the last save are written, so that another copy
        // of the game keeps the ones it made meanwhile.
        Prefs prefs = Prefs::Load(m_table.DataDir);
        if (m_showAction.isChecked() != m_savedShown)
            prefs.setValue("advisor.shown", m_showAction.isChecked());
        if (m_warnAction.isChecked() != m_savedWarn)
            prefs.setValue("advisor.warn", m_warnAction.isChecked());
        const QStringList shows = ShowsValues();
        // Each value is compared by itself: changing just the amount writes advisor.threshold and
        // leaves the other two keys alone.
        for (int i = 0; i < shows.size(); ++i)
            if (shows[i] != m_savedShows.value(i))
                prefs.setValue(kShowsKeys[i], shows[i]);
        // An unplaced window has no position worth keeping, so none is written before the first
        // showing.
        if (m_placed && pos() != m_savedPosition) {
            prefs.setValue("advisor.x", pos().x());
            prefs.setValue("advisor.y", pos().y());
        }
        prefs.Save();
        // Updated only after Save has returned: if it throws, the choices still count as unsaved
        // and the next call tries them again.
        m_savedShown = m_showAction.isChecked();
        m_savedWarn = m_warnAction.isChecked();
        m_savedShows = shows;
        if (m_placed)
            m_savedPosition = pos();
    } catch (const IoError&) {
        // The advisor's choices are a convenience: the game goes on without them.
    }
}

void AdvisorWindow::closeEvent(QCloseEvent* event) {
    // As the game ends, every window still open is closed after the table: the advisor
    // shown then is shown again at the next start.
    if (!m_table.isVisible()) {
        // Accepted without SetShown(false), which would record the advisor as hidden.
        event->accept();
        return;
    }
    // Closed from its frame: hidden, as its key does.
    event->ignore();
    // The event was ignored, so Qt does not close the window; this hides it, unticks the action
    // and saves the choice.
    SetShown(false);
}

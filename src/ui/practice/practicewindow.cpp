// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/practice/practicewindow.h"

#include "practice/mistakes.h"
#include "rules/spoken.h"
#include "stats/statsrecorder.h"
#include "store/fileerror.h"
#include "store/textfile.h"
#include "strategy/advisor.h"
#include "strategy/holdkind.h"
#include "ui/advisor/advisorwindow.h"
#include "ui/main/tform1.h"
#include "ui/placement.h"
#include "ui/platform.h"
#include "ui/widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

using practice::DrillKind;

namespace {

// Painted on the panel, the scroll area and the card backgrounds alike, so no seam shows where one
// ends and the next begins.
const QColor kFelt(0, 128, 0);
const QColor kRed(255, 0, 0);

// The costliest hands of the history the "my mistakes" drill goes through.
constexpr std::size_t kMistakeHands = 200;

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

QFont Font(int pixelSize, bool bold = true) {
    return PixelFont("Times New Roman", pixelSize, bold);
}

// Small percentages keep two decimals, since typical costs differ there: 3.456 gives "3.46 %",
// while 42.37 gives "42.4 %". The number of decimals is chosen before rounding, so 9.999 reads
// "10.00 %".
QString Percent(double percent) {
    return QString::number(percent, 'f', percent < 10 ? 2 : 1) + " %";
}

// DollarText takes an exact fraction, so the amount is first rounded to whole cents: 1.237 becomes
// 124/100. A negative amount is shown as zero.
QString Dollars(double amount) {
    return Text(DollarText(
        strategy::Fraction::Make(strategy::Int128(std::llround(std::max(0.0, amount) * 100)), 100)));
}

// "4 to a royal (A♥ K♥ Q♥ J♥)", the hold named as the advisor names it.
QString HoldName(const strategy::Cards5& cards, strategy::HoldMask held) {
    // Bit i of the mask stands for the card at position i. A mask of 0 (nothing kept) or 31 (all
    // five bits set) is complete without a card list, so the kind stands alone there.
    const QString kind = Text(strategy::HoldKind(cards, held));
    return held == 0 || held == 31 ? kind : kind + " (" + Text(strategy::HeldCardsText(cards, held)) + ")";
}

QString ScoreText(const practice::Score& s) {
    // Returning here also keeps the share of best holds below from dividing by zero.
    if (s.hands == 0)
        return "no hands yet";
    // With 8 best holds in 10 hands, %4 becomes "80.0 %". The percent sign that Percent adds is
    // never followed by a digit, so the later arg calls do not take it for a place marker.
    return QString("%1 %2, %3 best holds (%4), average cost %5 a hand (%6 of the bet), grade %7")
        .arg(s.hands)
        .arg(s.hands == 1 ? "hand" : "hands")
        .arg(s.best)
        .arg(Percent(100.0 * double(s.best) / double(s.hands)))
        .arg(Dollars(s.AverageCost()))
        .arg(Percent(s.AveragePercent()))
        .arg(Text(s.Grade()));
}

} // namespace

// The table is the parent, but Qt::Window makes this a window of its own. The constructor only
// builds the controls and registers the F8 action with the table; no drill exists until Open or a
// change in one of the boxes starts one, which is why several methods test m_drill first.
PracticeWindow::PracticeWindow(TForm1& table)
    : QWidget(&table, Qt::Window), m_table(table), m_action("Practice") {
    setObjectName("Practice");
    setWindowTitle("Practice");
    BuildControls();
    m_action.setShortcut(Qt::Key_F8);
    m_action.setShortcutVisibleInContextMenu(true);
    connect(&m_action, &QAction::triggered, this, &PracticeWindow::Open);
    m_table.AddTableAction(&m_action);
}

PracticeWindow::~PracticeWindow() = default;

void PracticeWindow::BuildControls() {
    auto* felt = new BevelPanel(kFelt, BevelPanel::Bevel::Raised, BevelPanel::Bevel::Raised, 3, this);
    // The four border colours run top, right, bottom, left. Light above and left with dark below
    // and right looks raised; the pressed state swaps light and dark, so the button looks sunken.
    felt->setStyleSheet(
        "QLabel { color: black; }"
        "QPushButton { color: black; background: transparent; border: 1px solid; padding: 3px 10px;"
        "  border-color: #3aa83a #005a00 #005a00 #3aa83a; }"
        "QPushButton:focus { border-color: black; }"
        "QPushButton:pressed { border-color: #004d00 #9fdf9f #9fdf9f #004d00; background: #007000; }");
    // Where the room beside the table is smaller than the window, the felt scrolls.
    m_felt = felt;
    felt->setMinimumWidth(kWidth);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("PracticeScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    // The felt stretches with the window but does not go below its own minimum size; under that
    // the scroll bars appear. setWidget below makes the scroll area the felt's owner.
    scroll->setWidgetResizable(true);
    scroll->setWidget(felt);
    PaintBackground(scroll, kFelt);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    auto* column = new QVBoxLayout(felt);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);

    auto* choices = new QHBoxLayout;
    auto* kindLabel = new QLabel("&Drill:", felt);
    m_kind = new QComboBox(felt);
    m_kind->setObjectName("Drill");
    // The enum value travels as the item's data and Kind reads it back from there, so the order
    // and wording of the entries can change freely.
    for (DrillKind kind : practice::kDrillKinds)
        m_kind->addItem(Text(practice::DrillName(kind)), static_cast<int>(kind));
    kindLabel->setBuddy(m_kind);
    auto* betLabel = new QLabel("&Bet:", felt);
    m_bet = new QComboBox(felt);
    m_bet->setObjectName("Bet");
    for (int bet = 50; bet <= 1000; bet += 50)
        m_bet->addItem(QString("%1 $").arg(bet), bet);
    betLabel->setBuddy(m_bet);
    for (QLabel* label : {kindLabel, betLabel})
        label->setFont(Font(15));
    choices->addWidget(kindLabel);
    choices->addWidget(m_kind, 1);
    choices->addSpacing(12);
    choices->addWidget(betLabel);
    choices->addWidget(m_bet);
    column->addLayout(choices);

    m_deal = new QLabel(felt);
    m_deal->setObjectName("Deal");
    m_deal->setFont(Font(13, false));
    m_deal->setWordWrap(true);
    column->addWidget(m_deal);

    auto* cards = new QGridLayout;
    cards->setHorizontalSpacing(14);
    for (int i = 0; i < 5; ++i) {
        auto* held = new QLabel("Held", felt);
        held->setFont(Font(15));
        SetTextColour(held, kRed);
        held->setAlignment(Qt::AlignCenter);
        held->setAccessibleName(QString("Card %1 held").arg(i + 1));
        // Kept in the layout while hidden, so the cards do not jump.
        QSizePolicy policy = held->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        held->setSizePolicy(policy);
        held->hide();
        auto* card = new ClickImage(felt);
        card->setObjectName(QString("Card%1").arg(i + 1));
        card->setFixedSize(71, 96);
        card->setCursor(Qt::PointingHandCursor);
        card->setAccessibleDescription(QString("Key %1 holds or releases the card").arg(i + 1));
        PaintBackground(card, kFelt);
        connect(card, &ClickImage::clicked, this, [this, i] { ToggleHold(i); });
        cards->addWidget(held, 0, i, Qt::AlignCenter);
        cards->addWidget(card, 1, i, Qt::AlignCenter);
        m_heldMarks[static_cast<std::size_t>(i)] = held;
        m_cards[static_cast<std::size_t>(i)] = card;
        // Qt numbers the digit keys consecutively, so i = 0 to 4 gives the keys 1 to 5. The key
        // and a click on the card both end in ToggleHold, which decides whether a change is still
        // allowed.
        auto* key = new QShortcut(QKeySequence(Qt::Key(Qt::Key_1 + i)), this);
        connect(key, &QShortcut::activated, this, [this, i] { ToggleHold(i); });
    }
    column->addLayout(cards);

    auto* buttons = new QHBoxLayout;
    m_enter = new QPushButton("&Check  (Enter)", felt);
    m_enter->setObjectName("Enter");
    // Five cards can each be kept or not, which makes 2^5 = 32 holds. The mnemonic is Alt+3,
    // distinct from the plain 3 that toggles the third card.
    m_listButton = new QPushButton("All &32 holds", felt);
    m_listButton->setObjectName("AllHolds");
    m_listButton->setCheckable(true);
    auto* close = new QPushButton("Cl&ose", felt);
    for (QPushButton* button : {m_enter, m_listButton, close}) {
        button->setFont(Font(15));
        buttons->addWidget(button);
    }
    // Index 2 lies between the second and third button, so Close is pushed to the right edge, away
    // from the other two.
    buttons->insertStretch(2, 1);
    column->addLayout(buttons);
    connect(m_enter, &QPushButton::clicked, this, &PracticeWindow::Enter);
    connect(m_listButton, &QPushButton::toggled, this, &PracticeWindow::ToggleList);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // Qt reports the main Return key and the keypad's Enter as different keys, so both need a
    // shortcut. They belong to the window, not to the button, so the button need not have the
    // focus.
    for (auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* enter = new QShortcut(QKeySequence(key), this);
        connect(enter, &QShortcut::activated, this, &PracticeWindow::Enter);
    }
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    m_result = new QLabel(felt);
    m_result->setObjectName("Result");
    m_chart = new QLabel(felt);
    m_chart->setObjectName("ChartLine");
    m_score = new QLabel(felt);
    m_score->setObjectName("Score");
    m_allTime = new QLabel(felt);
    m_allTime->setObjectName("AllTime");
    for (QLabel* label : {m_result, m_chart, m_score, m_allTime}) {
        label->setWordWrap(true);
        label->setFont(Font(14, label == m_result));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    // Room for the longest texts, so that the window keeps its size from hand to hand:
    // a wrapped label asks for no more height by itself.
    const int line = QFontMetrics(Font(14)).lineSpacing();
    m_result->setMinimumHeight(4 * line);
    m_chart->setMinimumHeight(2 * line);
    m_score->setMinimumHeight(2 * line);
    m_allTime->setMinimumHeight(2 * line);
    m_deal->setMinimumHeight(2 * QFontMetrics(Font(13, false)).lineSpacing());
    column->addWidget(m_result);
    column->addWidget(m_chart);
    // Shown only where a strategy chart gives lines.
    m_chart->hide();

    m_list = new HoldList;
    m_listArea = new QScrollArea(felt);
    m_listArea->setObjectName("Holds");
    m_listArea->setWidget(m_list);
    m_listArea->setWidgetResizable(true);
    m_listArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listArea->setFrameShape(QFrame::NoFrame);
    m_listArea->setFixedHeight(200);
    m_listArea->hide();
    column->addWidget(m_listArea);
    column->addWidget(m_score);
    column->addWidget(m_allTime);
    column->addStretch(1);

    // Connected last: adding the first entry to an empty combo box already changes its index, and
    // StartDrill touches controls that did not exist at that point.
    connect(m_kind, &QComboBox::currentIndexChanged, this, &PracticeWindow::StartDrill);
    connect(m_bet, &QComboBox::currentIndexChanged, this, &PracticeWindow::StartDrill);
    // An explicit minimum takes the place of the one the layout would impose, so the window can
    // become smaller than its contents and the felt scrolls.
    setMinimumSize(48, 48);
}

// Runs when a hidden window is opened and whenever the list of holds is switched. Opening a window
// that is already visible skips it, so the window stays where the user put it.
void PracticeWindow::FitAndPlace() {
    // As large as the felt asks, where the room beside the table allows.
    resize(m_felt->sizeHint().expandedTo(QSize(kWidth, 0)));
    MoveIntoFreeBand(this, &m_table);
}

// An empty function hides the line. Setting a function does not fill in the text for a hand
// already checked; RefreshChartLine does that.
void PracticeWindow::SetChartLine(ChartLine line) {
    m_chartLine = std::move(line);
    m_chart->setVisible(bool(m_chartLine));
}

void PracticeWindow::RefreshChartLine() {
    // Fills the line only for a checked hand whose line is still empty, so text already shown is
    // kept. Judging m_held again concerns the same hold as before, because ToggleHold refuses
    // changes once the hand is checked.
    if (m_checked && m_chartLine && m_drill && m_enter->isEnabled() && m_chart->text().isEmpty())
        m_chart->setText(m_chartLine(m_drill->Kind(), m_drill->Current(), m_drill->Judge(m_held)));
}

// Closing merely hides the window, so opening it again for the same player goes on with the same
// drill and hand. A different player file, or the lack of a drill, loads that player's progress,
// takes over the table's bet and starts afresh.
void PracticeWindow::Open() {
    if (m_progressOf != m_table.PlayerFile || !m_drill) {
        m_progressOf = m_table.PlayerFile;
        m_progressErrorShown = false;
        m_progress = m_table.PlayerFile.isEmpty()
                         ? practice::ProgressFile()
                         : practice::ProgressFile(m_table.PlayerFile, [this](const QString& text) {
                               m_table.services().dialogs->Information(text);
                           });
        // The table's bet, or 250 $ when it has none; a bet off the steps is added.
        const int bet = m_table.BetShown() > 0 ? m_table.BetShown() : 250;
        // Searches the item data, not the text. A bet of 275 is not found, so the loop passes 50
        // to 250 and stops at index 5, between 250 and 300; a bet above every entry goes to the
        // end. The list thus stays in ascending order, earlier additions included.
        int at = m_bet->findData(bet);
        if (at < 0) {
            at = 0;
            while (at < m_bet->count() && m_bet->itemData(at).toInt() < bet)
                ++at;
            m_bet->insertItem(at, QString("%1 $").arg(bet), bet);
        }
        // Keeps the selection from starting a drill through the signal. The explicit StartDrill
        // below runs even when the index was already right and no signal would have come.
        const QSignalBlocker quiet(m_bet);
        m_bet->setCurrentIndex(at);
        StartDrill();
    }
    // Noted before show(), which changes the answer; the second placement after it depends on the
    // earlier state.
    const bool placing = !isVisible();
    if (placing)
        FitAndPlace();
    show();
    if (placing)
        MoveIntoFreeBand(this, &m_table); // with its frame, known only now
    raise();
    activateWindow();
}

DrillKind PracticeWindow::Kind() const {
    return static_cast<DrillKind>(m_kind->currentData().toInt());
}

std::int64_t PracticeWindow::Bet() const {
    return m_bet->currentData().toInt();
}

// Replaces the whole drill, and with it the tally shown as "This drill"; the all-time figures live
// in m_progress and carry on. Without a player file the mistakes drill gets an empty history, and
// NextHand then shows its message instead of a hand.
void PracticeWindow::StartDrill() {
    const DrillKind kind = Kind();
    std::vector<practice::PastHand> past;
    if (kind == DrillKind::Mistakes && !m_table.PlayerFile.isEmpty())
        past = practice::CostliestHands(StatsRecorder::HistoryPath(m_table.PlayerFile), kMistakeHands);
    // Each hand of the history is practised at its own stake.
    m_bet->setEnabled(kind != DrillKind::Mistakes);
    // A generator of the drill's own: the table's deals stay as they would have been.
    m_drill = std::make_unique<practice::Drill>(*m_table.services().analyzers, kind, Bet(),
                                                QRandomGenerator::global()->generate64(), std::move(past));
    NextHand();
}

// Clears everything belonging to the previous hand before dealing, so that neither its verdict nor
// its ranked holds can be read beside the new cards. Called by StartDrill for the first hand and
// by Enter once a hand has been checked.
void PracticeWindow::NextHand() {
    m_checked = false;
    m_held = 0;
    m_result->clear();
    m_chart->clear();
    m_list->SetRows({});
    m_enter->setText("&Check  (Enter)");
    const auto deal = m_drill->Next();
    if (!deal) {
        // Both an empty history and a finished drill end up here; the tally tells them apart. A
        // hand cannot be skipped without being checked, so zero hands means that none was dealt.
        m_deal->setText(m_drill->Kind() == DrillKind::Mistakes && m_drill->Tally().hands == 0
                            ? "Your history holds no costly hold yet: the hands you play at the table "
                              "come here, the costliest first."
                            : "That was the last hand of this drill.");
        for (int i = 0; i < 5; ++i) {
            m_cards[static_cast<std::size_t>(i)]->setPixmap(
                m_table.CardPicture(m_table.AltCards ? kAltBackCard : kBackCard));
            // Set here because ShowHolds leaves the spoken names alone when no hand is dealt.
            m_cards[static_cast<std::size_t>(i)]->setAccessibleName(SpokenCard(i, 0, false));
        }
        // The button's enabled state doubles as the mark that a hand is on the table: ToggleHold,
        // Enter, ShowHolds and RefreshChartLine all test it. It must change before ShowHolds runs,
        // which then hides every "Held" mark.
        m_enter->setEnabled(false);
        ShowHolds();
        ShowScore();
        return;
    }
    // A finished drill may have left the button disabled, and ShowHolds below would then treat the
    // new hand as not dealt.
    m_enter->setEnabled(true);
    QString about;
    // A hand from the history carries the hold chosen at the time, which is named for comparison;
    // other hands get the instruction instead.
    if (deal->played) {
        about = QString("From your history, at %1 $ (%2 left): you held %3.")
                    .arg(deal->stake)
                    .arg(m_drill->Left())
                    .arg(HoldName(deal->cards, *deal->played));
    } else {
        about = QString("%1 at %2 $: hold the cards to keep, then Enter.")
                    .arg(Text(practice::DrillName(m_drill->Kind())))
                    .arg(deal->stake);
    }
    m_deal->setText(about);
    for (int i = 0; i < 5; ++i)
        m_cards[static_cast<std::size_t>(i)]->setPixmap(
            m_table.CardPicture(deal->cards[static_cast<std::size_t>(i)]));
    ShowHolds();
    ShowScore();
}

// Clicks and digit keys can arrive at any time, so the guard ignores them without a hand or after
// the check. The exclusive or flips one bit: with cards 1 and 3 held the mask is 5, and position 1
// makes it 7, while position 2 makes it 1.
void PracticeWindow::ToggleHold(int position) {
    if (m_checked || !m_drill || !m_enter->isEnabled() || position < 0 || position > 4)
        return;
    m_held ^= strategy::HoldMask(1u << position);
    ShowHolds();
}

void PracticeWindow::ShowHolds() {
    const bool dealt = m_enter->isEnabled();
    for (int i = 0; i < 5; ++i) {
        // The bitwise test binds tighter than &&. A mask of 5 (binary 00101) shows the marks at
        // positions 0 and 2.
        const bool held = dealt && (m_held >> i) & 1u;
        m_heldMarks[static_cast<std::size_t>(i)]->setVisible(held);
        if (dealt)
            m_cards[static_cast<std::size_t>(i)]->setAccessibleName(
                SpokenCard(i, m_drill->Current().cards[static_cast<std::size_t>(i)], held));
    }
}

// One key serves two steps: the first press judges the hold and shows the result, the second deals
// the next hand. m_checked says which is due.
void PracticeWindow::Enter() {
    // The Return and Enter shortcuts call this directly, past the disabled button, so its state
    // has to be tested here.
    if (!m_drill || !m_enter->isEnabled())
        return;
    if (m_checked) {
        NextHand();
        return;
    }
    const practice::Check check = m_drill->Judge(m_held);
    m_checked = true;
    m_enter->setText("&Next hand  (Enter)");
    // Counted in memory before saving, so the all-time line below includes this hand even when the
    // file cannot be written.
    m_progress.Add(m_drill->Kind(), check);
    try {
        m_progress.Save();
    } catch (const IoError& error) {
        // Told once: the practice goes on, its progress unsaved.
        if (!m_progressErrorShown)
            m_table.services().dialogs->Error(
                FileErrorText(error, practice::ProgressFile::PathFor(m_table.PlayerFile), QString(),
                              "Your practice progress could not be saved."));
        m_progressErrorShown = true;
    }
    ShowCheck(check);
    ShowScore();
}

// Relies on the drill still standing at the judged hand, which holds because Next is not called
// before the following press of Enter.
void PracticeWindow::ShowCheck(const practice::Check& check) {
    const strategy::Cards5& cards = m_drill->Current().cards;
    if (check.amongBest) {
        m_result->setText("A best hold: " + HoldName(cards, check.held) + ", worth " +
                          Text(DollarText(check.heldValue)) + ".");
    } else {
        m_result->setText("Not the best. Yours: " + HoldName(cards, check.held) + ", " +
                          Text(DollarText(check.heldValue)) + ". Best: " + HoldName(cards, check.best) +
                          ", " + Text(DollarText(check.bestValue)) + ". It costs " +
                          Text(DollarText(check.cost)) + " (" + Percent(check.costPercent) + " of the bet).");
    }
    // Without a chart function, or when it has nothing to say, the label stays empty, which is the
    // state RefreshChartLine looks for.
    const QString line = m_chartLine ? m_chartLine(m_drill->Kind(), m_drill->Current(), check) : QString();
    m_chart->setText(line);
    // Filled even while the list is hidden, so switching it on needs no new judgement.
    m_list->SetRows(HoldRows(cards, check.ranked, check.held));
}

void PracticeWindow::ShowScore() {
    m_score->setText("This drill: " + ScoreText(m_drill->Tally()) + ".");
    m_allTime->setText("So far in \"" + Text(practice::DrillName(m_drill->Kind())) +
                       "\": " + ScoreText(m_progress.For(m_drill->Kind())) + ".");
}

void PracticeWindow::ToggleList() {
    // The button keeps its state from hand to hand, so a list once opened stays open through the
    // drill, empty until the hand is checked.
    m_listArea->setVisible(m_listButton->isChecked());
    // Taller with the list: placed again, on the screen and clear of the table.
    FitAndPlace();
}

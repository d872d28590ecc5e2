// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "deadline.h"
#include "fakes.h"
#include "stats/statsadvice.h"
#include "statsplay.h"
#include "ui/advisor/advisorwindow.h"
#include "ui/main/tform1.h"
#include "ui/review/reviewmodel.h"
#include "ui/review/reviewwindow.h"
#include "ui/stats/statswindow.h"
#include "ui/widgets.h"

#include <QAction>
#include <QApplication>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScatterSeries>
#include <QScreen>
#include <QScrollArea>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <random>

namespace {

// Shares of the final hands under perfect play, as the strategy engine will give them
// (rounded figures stand in for it here).
const CategoryShares kPerfect{0.5455, 0.2146, 0.1293, 0.0745, 0.0112,
                              0.0110, 0.0115, 0.0024, 0.0001, 0.0000248};

// A session from a seeded generator: random deals, holds and draws at changing stakes,
// with double-ups of every outcome and a loan every hundred hands, tallied by the test as it goes.
struct Session {
    QTemporaryDir dir;
    FakeDialogs dialogs;
    int minutes = 0;
    StatsRecorder recorder{StatsWindow::TellThrough(dialogs),
                           [this] { return kStart.addSecs(60 * minutes++); }};
    ScriptedTable table{recorder};
    QString profile = dir.filePath("Ann.qnt");
    std::int64_t staked = 0;
    std::int64_t paid = 0;
    std::array<int, 10> counts{};
    std::vector<int> loanHands; // 1-based hand numbers the loans came before

    Session() {
        recorder.SetHoldAdvisor([](const HandCards& dealt, const HandHolds&, std::int32_t stake) {
            // Every third deal (by its first card) the hold is the best one.
            const bool best = dealt[0] % 3 == 0;
            return std::optional(HoldAdvice{stake * 1.0, best ? stake * 1.0 : stake * 0.75, best});
        });
        recorder.SetPerfectPlay([](std::int32_t) { return std::optional(kPerfect); });
        table.cash = 20000;
        recorder.PlayerLoaded(profile, "Ann", table.cash, 0);
    }

    void Play(int hands, unsigned seed) {
        std::mt19937 random(seed);
        auto card = [&] {
            return static_cast<std::uint8_t>(std::uniform_int_distribution<int>(1, 52)(random));
        };
        const QStringList doubles{"declined", "won", "lost"};
        for (int i = 0; i < hands; ++i) {
            // A loan after every hundred hands, as a player short of cash might take it.
            if (recorder.Lifetime().hands % 100 == 99) {
                table.Loan();
                loanHands.push_back(static_cast<int>(recorder.Lifetime().hands) + 1);
            }
            // The table takes no bet above the cash.
            const std::int32_t stake =
                std::min<std::int32_t>(50 * (1 + static_cast<int>(random() % 10)), table.cash / 50 * 50);
            if (stake <= 0)
                return;
            HandCards dealt{};
            for (auto& c : dealt)
                do
                    c = card();
                while (std::count(dealt.begin(), dealt.end(), c) > 1);
            // The cards of a pair or better are held, others now and then.
            HandHolds held{};
            HandCards drawn = dealt;
            for (int p = 0; p < 5; ++p) {
                const auto sameValue = [&](std::uint8_t c) { return CardValue(c) == CardValue(dealt[p]); };
                held[p] = std::count_if(dealt.begin(), dealt.end(), sameValue) > 1 || random() % 4 == 0;
                if (!held[p])
                    do
                        drawn[p] = card();
                    while (std::count(drawn.begin(), drawn.end(), drawn[p]) > 1);
            }
            const HandCategory category = table.Hand(stake, dealt, held, drawn, doubles[random() % 3]);
            staked += stake;
            paid += Payout(category, stake);
            ++counts[category];
        }
    }
};

QString Text(const QWidget& window, const QString& name) {
    const auto* label = window.findChild<QLabel*>(name);
    return label ? label->text() : "<no " + name + ">";
}

} // namespace

class TestStatsWindow : public QObject {
    Q_OBJECT
  private slots:
    void figuresMatchThePlay() {
        Session s;
        s.Play(60, 1);
        const std::int64_t earlierHands = 60;
        s.recorder.PlayerLoaded(s.profile, "Ann", s.table.cash, s.table.loans);
        const std::int64_t stakedBefore = s.staked;
        s.Play(240, 2);
        StatsWindow window(s.recorder, s.dialogs);

        QCOMPARE(Text(window, "title"), "Statistics of Ann");
        QCOMPARE(Text(window, "handsSession"), "240");
        QCOMPARE(Text(window, "handsLife"), QString::number(earlierHands + 240));
        QCOMPARE(Text(window, "stakedSession"), QString::number(s.staked - stakedBefore) + " $");
        QCOMPARE(Text(window, "stakedLife"), QString::number(s.staked) + " $");
        QCOMPARE(Text(window, "paidLife"), QString::number(s.paid) + " $");
        const double percent = 100.0 * s.paid / s.staked;
        QCOMPARE(Text(window, "returnLife"), QString::number(percent, 'f', percent >= 10 ? 1 : 2) + " %");
        QCOMPARE(Text(window, "loansLife"), QString("%1 / 0").arg(s.loanHands.size()));
        for (HandCategory c = kNothing; c <= kRoyalFlush; ++c) {
            const QString cell = Text(window, QString("category%1_2").arg(c));
            QVERIFY2(cell.startsWith(QString::number(s.counts[c]) + " ("), qPrintable(cell));
        }
        QCOMPARE(Text(window, "category0_3"), "54.5 %");
        QCOMPARE(Text(window, "category9_3"), "0.0025 %");
        QVERIFY(Text(window, "holdCostLife").endsWith(" %)"));

        // The cash after each hand, with the loans marked where they were taken.
        const QChart* cash = window.findChild<QChartView*>("cashChart")->chart();
        const auto* line = qobject_cast<QLineSeries*>(cash->series().value(0));
        const auto* loans = qobject_cast<QScatterSeries*>(cash->series().value(1));
        QVERIFY(line && loans);
        QCOMPARE(line->count(), 300);
        QCOMPARE(line->at(299).y(), double(s.table.cash));
        QVERIFY(!s.loanHands.empty());
        QCOMPARE(loans->count(), int(s.loanHands.size()));
        for (int i = 0; i < loans->count(); ++i)
            QCOMPARE(loans->at(i).x(), double(s.loanHands[i]));

        // The final hands against perfect play, in percent.
        const QChart* categories = window.findChild<QChartView*>("categoryChart")->chart();
        const auto* bars = qobject_cast<QHorizontalBarSeries*>(categories->series().value(0));
        QVERIFY(bars);
        QCOMPARE(bars->count(), 2);
        QCOMPARE(bars->barSets()[0]->at(kNothing), 100.0 * s.counts[kNothing] / 300);
        QCOMPARE(bars->barSets()[1]->at(kTwoPair), 100 * kPerfect[kTwoPair]);

        // It fits a 1024 x 768 screen with room for a title bar; the picture is kept
        // for a look.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, kDeadlineMs));
        QVERIFY(window.width() <= 1024 && window.height() <= 768 - 40);
        const QString shot = QDir(QUINTREL_SHOT_DIR).filePath("stats.png");
        QVERIFY(QDir().mkpath(QUINTREL_SHOT_DIR));
        QVERIFY(window.grab().save(shot));
        QCOMPARE(s.dialogs.boxes.size(), 0);
    }

    void beforeAnyHand() {
        Session s;
        s.recorder.SetPerfectPlay({});
        StatsWindow window(s.recorder, s.dialogs);
        QCOMPARE(Text(window, "handsLife"), "0");
        QCOMPARE(Text(window, "returnLife"), "-");
        QCOMPARE(Text(window, "bestHandLife"), "-");
        QCOMPARE(Text(window, "category0_3"), "-");
        const QChart* categories = window.findChild<QChartView*>("categoryChart")->chart();
        QCOMPARE(qobject_cast<QHorizontalBarSeries*>(categories->series().value(0))->count(), 1);
    }

    // While the shares of perfect play are still being worked out the window says so.
    void perfectPlayNotReady() {
        Session s;
        s.Play(5, 7);
        s.recorder.SetPerfectPlay([](std::int32_t) { return std::optional<CategoryShares>(); });
        StatsWindow window(s.recorder, s.dialogs);
        QCOMPARE(Text(window, "category0_3"), "-");
        const QChart* categories = window.findChild<QChartView*>("categoryChart")->chart();
        QVERIFY2(categories->title().contains("being worked out"), qPrintable(categories->title()));
    }

    void exportHistory() {
        Session s;
        s.Play(25, 3);
        StatsWindow window(s.recorder, s.dialogs);
        auto* button = window.findChild<QPushButton*>("btExport");
        const QString csv = s.dir.filePath("out.csv");

        s.dialogs.saves = {std::nullopt};
        button->click();
        QCOMPARE(s.dialogs.Texts("save"), QStringList{QDir::homePath() + "/Ann hands.csv|CSV files (*.csv)"});
        QVERIFY(!QFile::exists(csv));

        s.dialogs.saves = {csv};
        button->click();
        // Under way: the bar and Cancel stand in for the button until it has finished.
        QVERIFY(window.Export() != nullptr);
        QVERIFY(!button->isEnabled());
        QVERIFY(!window.findChild<QProgressBar*>("exportProgress")->isHidden());
        QVERIFY(!window.findChild<QPushButton*>("btCancelExport")->isHidden());
        QTRY_VERIFY_WITH_TIMEOUT(window.Export() == nullptr, 60000);
        QVERIFY(button->isEnabled());
        QVERIFY(window.findChild<QProgressBar*>("exportProgress")->isHidden());
        QCOMPARE(window.findChild<QLabel*>("exportNote")->text(), "25 hands exported.");
        const QByteArray bytes = FileBytes(csv);
        QVERIFY(bytes.startsWith(CsvHeader() + "\r\n"));
        QCOMPARE(bytes.count('\n'), 26);
        QVERIFY(HandsInFile(csv) == s.recorder.RecentHands(100));

        // A failure is told with the file's name.
        const QString nowhere = s.dir.filePath("no such folder/out.csv");
        s.dialogs.saves = {nowhere};
        button->click();
        QTRY_VERIFY_WITH_TIMEOUT(window.Export() == nullptr, 60000);
        QCOMPARE(s.dialogs.Texts("error"), QStringList{"The hand history could not be exported to \"" +
                                                       nowhere + "\": No such file or directory."});
    }

    // The recorder speaks to the player through the boxes: a damaged file is told once.
    void damagedFileToldInABox() {
        Session s;
        s.Play(3, 4);
        PutFile(StatsRecorder::StatsPath(s.profile), "junk");
        s.recorder.PlayerLoaded(s.profile, "Ann", s.table.cash, s.table.loans);
        s.Play(3, 5);
        QCOMPARE(s.dialogs.Texts("info"),
                 QStringList{"The statistics of Ann could not be read. They were set aside "
                             "as \"Ann.20261216-052300.qnb\", and new statistics begin now."});
        StatsWindow window(s.recorder, s.dialogs);
        QCOMPARE(Text(window, "handsLife"), "3");
        QCOMPARE(Text(window, "setAside"),
                 "Damaged files set aside beside the profile: Ann.20261216-052300.qnb");
    }

    // Clearing asks first; confirmed, it empties the figures and the history and leaves
    // the copies set aside named in the window.
    void clearAsksFirst() {
        Session s;
        s.Play(20, 6);
        PutFile(s.dir.filePath("Ann.20261216-050000.qhb"), "old history");
        StatsWindow window(s.recorder, s.dialogs);
        QVERIFY(window.findChild<QLabel*>("setAside")->isVisibleTo(&window));
        auto* button = window.findChild<QPushButton*>("btClear");
        QVERIFY(button);
        s.dialogs.confirmAnswers = {false};
        button->click();
        QCOMPARE(s.dialogs.Texts("confirm"),
                 QStringList{"Clear all the statistics and the hand history of Ann? This cannot be undone."});
        QCOMPARE(Text(window, "handsLife"), "20");
        QVERIFY(QFile::exists(StatsRecorder::HistoryPath(s.profile)));

        s.dialogs.confirmAnswers = {true};
        button->click();
        QCOMPARE(Text(window, "handsLife"), "0");
        QCOMPARE(Text(window, "handsSession"), "0");
        QVERIFY(!QFile::exists(StatsRecorder::HistoryPath(s.profile)));
        QVERIFY(!QFile::exists(StatsRecorder::StatsPath(s.profile)));
        QCOMPARE(Text(window, "setAside"),
                 "Damaged files set aside beside the profile: Ann.20261216-050000.qhb");
        QCOMPARE(s.dialogs.Texts("error"), QStringList());
    }

    // Without a table the window is one of its own: not modal, and gone once closed.
    void showForIsNotModal() {
        Session s;
        StatsWindow::ShowFor(s.recorder, s.dialogs);
        QPointer<StatsWindow> window;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* stats = qobject_cast<StatsWindow*>(w))
                window = stats;
        QVERIFY(window && window->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        window->findChild<QPushButton*>("btClose")->click();
        QTRY_VERIFY(window.isNull());
    }

    // On the table, F5 and the menu item "Statistics" show one window beside the felt,
    // not modal, with the recorder's player; a hand played at the table shows in it at
    // once.
    void openedFromTheTable() {
        Session s;
        s.Play(3, 6);
        FakeServices fakes;
        TForm1 table(fakes.services(), s.dir.path() + "/");
        QVERIFY(table.FormCreate());
        table.Model().LoadPlayer(5000, 0);
        table.Model().AddListener(&s.recorder);
        QAction* action = StatsWindow::AddToTable(table, s.recorder, s.dialogs, &StatsWindow::ShowFor);
        QCOMPARE(action->text(), QString("Statistics"));
        QCOMPARE(table.actions(), QList<QAction*>{action});
        table.show();
        QVERIFY(QTest::qWaitForWindowActive(&table, kDeadlineMs));
        QTest::keyClick(&table, Qt::Key_F5);
        auto* window = table.findChild<StatsWindow*>();
        QVERIFY(window && window->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(Text(*window, "title") + " " + Text(*window, "handsLife"), QString("Statistics of Ann 3"));
        const QRect felt(table.Panel1->mapToGlobal(QPoint(0, 0)), table.Panel1->size());
        QVERIFY2(!window->frameGeometry().intersects(felt), qPrintable(QString("%1,%2 %3x%4")
                                                                           .arg(window->x())
                                                                           .arg(window->y())
                                                                           .arg(window->width())
                                                                           .arg(window->height())));

        table.Edit1->setText("50");
        fakes.random.Queue("2C 5D 8H JS KD");
        table.SpeedButton1Click();
        for (int position = 0; position < 5; ++position)
            table.ImageClick(position);
        table.SpeedButton1Click();
        QCOMPARE(Text(*window, "handsLife"), QString("4"));

        action->trigger();
        QCOMPARE(table.findChildren<StatsWindow*>().size(), 1);
        s.table.Play("hand 100 | 2c 3d 9h Js Qd | 00000 | 4c 5d Th Ks 7d");
        action->trigger();
        QCOMPARE(Text(*window, "handsLife"), QString("5"));
        table.Model().RemoveListener(&s.recorder);
    }

    // After the export's save dialog the keyboard is the statistics window's again, even
    // where the closing dialog handed it to the table (no window manager): Alt+A there
    // is "Cancel export", not the table's About; so it is after a dialog cancelled.
    void exportGivesTheKeyboardBack() {
        Session s;
        s.Play(20, 9);
        FakeServices fakes;
        TForm1 table(fakes.services(), s.dir.path() + "/");
        QVERIFY(table.FormCreate());
        table.Model().LoadPlayer(5000, 0);
        StatsWindow::AddToTable(table, s.recorder, s.dialogs, &StatsWindow::ShowFor);
        table.show();
        QVERIFY(QTest::qWaitForWindowActive(&table, kDeadlineMs));
        QTest::keyClick(&table, Qt::Key_F5);
        auto* window = table.findChild<StatsWindow*>();
        QVERIFY(window && window->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), window, kDeadlineMs);
        // The dialog closes with the keyboard on the table.
        s.dialogs.onBox = [&table](const Box& box) {
            if (box.kind != "save")
                return;
            table.activateWindow();
            QVERIFY(
                QTest::qWaitFor([&table] { return QApplication::activeWindow() == &table; }, kDeadlineMs));
        };
        for (const std::optional<QString>& answer :
             {std::optional<QString>(), std::optional<QString>(s.dir.filePath("out.csv"))}) {
            s.dialogs.saves = {answer};
            window->ExportClick();
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), window, kDeadlineMs);
            QVERIFY(window->isAncestorOf(QApplication::focusWidget()) ||
                    QApplication::focusWidget() == window);
        }
        QTRY_VERIFY_WITH_TIMEOUT(window->Export() == nullptr, kDeadlineMs);
    }

    // "Review hands..." opens the list of every hand beside the statistics; it follows the
    // table while open, and Enter on a row lists that hand's 32 holds, the one played marked.
    void reviewFromTheWindow() {
        Session s;
        strategy::AnalyzerCache analyzers;
        HoldJudge judge(analyzers);
        s.recorder.SetReviewEngine([&judge](std::int32_t stake) { return judge.Ready(stake); });
        s.Play(20, 9);
        FakeServices fakes;
        TForm1 table(fakes.services(), s.dir.path() + "/");
        QVERIFY(table.FormCreate());
        table.Model().LoadPlayer(5000, 0);
        table.Model().AddListener(&s.recorder);
        StatsWindow::AddToTable(table, s.recorder, s.dialogs, &StatsWindow::ShowFor);
        table.show();
        QVERIFY(QTest::qWaitForWindowActive(&table, kDeadlineMs));
        QTest::keyClick(&table, Qt::Key_F5);
        auto* stats = table.findChild<StatsWindow*>();
        QVERIFY(stats && stats->isVisible());
        auto* button = stats->findChild<QPushButton*>("btReview");
        QVERIFY(button);
        QCOMPARE(button->text(), QString("&Review hands..."));
        button->click();
        auto* review = stats->findChild<ReviewWindow*>();
        QVERIFY(review && review->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!review->Model().Loading(), kDeadlineMs);
        QCOMPARE(review->Model().rowCount(), 20);
        QCOMPARE(Text(*review, "heading"), QString("20 hands in the history."));
        QCOMPARE(review->View()->accessibleName(), QString("Hands played"));
        QCOMPARE(QApplication::focusWidget(), review->View());

        // A hand at the table: it comes in at the top, the newest first.
        table.Edit1->setText("50");
        fakes.random.Queue("2C 5D 8H JS KD");
        table.SpeedButton1Click();
        table.ImageClick(3);
        table.SpeedButton1Click();
        QCOMPARE(review->Model().rowCount(), 21);
        QCOMPARE(review->Model().data(review->Model().index(0, 2)).toString(), QString("2♣ 5♦ 8♥ J♠ K♦"));

        // Enter on the row lists its holds; J♠ was held.
        review->View()->setCurrentIndex(review->Model().index(0, 0));
        QTest::keyClick(review->View(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(review->Holds()->Rows().size(), std::size_t(32), kDeadlineMs);
        std::vector<strategy::HoldMask> chosen;
        for (const Advisor::Row& row : review->Holds()->Rows())
            if (row.chosen)
                chosen.push_back(row.held);
        QCOMPARE(chosen, std::vector<strategy::HoldMask>{0b01000});

        // Only the mistakes: the holds the session's advisor found wanting.
        review->findChild<QCheckBox*>("mistakesOnly")->click();
        int mistakes = 0;
        for (int row = 0; row < review->Model().rowCount(); ++row)
            mistakes += review->Model().Core().EntryAt(row).costCents > 1;
        QVERIFY(review->Model().rowCount() > 0 && review->Model().rowCount() < 21);
        QCOMPARE(mistakes, review->Model().rowCount());
        table.Model().RemoveListener(&s.recorder);
    }
};

QTEST_MAIN(TestStatsWindow)
#include "test_statswindow.moc"

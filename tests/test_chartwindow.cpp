// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The strategy chart window beside the real table on the offscreen platform: its key and
// menu entry, the chart worked out in the background for the bet shown, the hand's line
// highlighted, the advisor's chart line, keyboard use and the saved HTML page.
#include "deadline.h"
#include "dealtext.h"
#include "fakes.h"
#include "seatedtable.h"

#include "readonlyfolder.h"
#include "store/prefs.h"
#include "store/textfile.h"
#include "ui/advisor/advisorwindow.h"
#include "ui/chart/chartwindow.h"
#include "ui/main/tform1.h"
#include "ui/placement.h"
#include "ui/practice/practicewindow.h"
#include "ui/widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <QFile>
#include <QFileInfo>

#include <memory>
#include <set>

namespace {

// A chart takes a few seconds of one core, far longer under the sanitizers.
constexpr int kChartWait = 20 * 60 * 1000;

struct Table : SeatedTable {
    std::unique_ptr<AdvisorWindow> advisor;
    std::unique_ptr<PracticeWindow> practice; // made by the tests that use it
    std::unique_ptr<ChartWindow> chart;

    Table() {
        Start();
        Seat(100000);
        advisor = std::make_unique<AdvisorWindow>(*form);
        chart = std::make_unique<ChartWindow>(*form, *advisor);
        form->FormShow();
        WaitActive();
    }
    QString Heading() const { return chart->findChild<QLabel*>("Heading")->text(); }
    QTableWidget* Lines() const { return chart->findChild<QTableWidget*>("Lines"); }
    QLabel* ChartLine() const { return advisor->findChild<QLabel*>("ChartLine"); }
    QString Label(const char* name) const { return chart->findChild<QLabel*>(name)->text(); }
    int Selected() const {
        const auto rows = Lines()->selectionModel()->selectedRows();
        return rows.size() == 1 ? rows[0].row() : -int(rows.size()) - 1;
    }
    // The chart window shown at a bet, once its chart is there.
    bool ShowChartAt(int bet) {
        form->Edit1->setText(QString::number(bet));
        if (!chart->isVisible())
            chart->ShowAction()->trigger();
        return QTest::qWaitFor([&] { return chart->Shown() && chart->Shown()->analyzer->Stake() == bet; },
                               kChartWait);
    }
};

} // namespace

class TestChartWindow : public QObject {
    Q_OBJECT
  private slots:
    // On the right-click menu with its key; F7 shows the window, which works the chart
    // out with a progress bar and then lists it; Escape hides it.
    void keyMenuAndProgress() {
        Table t;
        QMenu* menu = t.RightClick(t.form->Panel1);
        QVERIFY(menu);
        const QStringList entries = Table::Entries(menu);
        QVERIFY2(entries.contains("Strategy chart F7"), qPrintable(entries.join(", ")));
        menu->close();

        t.form->Edit1->setText("137");
        QTest::keyClick(t.form.get(), Qt::Key_F7);
        QVERIFY(t.chart->isVisible());
        QCOMPARE(t.chart->windowTitle(), QString("Strategy chart"));
        QVERIFY(t.Heading().startsWith("Working out the strategy chart at 137 $"));
        QVERIFY(t.chart->findChild<QProgressBar*>("Progress")->isVisible());
        QVERIFY(!t.chart->findChild<QPushButton*>()->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(t.chart->Shown() != nullptr, kChartWait);
        QVERIFY(!t.chart->findChild<QProgressBar*>("Progress")->isVisible());
        QCOMPARE(t.chart->Shown()->analyzer->Stake(), 137);
        QCOMPARE(t.Lines()->rowCount(), int(t.chart->Shown()->lines.size()));
        QCOMPARE(t.Lines()->item(t.Lines()->rowCount() - 1, 1)->text(), QString("draw five"));
        QVERIFY(t.chart->findChild<QLabel*>("Figures")->text().contains("the chart costs"));
        QVERIFY(!t.Lines()->accessibleName().isEmpty());

        // The window takes the keyboard, on its lines; the short chart by keyboard, the
        // check box reached with Shift+Tab past the pages' tabs and switched with the
        // space bar.
        QVERIFY(QTest::qWaitForWindowActive(t.chart.get()));
        QCOMPARE(QApplication::focusWidget(), t.Lines());
        const int full = t.Lines()->rowCount();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QVERIFY(qobject_cast<QTabBar*>(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("Short"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(t.Lines()->rowCount() <= 15);
        QVERIFY(t.Lines()->rowCount() < full);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!t.chart->isVisible());
        QVERIFY(!t.chart->ShowAction()->isChecked());
    }

    // No bet set: the chart of the opening bet, and the window says so.
    void noBetShowsTheOpeningBet() {
        Table t;
        t.form->Edit1->setText("0");
        t.chart->ShowAction()->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(t.chart->Shown() != nullptr, kChartWait);
        QCOMPARE(t.chart->Shown()->analyzer->Stake(), ChartWindow::kNoBetStake);
        QVERIFY2(t.Heading().contains("no bet is set"), qPrintable(t.Heading()));
    }

    // The hand in play: its line highlighted in the window, and named by the advisor
    // once the chart is there (left out while it is worked out). At 50 $ K Q suited
    // beats a pair of queens on the chart; the exact best agrees, so no exception.
    void handInPlayAndTheAdvisor() {
        Table t;
        t.advisor->ShowAction()->trigger();
        t.Deal("KH QH QS 7D 2C", 50);
        QVERIFY(!t.ChartLine()->isVisible());
        t.chart->ShowAction()->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(t.chart->Shown() != nullptr, kChartWait);
        QTRY_VERIFY_WITH_TIMEOUT(t.ChartLine()->isVisible(), kDeadlineMs);
        const strategy::Chart& chart = *t.chart->Shown();
        const strategy::ChartPick pick = strategy::ChartLineFor(chart, t.advisor->Controller().Dealt());
        QCOMPARE(pick.held, strategy::HoldMask(0b00011));
        const auto selected = t.Lines()->selectionModel()->selectedRows();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected[0].row(), pick.line);
        QCOMPARE(t.ChartLine()->text(),
                 QString::fromStdString("Chart: " + strategy::ChartLineText(chart, pick.line) + "."));
        QVERIFY(t.ChartLine()->text().startsWith(QString("Chart: line %1: 2 to a royal").arg(pick.line + 1)));
    }

    // Practice names the chart's line of each hand checked, from the drill's own table at
    // its bet, once that chart is worked out; until then the line is left out.
    void practiceChartLine() {
        Table t;
        t.practice = std::make_unique<PracticeWindow>(*t.form);
        t.chart->FeedPractice(*t.practice);
        t.practice->Open();
        auto* line = t.practice->findChild<QLabel*>("ChartLine");
        auto* drills = t.practice->findChild<QComboBox*>("Drill");
        QVERIFY(line && drills);
        const struct {
            practice::DrillKind kind;
            std::string table;
        } cases[] = {{practice::DrillKind::Random, "quintrel"}, {practice::DrillKind::NineSix, "9/6"}};
        for (const auto& c : cases) {
            drills->setCurrentIndex(drills->findData(static_cast<int>(c.kind)));
            QCOMPARE(t.practice->Drill()->Kind(), c.kind);
            const std::int64_t stake = t.practice->Drill()->Current().stake;
            QVERIFY(!t.chart->Work().For(stake, c.table));
            t.practice->Enter();
            QVERIFY(line->text().isEmpty());
            // The chart comes in: the line of the hand checked appears.
            QTRY_VERIFY_WITH_TIMEOUT(t.chart->Work().For(stake, c.table) != nullptr, kChartWait);
            const strategy::Chart& chart = t.chart->Work().For(stake, c.table)->full;
            QCOMPARE(chart.analyzer->Table().name, c.table);
            QTRY_COMPARE_WITH_TIMEOUT(
                line->text(),
                QString::fromStdString(ChartAdviceText(chart, t.practice->Drill()->Current().cards)),
                kDeadlineMs);
            // The next hands have theirs at the check.
            for (int hand = 0; hand < 3; ++hand) {
                t.practice->Enter();
                QVERIFY(line->text().isEmpty());
                t.practice->Enter();
                const QString text = line->text();
                QCOMPARE(text, QString::fromStdString(
                                   ChartAdviceText(chart, t.practice->Drill()->Current().cards)));
                QVERIFY2(text.startsWith("Chart: line "), qPrintable(text));
            }
        }
    }

    // The HTML page: every line, the figures and the exceptions, written whole.
    void savedAsHtml() {
        Table t;
        t.form->Edit1->setText("1000");
        t.chart->ShowAction()->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(t.chart->Shown() != nullptr, kChartWait);
        const QString path = t.dir.path() + "/chart.html";
        QVERIFY(t.chart->SaveHtml(path));
        const QString page = QString::fromUtf8(ReadBytes(path));
        QVERIFY(page.startsWith("<!DOCTYPE html>"));
        for (const strategy::ChartLine& line : t.chart->Shown()->lines)
            QVERIFY2(page.contains(QString::fromStdString(line.words).toHtmlEscaped()), line.words.c_str());
        QVERIFY(page.contains("the chart costs"));
        QVERIFY(page.contains("Costliest exceptions"));
        QVERIFY(page.trimmed().endsWith("</html>"));
    }

    // Quick steps of the bet while charts are worked out, the advisor asking too: each
    // chart kept is the one of its bet, and the window and the advisor end on the last
    // bet's chart with the same exact return of perfect play.
    void quickBetSteps() {
        Table t;
        t.advisor->ShowAction()->trigger();
        t.form->Edit1->setText("50");
        t.chart->ShowAction()->trigger();
        QVERIFY(t.chart->Work().Running());
        t.form->Edit1->setText("100");
        t.form->Edit1->setText("150");
        QTRY_VERIFY_WITH_TIMEOUT(t.chart->Shown() && t.chart->Shown()->analyzer->Stake() == 150, kChartWait);
        QVERIFY(!t.chart->Work().KeptNow().empty());
        for (const ChartWork::Key& key : t.chart->Work().KeptNow())
            QVERIFY(ChartWork::Fits(*t.chart->Work().For(key.second, key.first), key));
        const strategy::Chart& chart = *t.chart->Shown();
        const QString perfect = QString::number(chart.PerfectValue() * 100, 'f', 4) + " %";
        QVERIFY2(t.Label("Figures").contains("perfect play " + perfect), qPrintable(t.Label("Figures")));
        auto* figure = t.advisor->findChild<QLabel*>("Return");
        QTRY_COMPARE_WITH_TIMEOUT(figure->text(), PerfectReturnText(150, chart.perfectReturn), kDeadlineMs);
        QVERIFY(figure->text().contains(perfect));
    }

    // Decide first: in "after I hold" nothing names the hand's line before the hold is
    // made, neither the chart window (highlight and text) nor the advisor, and the last
    // hand's line leaves the advisor at the next deal.
    void decideFirst() {
        Table t;
        t.advisor->ShowAction()->trigger();
        t.advisor->findChild<QComboBox*>("Shows")->setCurrentIndex(1);
        QVERIFY(t.ShowChartAt(50));
        t.Deal("KH QH QS 7D 2C", 50);
        QCOMPARE(t.Selected(), -1);
        QVERIFY(!t.Label("Hand").contains("keep"));
        QVERIFY(!t.ChartLine()->isVisible());
        // Revealed at F9: everything shows.
        QTest::keyClick(t.form.get(), Qt::Key_F9);
        const strategy::ChartPick pick =
            strategy::ChartLineFor(*t.chart->Shown(), t.advisor->Controller().Dealt());
        QCOMPARE(t.Selected(), pick.line);
        QVERIFY2(t.Label("Hand").startsWith(QString("The hand in play: line %1, keep").arg(pick.line + 1)),
                 qPrintable(t.Label("Hand")));
        QVERIFY(t.ChartLine()->isVisible());
        t.form->SpeedButton1Click();
        QVERIFY(t.Label("Hand").startsWith("The last hand: line"));
        // The next hand: the last one's line is gone at the deal, and back once drawn.
        t.Deal("AH KH QH JH 2C", 50);
        QCOMPARE(t.Selected(), -1);
        QVERIFY(!t.Label("Hand").contains("keep"));
        QVERIFY(!t.ChartLine()->isVisible());
        QVERIFY(t.ChartLine()->text().isEmpty());
        t.form->SpeedButton1Click();
        const int royal = strategy::ChartLineFor(*t.chart->Shown(), t.advisor->Controller().Dealt()).line;
        QCOMPARE(t.Selected(), royal);
        QVERIFY(t.ChartLine()->isVisible());
        QVERIFY(t.ChartLine()->text().startsWith(QString("Chart: line %1:").arg(royal + 1)));
    }

    // The full or short choice is one for every window: the advisor quotes the line of
    // the chart the window shows, and the choice is kept and read back.
    void shortChoiceIsShared() {
        Table t;
        t.advisor->ShowAction()->trigger();
        QVERIFY(t.ShowChartAt(50));
        // A deal whose line differs between the two charts (draw five, the last line,
        // does whenever their lengths differ).
        const strategy::ChartSet& set = *t.chart->Work().For(50);
        QString full, brief;
        for (const QString cards : {"9S TS JS QS QH", "7H 7C KD 6S 2C", "2H 4C 7D 9S 3S"}) {
            const strategy::Cards5 dealt = Deal(cards);
            full = QString::fromStdString(ChartAdviceText(set.full, dealt));
            brief = QString::fromStdString(ChartAdviceText(set.brief, dealt));
            if (full != brief) {
                t.Deal(cards, 50);
                break;
            }
        }
        QVERIFY2(full != brief, qPrintable(full));
        QTRY_COMPARE_WITH_TIMEOUT(t.ChartLine()->text(), full, kDeadlineMs);
        t.chart->findChild<QCheckBox*>("Short")->click();
        QCOMPARE(t.ChartLine()->text(), brief);
        QCOMPARE(Prefs::Load(t.dir.path() + "/").value("chart.short"), QString("true"));
        // Another window reads it back.
        t.chart = std::make_unique<ChartWindow>(*t.form, *t.advisor);
        QVERIFY(t.chart->findChild<QCheckBox*>("Short")->isChecked());
    }

    // What teaches the order: each term defined once with an example, the rules with
    // the cost of the chart and rules, the royal flush's worth in bets, and the chart
    // set beside another bet's: what moved, was added or dropped, with its cost there.
    void rulesTermsRoyalAndCompare() {
        Table t;
        QVERIFY(t.ShowChartAt(50));
        const strategy::Chart& chart = *t.chart->Shown();
        auto* terms = t.chart->findChild<QTableWidget*>("Terms");
        QCOMPARE(terms->rowCount(), int(strategy::ChartTerms().size()));
        std::set<QString> named;
        for (int r = 0; r < terms->rowCount(); ++r) {
            QVERIFY(named.insert(terms->item(r, 0)->text()).second);
            QVERIFY(!terms->item(r, 1)->text().isEmpty());
            QVERIFY(!terms->item(r, 2)->text().isEmpty());
        }
        QVERIFY2(t.Label("Royal").contains(QString("at 50 $ a hand the royal flush pays 20") + QChar(0x00A0) +
                                           "000 bets"),
                 qPrintable(t.Label("Royal")));
        QCOMPARE(t.chart->findChild<QTableWidget*>("Rules")->rowCount(), int(chart.rules.size()));
        if (!chart.rules.empty())
            QVERIFY(t.Label("Figures").contains("The chart and rules together cost"));
        const QString page = t.chart->Html();
        QVERIFY(page.contains("<h2>Rules</h2>"));
        QVERIFY(page.contains(QString("20") + QChar(0x00A0) + "000 bets"));
        for (const strategy::ChartTerm& term : strategy::ChartTerms())
            QVERIFY2(page.contains(QString::fromStdString(term.definition).toHtmlEscaped()),
                     term.term.c_str());
        for (const strategy::ChartRule& rule : chart.rules)
            QVERIFY2(page.contains(QString::fromStdString(rule.words).toHtmlEscaped()), rule.words.c_str());

        // Beside the chart at 1000 $.
        auto* with = t.chart->findChild<QComboBox*>("CompareWith");
        t.chart->findChild<QTabWidget*>("Pages")->setCurrentIndex(3);
        with->setCurrentIndex(with->findData(1000));
        QTRY_VERIFY_WITH_TIMEOUT(t.chart->Compared() != nullptr, kChartWait);
        // The comparison values every deal at the other bet, as a chart's derivation does.
        QTRY_VERIFY_WITH_TIMEOUT(!t.Label("CompareNote").startsWith("Working out"), kChartWait);
        const strategy::Chart& other = *t.chart->Compared();
        QCOMPARE(other.analyzer->Stake(), 1000);
        const auto changes = strategy::CompareCharts(chart, other);
        auto* rows = t.chart->findChild<QTableWidget*>("Changes");
        QCOMPARE(rows->rowCount(), int(changes.size()));
        for (int r = 0; r < rows->rowCount(); ++r)
            QCOMPARE(rows->item(r, 0)->text(), QString::fromStdString(changes[std::size_t(r)].words));
    }

    // Saved as PDF as the HTML page is: through a temporary file beside the target, a
    // link there replaced and never followed, ".pdf" added to a name without it (quotes
    // and all, in the folder chosen).
    void savedAsPdf_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<bool>("link");
        QTest::newRow("a plain name") << "chart.pdf"
                                      << "chart.pdf" << false;
        QTest::newRow("no suffix") << "chart"
                                   << "chart.pdf" << false;
        QTest::newRow("quoted") << "\"my chart\""
                                << "\"my chart\".pdf" << false;
        QTest::newRow("a link in its place") << "chart.pdf"
                                             << "chart.pdf" << true;
    }
    void savedAsPdf() {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QFETCH(bool, link);
        Table t;
        QVERIFY(t.ShowChartAt(1000));
        const QString folder = t.dir.path() + "/out/";
        QVERIFY(QDir().mkpath(folder));
        const QString other = t.dir.path() + "/other.txt";
        if (link) {
            WriteLines(other, {"keep"});
            QVERIFY(QFile::link(other, folder + saved));
        }
        t.fakes.dialogs.saves.push_back(folder + typed);
        for (QPushButton* button : t.chart->findChildren<QPushButton*>())
            if (button->text() == "Save as P&DF...")
                button->click();
        QVERIFY2(t.fakes.dialogs.Texts("error").isEmpty(),
                 qPrintable(t.fakes.dialogs.Texts("error").join('|')));
        const QFileInfo file(folder + saved);
        QVERIFY(file.isFile());
        QVERIFY(!file.isSymLink());
        QVERIFY(ReadBytes(file.filePath()).startsWith("%PDF-"));
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{saved});
        if (link)
            QCOMPARE(ReadBytes(other), QByteArray("keep\r\n"));
    }

    // A folder where nothing can be written: the box names the file and says why, and
    // nothing is left behind.
    void pdfIntoAReadOnlyFolder() {
        ReadOnlyFolder folder("keep.txt", "keep");
        if (!folder.Ready())
            SKIP_UNLESS_CI("no read-only folder can be made here");
        Table t;
        QVERIFY(t.ShowChartAt(1000));
        const QString path = folder.Path() + "chart.pdf";
        QVERIFY(!t.chart->SavePdf(path));
        const QStringList errors = t.fakes.dialogs.Texts("error");
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains(path) &&
                     (errors[0].contains("Read-only file system") || errors[0].contains("Permission denied")),
                 qPrintable(errors[0]));
        QCOMPARE(folder.Entries(), QStringList{"keep.txt"});
    }

    // Placed as the advisor is: never over the table's cards, buttons or player box
    // (nor over the advisor where the screen has room elsewhere).
    void placedOffTheTable() {
        Table t;
        t.advisor->ShowAction()->trigger();
        t.chart->ShowAction()->trigger();
        const QRect area = TableScreenArea(t.form.get());
        const QRect place = t.chart->frameGeometry();
        QVERIFY2(
            CoversNothing(area, t.advisor->KeepClear(), place),
            qPrintable(
                QString("%1,%2 %3x%4").arg(place.x()).arg(place.y()).arg(place.width()).arg(place.height())));
    }
};

QTEST_MAIN(TestChartWindow)
#include "test_chartwindow.moc"

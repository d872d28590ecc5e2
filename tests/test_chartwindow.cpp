// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The strategy chart window beside the real table on the offscreen platform: its key and
// menu entry, the chart worked out in the background for the bet shown, the hand's line
// highlighted, the advisor's chart line, keyboard use and the saved HTML page.
#include "deadline.h"
#include "fakes.h"
#include "seatedtable.h"

#include "store/textfile.h"
#include "ui/advisor/advisorwindow.h"
#include "ui/chart/chartwindow.h"
#include "ui/main/tform1.h"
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
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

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
};

QTEST_MAIN(TestChartWindow)
#include "test_chartwindow.moc"

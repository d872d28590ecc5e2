// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The advisor's window beside the real table on the offscreen platform, with scripted
// boxes and a scripted generator: its actions and keys, the list, the marks, the
// verdict, the best hold, the warning before a costly draw and its remembered choices.
#include "deadline.h"
#include "fakes.h"
#include "holdmarks.h"
#include "seatedtable.h"

#include "store/prefs.h"
#include "ui/advisor/advisorwindow.h"
#include "ui/main/tform1.h"
#include "ui/placement.h"
#include "ui/widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

using strategy::HoldMask;

namespace {

struct Table : SeatedTable {
    std::unique_ptr<AdvisorWindow> advisor;

    Table() {
        Start();
        Seat(100000);
        advisor = std::make_unique<AdvisorWindow>(*form);
        form->FormShow();
        advisor->Restore();
        WaitActive();
    }
    const std::vector<Advisor::Row>& Rows() const {
        return advisor->findChild<HoldList*>("HoldList")->Rows();
    }
    HoldMask Chosen() const {
        for (const auto& row : Rows())
            if (row.chosen)
                return row.held;
        return 99;
    }
    HoldMask Held() const { return strategy::MaskOfHolds(form->Held()); }
    // The warnings asked before a draw (the other questions are the double-up's).
    QStringList Warnings() const {
        return fakes.dialogs.Texts("confirm").filter(QRegularExpression("^The best hold"));
    }
    QString Verdict() const { return advisor->findChild<QLabel*>("Verdict")->text(); }
    // The game's files as they stand, for a game started again from them.
    void CopyFilesTo(const QString& folder) const {
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
            QFile::copy(dir.path() + "/" + name, folder + "/" + name);
    }
};

} // namespace

class TestAdvisorWindow : public QObject {
    Q_OBJECT
  private slots:
    // The right-click menu lists the three actions with their keys; F2 shows and hides
    // the window, beside the table's felt and on the screen.
    void menuKeysAndPlace() {
        Table t;
        t.form->show();
        QVERIFY(QTest::qWaitForWindowActive(t.form.get(), kDeadlineMs));
        QMenu* menu = t.RightClick(t.form->Panel1);
        QVERIFY(menu);
        QCOMPARE(Table::Entries(menu), (QStringList{"Strategy advisor F2", "Best hold F3",
                                                    "Warn before a costly draw F4", "Reveal the holds F9"}));
        for (QAction* action : menu->actions())
            QVERIFY(action->isShortcutVisibleInContextMenu());
        QVERIFY(!t.advisor->WarnAction()->isChecked());
        menu->close();

        QVERIFY(!t.advisor->isVisible());
        QTest::keyClick(t.form.get(), Qt::Key_F2);
        QVERIFY(t.advisor->isVisible());
        QVERIFY(t.advisor->ShowAction()->isChecked());
        const QRect felt(t.form->Panel1->mapToGlobal(QPoint(0, 0)), t.form->Panel1->size());
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(screen.contains(t.advisor->frameGeometry()));
        // Beside the felt, never over it, where the screen leaves room; on this screen
        // (800 x 600) there is none, and the window goes over the pay table, shortened,
        // never over the cards, the buttons or the player box.
        if (screen.right() - felt.right() >= t.advisor->width())
            QVERIFY(!t.advisor->geometry().intersects(felt));
        QVERIFY(CoversNothing(screen, t.advisor->KeepClear(), t.advisor->frameGeometry()));
        QCOMPARE(t.advisor->KeepClear().size(), 3 + 5 + 8);
        QVERIFY(t.advisor->height() >= t.advisor->minimumSizeHint().height());
        QCOMPARE(t.advisor->findChild<QLabel*>("Heading")->text(),
                 QString("Deal a hand: its holds are listed here, best first."));
        QTest::keyClick(t.form.get(), Qt::Key_F2);
        QVERIFY(!t.advisor->isVisible());
    }

    // The game's function keys work from any of its windows; the table's own keys act
    // only while the table has the keyboard; a window of the game that closes gives the
    // keyboard back to the table.
    void keysAcrossWindows() {
        Table t;
        t.Deal("2C 5D 8H JS KD");
        QWidget other;
        other.setWindowTitle("Other");
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QTest::keyClick(&other, Qt::Key_F2);
        QVERIFY(t.advisor->isVisible());
        QTest::keyClick(&other, Qt::Key_1);
        QTest::keyClick(t.advisor.get(), Qt::Key_2);
        QTest::keyClick(&other, Qt::Key_Up);
        QCOMPARE(t.Held(), HoldMask(0));
        QCOMPARE(t.form->BetShown(), 250);
        other.close();
        QTRY_COMPARE(QApplication::activeWindow(), t.form.get());
        QTest::keyClick(t.form.get(), Qt::Key_1);
        QCOMPARE(t.Held(), HoldMask(1));
        // Hidden by its key from the table, the advisor leaves the keyboard where it was.
        QTest::keyClick(t.form.get(), Qt::Key_F2);
        QVERIFY(!t.advisor->isVisible());
        QCOMPARE(QApplication::activeWindow(), t.form.get());
    }

    // After the deal the first row is the best hold at the bet taken; the marks follow
    // the keys 1-5; the verdict after the draw costs 0 for the best hold, more otherwise.
    void listMarksAndVerdict_data() {
        QTest::addColumn<QString>("dealt");
        QTest::addColumn<int>("bet");
        QTest::addColumn<QString>("best");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("keys"); // positions pressed, 1..5
        QTest::addColumn<bool>("costly");
        QTest::newRow("royal dealt, all kept") << "AH KH QH JH TH" << 250 << "11111"
                                               << "pat royal flush"
                                               << "12345" << false;
        QTest::newRow("royal dealt, one thrown") << "AH KH QH JH TH" << 250 << "11111"
                                                 << "pat royal flush"
                                                 << "1234" << true;
        QTest::newRow("4 to a royal at 50, kept") << "AH KH QH JH 2C" << 50 << "11110"
                                                  << "4 to a royal"
                                                  << "1234" << false;
        QTest::newRow("4 to a royal at 50, pair of nothing") << "AH KH QH JH 2C" << 50 << "11110"
                                                             << "4 to a royal"
                                                             << "15" << true;
        QTest::newRow("aces at 1000") << "AH KH QH AS 2C" << 1000 << "10010"
                                      << "high pair"
                                      << "14" << false;
    }
    void listMarksAndVerdict() {
        QFETCH(QString, dealt);
        QFETCH(int, bet);
        QFETCH(QString, best);
        QFETCH(QString, kind);
        QFETCH(QString, keys);
        QFETCH(bool, costly);
        Table t;
        t.advisor->ShowAction()->trigger();
        t.Deal(dealt, bet);
        QCOMPARE(t.advisor->findChild<QLabel*>("Heading")->text(),
                 QString("Holds at %1 $, best first:").arg(bet));
        QCOMPARE(t.Rows().size(), std::size_t{32});
        QCOMPARE(t.Rows().front().held, Mask(best));
        QCOMPARE(QString::fromStdString(t.Rows().front().kind), kind);
        QVERIFY(t.Rows().front().best);
        QCOMPARE(t.Chosen(), HoldMask(0));

        HoldMask expected = 0;
        for (QChar key : keys) {
            const int position = key.digitValue();
            QTest::keyClick(t.form.get(), Qt::Key(Qt::Key_0 + position));
            expected |= HoldMask(1u << (position - 1));
            QCOMPARE(t.Chosen(), expected);
            QVERIFY(t.Verdict().startsWith("Your hold"));
        }
        t.form->SpeedButton1Click();
        QCOMPARE(t.form->DealStep(), std::uint8_t{0});
        const auto verdict = t.advisor->Controller().LastVerdict();
        QVERIFY(verdict);
        QCOMPARE(verdict->chosen.held, expected);
        QCOMPARE(verdict->cost.num > 0, costly);
        QCOMPARE(t.Verdict(), QString::fromStdString(VerdictText(*verdict, true)));
        QVERIFY(t.Verdict().startsWith(costly ? "You held " : "You kept the best hold"));
        // Between hands the list and the verdict stay.
        t.form->ImageClick(2);
        QCOMPARE(t.Rows().front().held, Mask(best));
        QCOMPARE(t.Verdict(), QString::fromStdString(VerdictText(*verdict, true)));
    }

    // F3 sets the best hold of the open hand and shows it; it does nothing between hands.
    void bestHold() {
        Table t;
        QTest::keyClick(t.form.get(), Qt::Key_F3);
        QCOMPARE(t.Held(), HoldMask(0));
        t.Deal("AH KH QH JH 2C", 50);
        QTest::keyClick(t.form.get(), Qt::Key_5);
        QTest::keyClick(t.form.get(), Qt::Key_F3);
        QCOMPARE(t.Held(), Mask("11110"));
        for (int i = 0; i < 5; ++i)
            QCOMPARE(t.form->Label[8 + i]->isVisible(), i < 4);
        t.fakes.random.Queue("TH");
        t.form->SpeedButton1Click();
        QCOMPARE(t.form->Win(), 1000000);
        QTest::keyClick(t.form.get(), Qt::Key_F3);
        QCOMPARE(t.Held(), Mask("11110")); // the last hand's holds, untouched
        QVERIFY(!t.advisor->BestAction()->isEnabled());
    }

    // The warning is off by default; on, it asks only before a draw worse than the best,
    // and No leaves the hand open for holding.
    void warningBeforeACostlyDraw() {
        Table t;
        t.Deal("AH KH QH JH 2C", 50);
        QTest::keyClick(t.form.get(), Qt::Key_1);
        t.form->SpeedButton1Click();
        QVERIFY(t.Warnings().isEmpty());
        QCOMPARE(t.form->DealStep(), std::uint8_t{0});

        QTest::keyClick(t.form.get(), Qt::Key_F4);
        QVERIFY(t.advisor->WarnAction()->isChecked());
        // The best hold draws without a question.
        t.Deal("AH KH QH JH 2C", 50);
        QTest::keyClick(t.form.get(), Qt::Key_F3);
        t.form->SpeedButton1Click();
        QVERIFY(t.Warnings().isEmpty());
        QCOMPARE(t.form->DealStep(), std::uint8_t{0});

        // A worse hold: No goes back to holding, the cards and the cash as they were.
        t.Deal("AH KH QH JH 2C", 50);
        t.fakes.dialogs.boxes.clear();
        const std::int32_t cash = t.form->Cash();
        const HandCards cards = t.form->hand().Cards;
        QTest::keyClick(t.form.get(), Qt::Key_1);
        t.fakes.dialogs.confirmAnswers = {false};
        t.form->SpeedButton1Click();
        const auto verdict = t.advisor->Controller().Judge();
        QCOMPARE(t.fakes.dialogs.Texts("confirm"),
                 QStringList{QString::fromStdString(WarningText(*verdict))});
        QVERIFY(t.fakes.dialogs.Texts("confirm").front().startsWith(
            "The best hold is 4 to a royal (A♥ K♥ Q♥ J♥), worth "));
        QCOMPARE(t.form->DealStep(), std::uint8_t{1});
        QCOMPARE(t.form->hand().Cards, cards);
        QCOMPARE(t.form->Cash(), cash);
        QVERIFY(!t.form->UpDown1->isEnabled());
        QVERIFY(t.advisor->Controller().Holding());
        // Still holding: another card, then Yes draws.
        QTest::keyClick(t.form.get(), Qt::Key_2);
        QCOMPARE(t.Held(), Mask("11000"));
        t.fakes.dialogs.confirmAnswers = {true};
        t.form->SpeedButton1Click();
        QCOMPARE(t.Warnings().size(), 2);
        QCOMPARE(t.form->DealStep(), std::uint8_t{0});
        QCOMPARE(t.advisor->Controller().LastVerdict()->chosen.held, Mask("11000"));
    }

    // Shown or not, the place and the warning are kept in "Quintrel.prefs"; the
    // settings file is not touched.
    void choicesRemembered() {
        QTemporaryDir keep;
        QByteArray ini;
        QPoint place;
        {
            Table t;
            ini = FileBytes(t.dir.path() + "/Quintrel.ini");
            QTest::keyClick(t.form.get(), Qt::Key_F2);
            QTest::keyClick(t.form.get(), Qt::Key_F4);
            place = t.advisor->pos() + QPoint(30, 20);
            t.advisor->move(place);
            t.Deal("AH KH QH JH 2C", 50);
            t.form->SpeedButton1Click();
            t.advisor.reset();
            QCOMPARE(FileBytes(t.dir.path() + "/Quintrel.ini"), ini);
            const Prefs prefs = Prefs::Load(t.dir.path() + "/");
            QCOMPARE(prefs.boolValue("advisor.shown", false), true);
            QCOMPARE(prefs.boolValue("advisor.warn", false), true);
            QCOMPARE(prefs.intValue("advisor.x", -1), place.x());
            QCOMPARE(prefs.intValue("advisor.y", -1), place.y());
            t.CopyFilesTo(keep.path());
        }
        FakeServices fakes;
        TForm1 form(fakes.services(), keep.path() + "/");
        QVERIFY(form.FormCreate());
        AdvisorWindow advisor(form);
        QVERIFY(advisor.WarnAction()->isChecked());
        QVERIFY(!advisor.isVisible());
        advisor.Restore();
        QVERIFY(advisor.isVisible());
        QCOMPARE(advisor.pos(), place);
        // Hidden by its key: remembered as hidden; other keys in the file are kept.
        Prefs other = Prefs::Load(keep.path() + "/");
        other.setValue("stats.shown", true);
        other.Save();
        advisor.ShowAction()->trigger();
        QVERIFY(!advisor.isVisible());
        const Prefs prefs = Prefs::Load(keep.path() + "/");
        QCOMPARE(prefs.boolValue("advisor.shown", true), false);
        QCOMPARE(prefs.boolValue("stats.shown", false), true);
        QCOMPARE(FileBytes(keep.path() + "/Quintrel.ini"), ini);
    }

    // Leaving the game closes every window that is still open: the advisor shown at the
    // Exit is shown again at the next start. Closed from its frame while the table plays,
    // it is remembered as hidden.
    void shownKeptAtExit() {
        Table t;
        QTest::keyClick(t.form.get(), Qt::Key_F2);
        QVERIFY(t.advisor->isVisible());
        t.fakes.dialogs.confirmAnswers = {true};
        QVERIFY(t.form->close());
        // What the application does as its last window closes and it quits.
        QApplication::closeAllWindows();
        t.advisor.reset();
        QCOMPARE(Prefs::Load(t.dir.path() + "/").value("advisor.shown"), QString("true"));

        Table again;
        again.advisor->ShowAction()->trigger();
        QVERIFY(again.advisor->isVisible());
        again.advisor->close();
        QVERIFY(!again.advisor->isVisible());
        QCOMPARE(Prefs::Load(again.dir.path() + "/").value("advisor.shown"), QString("false"));
    }

    // "after I hold": nothing while holding, everything after F9 or the draw; "only my
    // mistakes": only a draw costing more than the threshold shows. The choice is
    // remembered and read back.
    void whenTheHoldsShow() {
        QTemporaryDir keep;
        {
            Table t;
            QTest::keyClick(t.form.get(), Qt::Key_F2);
            auto* shows = t.advisor->findChild<QComboBox*>("Shows");
            auto* threshold = t.advisor->findChild<QDoubleSpinBox*>("Threshold");
            QVERIFY(!threshold->isVisible());
            shows->setCurrentIndex(1);
            t.Deal("AH KH QH JH 2C");
            QVERIFY(t.Rows().empty());
            QVERIFY(t.Verdict().isEmpty());
            QVERIFY(t.advisor->RevealAction()->isEnabled());
            QTest::keyClick(t.form.get(), Qt::Key_F9);
            QCOMPARE(t.Rows().size(), std::size_t(32));
            QVERIFY(!t.advisor->RevealAction()->isEnabled());
            t.form->SpeedButton1Click();
            t.Deal("AH KH QH JH 2C");
            QVERIFY(t.Rows().empty());
            t.form->SpeedButton1Click();
            QCOMPARE(t.Rows().size(), std::size_t(32));

            shows->setCurrentIndex(2);
            QVERIFY(threshold->isVisible());
            t.advisor->findChild<QComboBox*>("ThresholdUnit")->setCurrentIndex(1);
            threshold->setValue(400);
            // Four to the royal kept: the best, nothing shown; then the four thrown.
            t.Deal("AH KH QH JH 2C");
            for (Qt::Key key : {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4})
                QTest::keyClick(t.form.get(), key);
            t.form->SpeedButton1Click();
            QVERIFY(t.Rows().empty());
            t.Deal("AH KH QH JH 2C");
            t.form->SpeedButton1Click();
            QCOMPARE(t.Rows().size(), std::size_t(32));
            QVERIFY(t.Verdict().startsWith("You held"));
            // Under the threshold: nothing.
            threshold->setValue(t.advisor->Controller().LastVerdict()->cost.Value() + 1);
            QVERIFY(t.Rows().empty());
            t.CopyFilesTo(keep.path());
        }
        FakeServices fakes;
        TForm1 form(fakes.services(), keep.path() + "/");
        QVERIFY(form.FormCreate());
        AdvisorWindow advisor(form);
        QCOMPARE(advisor.Controller().WhenShown(), Advisor::Shows::Mistakes);
        QCOMPARE(advisor.findChild<QComboBox*>("ThresholdUnit")->currentIndex(), 1);
        QVERIFY(!advisor.Controller().MistakeThreshold().percentOfStake);
        QVERIFY(advisor.Controller().MistakeThreshold().amount > 400);
    }

    // The best hold stays in view however far down the player's hold is listed.
    void bestHoldInView() {
        Table t;
        QTest::keyClick(t.form.get(), Qt::Key_F2);
        t.Deal("AH KH QH JH TH");
        QTest::keyClick(t.form.get(), Qt::Key_5);
        const auto& rows = t.Rows();
        QVERIFY(rows.back().chosen ||
                std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.chosen; }) -
                        rows.begin() >
                    20);
        QCOMPARE(t.advisor->findChild<QScrollArea*>("Holds")->verticalScrollBar()->value(), 0);
    }

    // A game that never showed the advisor nor switched its warning writes no file.
    void noFileWithoutAChoice() {
        Table t;
        t.Deal("AH KH QH JH 2C", 50);
        t.form->SpeedButton1Click();
        t.advisor.reset();
        QVERIFY(!QFile::exists(t.dir.path() + "/Quintrel.prefs"));
    }

    // A remembered place off the screen is brought back onto it.
    void placeKeptOnScreen() {
        QTemporaryDir dir;
        Prefs prefs = Prefs::Load(dir.path() + "/");
        prefs.setValue("advisor.shown", true);
        prefs.setValue("advisor.x", 40000);
        prefs.setValue("advisor.y", -500);
        prefs.Save();
        FakeServices fakes;
        TForm1 form(fakes.services(), dir.path() + "/");
        QVERIFY(form.FormCreate());
        AdvisorWindow advisor(form);
        advisor.Restore();
        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(advisor.geometry()));
    }

    // The return of perfect play at the bet shown: the exact figure of the charts the
    // source gives (the chart window shows the same), "working it out" until they are
    // there; a new bet asks for its own. No simulated figure beside it.
    void returnFigure() {
        Table t;
        std::map<std::int64_t, strategy::ChartSet> known;
        std::vector<std::int64_t> asked;
        t.advisor->SetChartSource([&](std::int64_t stake) -> const strategy::ChartSet* {
            asked.push_back(stake);
            const auto found = known.find(stake);
            return found == known.end() ? nullptr : &found->second;
        });
        t.form->Edit1->setText("1000");
        QTest::keyClick(t.form.get(), Qt::Key_F2);
        auto* text = t.advisor->findChild<QLabel*>("Return");
        QVERIFY(text->isVisible());
        QCOMPARE(text->text(), QString("At 1000 $ a hand, perfect play returns … (working it out)"));
        QVERIFY(std::count(asked.begin(), asked.end(), 1000) > 0);
        known[1000].full.perfectReturn = strategy::Fraction::Make(1041834, 1000000);
        t.advisor->RefreshChartLine();
        QCOMPARE(text->text(), QString("At 1000 $ a hand, perfect play returns 104.1834 %."));
        t.form->Edit1->setText("300");
        QCOMPARE(text->text(), QString("At 300 $ a hand, perfect play returns … (working it out)"));
        QVERIFY(std::count(asked.begin(), asked.end(), 300) > 0);
        t.form->Edit1->setText("0");
        QCOMPARE(text->text(), QString("No bet, no figure."));
        QVERIFY(!t.advisor->findChild<QLabel*>("Precision"));
        QVERIFY(!t.advisor->findChild<QProgressBar*>("ReturnProgress"));
    }
};

QTEST_MAIN(TestAdvisorWindow)
#include "test_advisorwindow.moc"

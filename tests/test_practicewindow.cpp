// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The "Practice" window beside the real table on the offscreen platform: its key and
// menu entry, holds by key, the check and the score, the player's costliest hands, the
// progress file and its damage, and that practice leaves the player's files and the
// table's game exactly as they were.
#include "dealtext.h"
#include "fakes.h"
#include "files.h"
#include "holdmarks.h"
#include "seatedtable.h"

#include "practice/progressfile.h"
#include "stats/handrecord.h"
#include "stats/statsrecorder.h"
#include "ui/advisor/advisorwindow.h"
#include "ui/main/tform1.h"
#include "ui/practice/practicewindow.h"
#include "ui/widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <memory>

namespace {

HandRecord Played(const QString& dealt, const QString& heldMask, double best, double chosen, int stake) {
    HandRecord r;
    r.time = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    r.stake = stake;
    r.dealt = r.drawn = Deal(dealt);
    r.held = strategy::HoldsOfMask(Mask(heldMask));
    r.bestValue = best;
    r.chosenValue = chosen;
    r.cash = 5000;
    return r;
}

struct Table : SeatedTable {
    std::unique_ptr<PracticeWindow> practice;
    QString profile = dir.filePath("Ann.qnt");

    Table() {
        // A player with a profile, statistics and a history of three costly holds.
        PutFile(profile, "[Name]\r\nAnn\r\n[Money]\r\n5000\r\n[Loans]\r\n1\r\n");
        PutFile(StatsRecorder::StatsPath(profile), "hands=3 750 0\r\n");
        QByteArray history;
        for (const HandRecord& r : {Played("2c 3d 9h Js Qd", "00000", 300, 290, 250),
                                    Played("Ah Kh Qh Jh 2c", "00000", 4600, 300, 100),
                                    Played("Jc Jd 9h 4s 2d", "10000", 375, 210, 250)})
            history += CsvLine(r) + "\r\n";
        PutFile(StatsRecorder::HistoryPath(profile), history);
        Start();
        Seat(5000, 1, profile);
        practice = std::make_unique<PracticeWindow>(*form);
        form->FormShow();
        WaitActive();
    }
    std::map<QString, QByteArray> Files() const {
        std::map<QString, QByteArray> files;
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
            files[name] = FileBytes(dir.filePath(name));
        return files;
    }
    QString Label(const char* name) const { return practice->findChild<QLabel*>(name)->text(); }
    QStringList CardNames() const {
        QStringList names;
        for (int i = 1; i <= 5; ++i)
            names << practice->findChild<ClickImage*>(QString("Card%1").arg(i))->accessibleName();
        return names;
    }
    void Choose(const char* drill) {
        auto* kinds = practice->findChild<QComboBox*>("Drill");
        kinds->setCurrentIndex(kinds->findText(drill));
    }
};

} // namespace

class TestPracticeWindow : public QObject {
    Q_OBJECT
  private slots:
    // F8 on the table opens the window with the keyboard, at the table's bet; keys 1-5
    // hold, Enter checks and Enter deals again; the score counts; closing gives the
    // keyboard back to the table.
    void keysCheckAndScore() {
        Table t;
        t.form->Edit1->setText("100");
        QTest::keyClick(t.form.get(), Qt::Key_F8);
        QVERIFY(t.practice->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), t.practice.get());
        QCOMPARE(t.practice->findChild<QComboBox*>("Bet")->currentData().toInt(), 100);
        QCOMPARE(t.practice->Drill()->Kind(), practice::DrillKind::Random);
        QTest::keyClick(t.practice.get(), Qt::Key_1);
        QTest::keyClick(t.practice.get(), Qt::Key_3);
        QVERIFY(t.CardNames()[0].endsWith(", held"));
        QVERIFY(!t.CardNames()[1].endsWith(", held"));
        QVERIFY(t.CardNames()[2].endsWith(", held"));
        // The table's keys do not act on the table from here.
        QCOMPARE(t.form->Held(), HandHolds{});
        QTest::keyClick(t.practice.get(), Qt::Key_Return);
        QVERIFY(t.Label("Result").startsWith("A best hold") || t.Label("Result").startsWith("Not the best"));
        QVERIFY2(t.Label("Score").startsWith("This drill: 1 hand, "), qPrintable(t.Label("Score")));
        // Checked once: the holds are fixed until the next hand.
        QTest::keyClick(t.practice.get(), Qt::Key_2);
        QVERIFY(!t.CardNames()[1].endsWith(", held"));
        auto* all = t.practice->findChild<QPushButton*>("AllHolds");
        all->click();
        QVERIFY(t.practice->findChild<QScrollArea*>("Holds")->isVisible());
        QCOMPARE(t.practice->findChild<HoldList*>()->Rows().size(), std::size_t(32));
        QTest::keyClick(t.practice.get(), Qt::Key_Enter);
        QVERIFY(t.Label("Result").isEmpty());
        QTest::keyClick(t.practice.get(), Qt::Key_Return);
        QVERIFY2(t.Label("Score").startsWith("This drill: 2 hands, "), qPrintable(t.Label("Score")));
        QVERIFY2(t.Label("AllTime").contains("2 hands"), qPrintable(t.Label("AllTime")));
        QCOMPARE(t.practice->Drill()->Tally().hands, 2);

        t.practice->close();
        QTRY_COMPARE(QApplication::activeWindow(), t.form.get());
    }

    // "My mistakes" deals the costliest hands of the history, worst first, each at its
    // own stake, and says what was held at the table.
    void mistakesWorstFirst() {
        Table t;
        t.practice->Open();
        t.Choose("My mistakes");
        QVERIFY(!t.practice->findChild<QComboBox*>("Bet")->isEnabled());
        const QStringList expected[] = {
            {"ace of hearts", "king of hearts", "queen of hearts", "jack of hearts", "2 of clubs"},
            {"jack of clubs", "jack of diamonds", "9 of hearts", "4 of spades", "2 of diamonds"},
            {"2 of clubs", "3 of diamonds", "9 of hearts", "jack of spades", "queen of diamonds"},
        };
        const int stakes[] = {100, 250, 250};
        for (int hand = 0; hand < 3; ++hand) {
            QCOMPARE(t.practice->Drill()->Current().stake, stakes[hand]);
            for (int i = 0; i < 5; ++i)
                QCOMPARE(t.CardNames()[i], QString("Card %1: %2").arg(i + 1).arg(expected[hand][i]));
            QVERIFY(t.Label("Deal").startsWith("From your history"));
            t.practice->Enter();
            t.practice->Enter();
        }
        QCOMPARE(t.Label("Deal"), QString("That was the last hand of this drill."));
        QCOMPARE(t.practice->Drill()->Tally().hands, 3);
    }

    // A drill of every kind leaves the profile, the statistics, the history, the cash,
    // the loans and the table's generator as they were; only the progress file is new.
    void touchesNothingOfThePlayer() {
        Table t;
        const auto before = t.Files();
        t.fakes.random.Queue("AS KS QS JS TS");
        const auto script = t.fakes.random.script;
        t.practice->Open();
        for (const char* drill : {"Random deals", "Close calls", "My mistakes", "Casino 9/6", "Casino 8/5"}) {
            t.Choose(drill);
            for (int hand = 0; hand < 2; ++hand) {
                t.practice->ToggleHold(hand);
                t.practice->Enter();
                t.practice->Enter();
            }
        }
        t.practice->close();
        auto after = t.Files();
        QVERIFY(after.count("Ann.qnp"));
        after.erase("Ann.qnp");
        QVERIFY(after == before);
        QCOMPARE(t.form->Cash(), 5000);
        QCOMPARE(t.form->Loans(), 1);
        QVERIFY(t.fakes.random.script == script);
        QVERIFY(t.fakes.dialogs.boxes.isEmpty());
        // The progress counts every drill, read back as the window shows it.
        practice::ProgressFile progress(t.profile, {});
        for (practice::DrillKind kind : practice::kDrillKinds)
            QCOMPARE(progress.For(kind).hands, 2);
    }

    // A damaged progress file is set aside with one message, and the drill goes on.
    void damagedProgressSetAside() {
        Table t;
        PutFile(practice::ProgressFile::PathFor(t.profile), "quintrel-practice 1\r\nrandom 1 5 0 0\r\n");
        t.practice->Open();
        t.practice->Enter();
        t.practice->close();
        t.practice->Open();
        t.practice->Enter();
        t.practice->Enter();
        const QStringList copies = practice::ProgressFile::SetAsideCopies(t.profile);
        QCOMPARE(copies.size(), 1);
        QCOMPARE(t.fakes.dialogs.Texts(),
                 QStringList{"The practice progress of Ann could not be read. It was set aside as \"" +
                             QFileInfo(copies[0]).fileName() + "\", and new progress begins now."});
        QCOMPARE(FileBytes(copies[0]), QByteArray("quintrel-practice 1\r\nrandom 1 5 0 0\r\n"));
        QCOMPARE(practice::ProgressFile(t.profile, {}).For(practice::DrillKind::Random).hands, 2);
    }
};

QTEST_MAIN(TestPracticeWindow)
#include "test_practicewindow.moc"

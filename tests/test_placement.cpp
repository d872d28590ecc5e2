// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The game's own windows on a screen of the size the test is run with (QUINTREL_SCREEN,
// e.g. 640x480), without a window manager: each opens clear of the table's cards,
// buttons and player box, within the screen, and the statistics keep their buttons in
// sight.
#include "deadline.h"
#include "fakes.h"
#include "seatedtable.h"
#include "statsplay.h"

#include "ui/main/tform1.h"
#include "ui/placement.h"
#include "ui/practice/practicewindow.h"
#include "ui/review/reviewwindow.h"
#include "ui/stats/statswindow.h"
#include "ui/widgets.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

QRect OnScreen(const QWidget* widget) {
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

QString Text(const QRect& r) {
    return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

struct Table : SeatedTable {
    StatsRecorder recorder{StatsWindow::TellThrough(fakes.dialogs), [] { return kStart; }};
    ScriptedTable played{recorder};
    std::unique_ptr<PracticeWindow> practice;

    Table() {
        Start();
        Seat(5000);
        practice = std::make_unique<PracticeWindow>(*form);
        recorder.PlayerLoaded(form->PlayerFile, "Ann", 5000, 0);
        played.cash = 5000;
        played.Play("hand 100 | Ah Kh Qh Jh 2c | 11110 | Ah Kh Qh Jh Th");
        played.Play("hand 50 | 2c 3d 9h Js Qd | 00000 | 4c 5d Th Ks 7d");
        form->FormShow();
        WaitActive();
    }
    ~Table() { practice.reset(); }

    // The parts of the table no window may cover: the player box, the bet, the cards
    // and every button.
    QList<QRect> Kept() const {
        QList<QRect> parts{OnScreen(form->GroupBox1), OnScreen(form->Edit1)};
        for (const QWidget* card : form->Image)
            parts << OnScreen(card);
        for (const QWidget* button : {form->SpeedButton1, form->SpeedButton2, form->btBoss, form->btOptions,
                                      form->btMusic, form->btAbout, form->btHelp, form->btExit})
            parts << OnScreen(button);
        return parts;
    }
    // Fails naming the part a window's frame covers, or where it leaves the screen.
    void ExpectClear(const QWidget* window) const {
        const QRect frame = window->frameGeometry();
        const QRect screen = window->screen()->availableGeometry();
        QVERIFY2(screen.contains(frame), qPrintable(window->objectName() + " at " + Text(frame)));
        for (const QRect& part : Kept())
            QVERIFY2(!frame.intersects(part),
                     qPrintable(window->objectName() + " at " + Text(frame) + " covers " + Text(part)));
    }
};

} // namespace

class TestPlacement : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        // The screen is the one the test was registered with, or the test shows nothing.
        const QString wanted = qEnvironmentVariable("QUINTREL_SCREEN");
        const QSize size = QGuiApplication::primaryScreen()->size();
        QCOMPARE(QString("%1x%2").arg(size.width()).arg(size.height()),
                 wanted.isEmpty() ? "800x600" : wanted);
    }

    // Statistics, review and practice, one after another and all open at once: each
    // clear of the table's parts.
    void windowsClearOfTheTable() {
        Table t;
        StatsWindow::ShowFor(t.recorder, t.fakes.dialogs, t.form.get());
        auto* stats = t.form->findChild<StatsWindow*>();
        QVERIFY(stats && stats->isVisible());
        t.ExpectClear(stats);
        // Its buttons in sight, not scrolled away.
        for (const char* name : {"btExport", "btReview", "btClear", "btClose"}) {
            const auto* button = stats->findChild<QPushButton*>(name);
            QVERIFY2(button->isVisible() && button->visibleRegion().boundingRect() == button->rect(), name);
        }

        ReviewWindow* review = ReviewWindow::ShowFor(t.recorder, stats);
        QVERIFY(review->isVisible());
        t.ExpectClear(review);

        QTest::keyClick(t.form.get(), Qt::Key_F8);
        QVERIFY(t.practice->isVisible());
        t.ExpectClear(t.practice.get());
        // Its list of holds makes it taller: still clear.
        auto* list = t.practice->findChild<QPushButton*>("AllHolds");
        QVERIFY(list);
        list->click();
        QVERIFY(t.practice->findChild<QWidget*>("Holds")->isVisible());
        t.ExpectClear(t.practice.get());
    }
};

QTEST_MAIN(TestPlacement)
#include "test_placement.moc"

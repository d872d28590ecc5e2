// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The double-up window on top of a real table, with a scripted generator, pauses that
// return at once and cues that are only recorded.
#include "deadline.h"
#include "fakes.h"

#include "ui/double/tform3.h"
#include "ui/main/tform1.h"
#include "ui/widgets.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// A fresh table and double-up window for one test, built in declaration order: the table takes its
// services from `fakes` and its path from `dir`, and the form takes the table. Keep that order,
// since destruction runs backwards through it and the form goes before what it refers to.
struct Rig {
    QTemporaryDir dir;
    FakeServices fakes;
    TForm1 table{fakes.services(), dir.path() + "/"};
    TForm3 form{table};

    // The win is in place before a test shows the form, because the showing puts the stake in
    // Label1. Tests that don't care about the amount get 500, which a won gamble turns into 1000.
    explicit Rig(std::int32_t win = 500) {
        fakes.cards.Load("");
        WinWaiting(win);
    }
    // A hand of the table that won `win` and waits for the double-up: jacks at that
    // stake, every card held.
    void WinWaiting(std::int32_t win) {
        // Works on the same model however often it is called, so a test can also use it to set up
        // a second win after a gamble is over.
        TableModel& model = table.Model();
        model.LoadPlayer(win, 0);
        // Five cards are enough: with all of them held, the draw takes nothing more from the
        // script. The pair of kings pays the stake back one for one, so a bet of 500 leaves a win
        // of 500.
        fakes.random.Queue("KS KH 7D 9C 2S");
        QCOMPARE(model.BeginDealClick(win).click, TableModel::Click::Deal);
        model.DrawCards();
        model.EndDealClick();
        QVERIFY(model.SetHolds({1, 1, 1, 1, 1}));
        QCOMPARE(model.BeginDealClick(win).click, TableModel::Click::Draw);
        model.DrawCards();
        QCOMPARE(model.EndDealClick(), kJacksOrBetter);
        QCOMPARE(model.Win(), win);
    }
    // Goes by the pixmap the label holds now, so it tells what the player sees and not merely what
    // was fetched last.
    QString Shown() const { return FakeCardLibrary::NameOf(form.Image1->pixmap()); }
    // The sounds of one complete gamble in order: one for each of the five cards, then the
    // outcome's, six in all.
    static QStringList Cues(const QString& outcome) {
        return {"card", "card", "card", "card", "card", outcome};
    }
};

// The ways a close can be asked for, other than the Close button's own handler.
using CloseRequest = std::function<void(TForm3&)>;

// Shared by the test before Start and the one during the flip. The first row goes through the
// button, and click() does nothing on a disabled button; the other three call the dialog directly,
// so the form itself has to refuse or delay them.
void AddCloseRows() {
    QTest::addColumn<CloseRequest>("request");
    QTest::newRow("Close button") << CloseRequest([](TForm3& f) { f.Button3->click(); });
    QTest::newRow("system close") << CloseRequest([](TForm3& f) { f.close(); });
    QTest::newRow("reject") << CloseRequest([](TForm3& f) { f.reject(); });
    QTest::newRow("accept") << CloseRequest([](TForm3& f) { f.accept(); });
}

} // namespace

Q_DECLARE_METATYPE(CloseRequest)

class TestDouble : public QObject {
    Q_OBJECT
  private slots:
    void layout() {
        Rig rig;
        TForm3& f = rig.form;
        QCOMPARE(f.windowTitle(), QString("Get 9 or bigger!!!!!"));
        const Qt::WindowFlags flags = f.windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        // With this hint Qt drops its default title bar controls and keeps just those asked for,
        // so the title stays while the buttons checked below are absent.
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
        QCOMPARE(f.size(), QSize(283, 258));
        QCOMPARE(f.palette().color(QPalette::Window), QColor(Qt::black));

        QCOMPARE(f.Panel1->parentWidget(), &f);
        QCOMPARE(f.Panel1->geometry(), QRect(0, 0, 283, 258));
        QCOMPARE(f.Label1->pos(), QPoint(32, 24));
        QCOMPARE(f.Label2->pos(), QPoint(32, 160));
        QCOMPARE(f.Image1->geometry(), QRect(104, 56, 71, 96));
        QCOMPARE(f.Button1->geometry(), QRect(64, 192, 75, 41));
        QCOMPARE(f.Button3->geometry(), QRect(144, 192, 75, 41));
        QCOMPARE(f.Button1->text(), QString("&Start"));
        QCOMPARE(f.Button3->text(), QString("&Close"));
        QVERIFY(f.Button1->isDefault());
        QVERIFY(!f.Button3->isDefault());
        for (QLabel* label : {f.Label1, f.Label2}) {
            // family() gives the name that was requested, not the font the system substituted, so
            // this holds on machines without Times New Roman. A size in pixels does not vary with
            // the screen's resolution as one in points would.
            QCOMPARE(label->font().family(), QString("Times New Roman"));
            QCOMPARE(label->font().pixelSize(), 17);
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::white));
        }

        f.show();
        // The frame's size and place can be relied on only once the window system has put the
        // window up, so the centring check has to come after this wait.
        QVERIFY(QTest::qWaitForWindowExposed(&f, kDeadlineMs));
        QCOMPARE(f.frameGeometry().center(), f.screen()->geometry().center());
        // The picture takes the size of the card shown.
        QCOMPARE(f.Image1->size(), QSize(71, 96));
        QVERIFY(f.Label1->width() > 0);
    }

    void showing_data() {
        QTest::addColumn<bool>("altCards");
        QTest::addColumn<QString>("back");
        QTest::newRow("alternative back") << true << "CARD_54";
        QTest::newRow("standard back") << false << "CARD_53";
    }
    void showing() {
        QFETCH(bool, altCards);
        QFETCH(QString, back);
        Rig rig(250);
        // The form already exists at this point, so the right back appears only if the form reads
        // AltCards when shown and not when constructed.
        rig.table.AltCards = altCards;
        rig.form.show();
        QCOMPARE(rig.form.Label1->text(), QString("Double up: 250 $"));
        QCOMPARE(rig.form.Label2->text(), QString("You get..."));
        QCOMPARE(rig.Shown(), back);
        QCOMPARE(rig.form.Tag, 0);
        QVERIFY(rig.form.Button1->isEnabled());
        QVERIFY(!rig.form.Button3->isEnabled());
        QVERIFY(rig.fakes.sound.played.isEmpty());
        // Showing the window stakes nothing yet: the win is still whole and no cue has sounded.
        QCOMPARE(rig.table.Win(), 250);
    }

    void gamble_data() {
        QTest::addColumn<int>("stake");
        QTest::addColumn<QString>("cards");
        QTest::addColumn<int>("win");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("cue");
        // The first four cards only flip: rows pair a losing last card with winning
        // flips and the other way round.
        QTest::newRow("final 8 loses") << 500 << "KS KH AD AC 8H" << 0 << "You get...0$"
                                       << "ouch";
        // Together with the row above this pins the border: 8 loses, 9 wins. The two texts differ
        // in spacing as well, "0$" against "1000 $".
        QTest::newRow("final 9 wins") << 500 << "2S 3H 4D 5C 9S" << 1000 << "You get...1000 $"
                                      << "data";
        QTest::newRow("final 9 of another suit wins") << 500 << "2S 3H 4D 5C 9C" << 1000 << "You get...1000 $"
                                                      << "data";
        // The ace counts high as the last card, while the 2 in the next row is low.
        QTest::newRow("final ace wins") << 500 << "2S 3H 4D 5C AD" << 1000 << "You get...1000 $"
                                        << "data";
        QTest::newRow("final 2 loses") << 500 << "AS AH AC KD 2C" << 0 << "You get...0$"
                                       << "ouch";
        QTest::newRow("final king wins") << 50 << "2S 2H 2D 2C KH" << 100 << "You get...100 $"
                                         << "data";
        QTest::newRow("royal doubles") << 1000000 << "2S 3H 4D 5C TS" << 2000000 << "You get...2000000 $"
                                       << "data";
        // Twice 1500000000 is 3000000000, more than a signed 32-bit number holds, so the win stops
        // at 2147483647 instead of wrapping to a negative amount.
        QTest::newRow("doubling saturates")
            << 1500000000 << "2S 3H 4D 5C JH" << 2147483647 << "You get...2147483647 $"
            << "data";
    }
    void gamble() {
        QFETCH(int, stake);
        QFETCH(QString, cards);
        QFETCH(int, win);
        QFETCH(QString, outcome);
        QFETCH(QString, cue);
        Rig rig(stake);
        rig.fakes.random.Queue(cards);
        rig.form.show();
        QCOMPARE(rig.form.Label1->text(), QString("Double up: %1 $").arg(stake));
        // Showing the window has already fetched the card back; clearing the list leaves just the
        // five faces to compare below.
        rig.fakes.cards.fetched.clear();

        // The whole gamble runs inside this call, as the scripted pauses return at once, so the
        // results can be checked straight after it.
        rig.form.Button1->click();

        QCOMPARE(rig.table.Win(), win);
        QCOMPARE(rig.form.Label2->text(), outcome);
        QCOMPARE(rig.fakes.sound.played, Rig::Cues(cue));
        QCOMPARE(rig.fakes.pacer.pauses, QList<double>({0.1, 0.1, 0.1, 0.1, 0.1}));
        QStringList expected;
        for (const QString& card : cards.split(' '))
            expected << QString("CARD_%1").arg(Card(card));
        QCOMPARE(rig.fakes.cards.fetched, expected);
        QCOMPARE(rig.Shown(), expected.last());
        // An empty script proves that the gamble drew exactly its five cards, and that the hand
        // set up by Rig left none behind.
        QVERIFY(rig.fakes.random.script.empty());
        // One gamble per showing; the window waits for Close.
        QCOMPARE(rig.form.Tag, 1);
        QVERIFY(!rig.form.Button1->isEnabled());
        QVERIFY(rig.form.Button3->isEnabled());
        QVERIFY(rig.form.isVisible());
        // Calls the handler directly, because a click on the disabled button would never reach it.
        // The second call must change neither the win nor the six cues already played.
        rig.form.Button1Click();
        QCOMPARE(rig.table.Win(), win);
        QCOMPARE(rig.fakes.sound.played.size(), 6);
    }

    void closeRefusedBeforeStart_data() { AddCloseRows(); }
    void closeRefusedBeforeStart() {
        QFETCH(CloseRequest, request);
        Rig rig;
        rig.form.show();
        request(rig.form);
        QVERIFY(rig.form.isVisible());
        // Goes past the disabled button to the handler, which has to refuse by itself while Tag is
        // still 0.
        rig.form.Button3Click();
        QVERIFY(rig.form.isVisible());
        QCOMPARE(rig.form.Tag, 0);
        QCOMPARE(rig.table.Win(), 500);
        QVERIFY(rig.fakes.sound.played.isEmpty());

        // Once the gamble is played the same request closes the window.
        rig.fakes.random.Queue("2S 3H 4D 5C 9S");
        rig.form.Button1->click();
        request(rig.form);
        QVERIFY(!rig.form.isVisible());
        QCOMPARE(rig.table.Win(), 1000);
    }

    void enterStartsTheGambleInTheModalWindow() {
        Rig rig;
        rig.fakes.random.Queue("2S 3H 4D 5C QD");
        bool started = false;
        bool rescued = false;
        // Queued before exec() and run once its event loop turns, as exec() does not return until
        // the window closes. The form as context also cancels the timers here if it is destroyed
        // first, so their captured locals are not used too late.
        QTimer::singleShot(0, &rig.form, [&] {
            QTest::keyClick(&rig.form, Qt::Key_Return);
            // Return reaches the default button, Start, and the gamble is over by the time
            // keyClick returns. Tag is read before Close is clicked, so it shows that the key did
            // the starting.
            started = rig.form.Tag == 1;
            rig.form.Button3->click();
        });
        // Only if the window failed to close: end the loop so the failure is reported.
        QTimer::singleShot(5000, &rig.form, [&] {
            rescued = true;
            // The qualified call goes straight to QDialog's own done(), so no override in the form
            // can hold the window open here.
            rig.form.QDialog::done(QDialog::Rejected);
        });
        rig.form.exec();
        QVERIFY(!rescued);
        QVERIFY(started);
        QCOMPARE(rig.table.Win(), 1000);
        QCOMPARE(rig.form.Label2->text(), QString("You get...1000 $"));
        QCOMPARE(rig.fakes.sound.played, Rig::Cues("data"));
    }

    void closeDuringTheFlipWaitsForTheOutcome_data() { AddCloseRows(); }
    void closeDuringTheFlipWaitsForTheOutcome() {
        QFETCH(CloseRequest, request);
        for (const bool won : {true, false}) {
            Rig rig;
            rig.fakes.random.Queue(won ? "2S 3H 4D 5C 9H" : "AS KH QD JC 8C");
            QList<bool> openAtPause;
            rig.fakes.pacer.onPause = [&](int index) {
                openAtPause << rig.form.isVisible();
                // Asked once, with pauses still to come. For the Close button row to pass, Button3
                // must already be enabled during the flip, since a disabled button would lose the
                // click and the window would stay open at the end.
                if (index == 1)
                    request(rig.form);
            };
            rig.form.show();
            rig.form.Button1->click();

            // The flip ran its course with the window open, then it closed at once.
            QCOMPARE(openAtPause, QList<bool>({true, true, true, true, true}));
            QVERIFY(!rig.form.isVisible());
            QCOMPARE(rig.table.Win(), won ? 1000 : 0);
            QCOMPARE(rig.form.Label2->text(), won ? QString("You get...1000 $") : QString("You get...0$"));
            QCOMPARE(rig.fakes.sound.played, Rig::Cues(won ? "data" : "ouch"));
            QCOMPARE(rig.Shown(), QString("CARD_%1").arg(Card(won ? "9H" : "8C")));
        }
    }

    // Escape closes no window of the game: neither before Start, nor during the flip,
    // nor once the outcome stands.
    void escapeIsIgnored() {
        Rig rig;
        rig.fakes.random.Queue("2S 3H 4D 5C 9H");
        bool openAfterEscape = false;
        rig.fakes.pacer.onPause = [&](int index) {
            if (index == 1) {
                QTest::keyClick(&rig.form, Qt::Key_Escape);
                openAfterEscape = rig.form.isVisible();
            }
        };
        rig.form.show();
        QTest::keyClick(&rig.form, Qt::Key_Escape);
        QVERIFY(rig.form.isVisible());
        rig.form.Button1->click();
        QVERIFY(openAfterEscape);
        // Unlike reject() during the flip, Escape is not remembered as a wish to close: the window
        // is still open after the outcome.
        QVERIFY(rig.form.isVisible());
        QTest::keyClick(&rig.form, Qt::Key_Escape);
        QVERIFY(rig.form.isVisible());
        QCOMPARE(rig.table.Win(), 1000);
        rig.form.Button3->click();
        QVERIFY(!rig.form.isVisible());
    }

    void eachShowingStartsAfresh() {
        Rig rig;
        // Set explicitly so that the back expected at the second showing, CARD_53, does not depend
        // on the table's default.
        rig.table.AltCards = false;
        rig.fakes.random.Queue("2S 3H 4D 5C 9S");
        rig.form.show();
        rig.form.Button1->click();
        rig.form.Button3->click();
        QVERIFY(!rig.form.isVisible());

        // A new hand on the same table replaces the 1000 won before, and the form is reused, so
        // anything kept from the first gamble would show in the checks below.
        rig.WinWaiting(40);
        rig.form.show();
        QCOMPARE(rig.form.Tag, 0);
        QVERIFY(rig.form.Button1->isEnabled());
        QVERIFY(!rig.form.Button3->isEnabled());
        QCOMPARE(rig.form.Label1->text(), QString("Double up: 40 $"));
        QCOMPARE(rig.form.Label2->text(), QString("You get..."));
        QCOMPARE(rig.Shown(), QString("CARD_53"));
        // The refusal is in force again: having played the earlier gamble does not let this
        // showing be closed before Start.
        rig.form.close();
        QVERIFY(rig.form.isVisible());
    }
};

// The forms are widgets and need a QApplication, which this macro creates before running the
// slots. The moc include after it is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestDouble)
#include "test_double.moc"

// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How the table is shown: the zoom's arithmetic, the remembered choices and the
// four-colour deck, through the table's menu on the offscreen platform; where windows
// go beside the table, and windows larger than the screen.
#include "deadline.h"
#include "fakes.h"
#include "files.h"
#include "seatedtable.h"

#include "store/viewprefs.h"
#include "ui/fastcards.h"
#include "ui/main/tform1.h"
#include "ui/placement.h"
#include "ui/viewmenu.h"
#include "ui/widgets.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

struct Table : SeatedTable {
    std::unique_ptr<ViewMenu> menu;

    explicit Table(int runningPercent = 100, const QByteArray& prefs = {}) {
        if (!prefs.isEmpty())
            Write(prefs);
        Start();
        menu = std::make_unique<ViewMenu>(*form, runningPercent);
        Seat(5000);
        form->FormShow();
        fakes.dialogs.boxes.clear();
    }
    QString Path() const { return dir.path() + "/Quintrel.prefs"; }
    void Write(const QByteArray& bytes) const {
        QFile file(Path());
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the prefs");
    }
    Prefs Saved() const { return Prefs::Load(dir.path() + "/"); }
    QStringList ShownCards() const {
        QStringList names;
        for (auto* image : form->Image)
            names << FakeCardLibrary::NameOf(image->pixmap());
        return names;
    }
};

Prefs Parsed(const char* text) {
    return Prefs::Parse(QByteArray(text));
}

} // namespace

class TestView : public QObject {
    Q_OBJECT
  private slots:
    // Fast cards: off by default, every pause as it was; on, the cards of a deal and a
    // draw turn with their cues and no pause; the choice is remembered and read back.
    void fastCards() {
        {
            Table t;
            FastCards fast(*t.form);
            QVERIFY(!fast.Action->isChecked());
            QVERIFY(t.form->actions().contains(fast.Action));
            t.fakes.random.Queue("2S 4H 7D 9C KS");
            t.form->SpeedButton1Click();
            QCOMPARE(t.fakes.pacer.pauses, QList<double>(5, 0.1));
            t.form->SpeedButton1Click();
            fast.Action->trigger();
            QCOMPARE(t.Saved().value(FastCards::kKey), QString("true"));
            t.fakes.pacer.pauses.clear();
            t.fakes.sound.played.clear();
            t.fakes.random.Queue("2S 4H 7D 9C KS");
            t.form->SpeedButton1Click();
            QCOMPARE(t.fakes.pacer.pauses, QList<double>{});
            QCOMPARE(t.fakes.sound.played, QStringList(5, "card"));
        }
        Table again(100, "table.fast=true\r\n");
        FastCards fast(*again.form);
        QVERIFY(fast.Action->isChecked());
        QVERIFY(again.form->FastCards);
    }

    void fitZoom_data() {
        QTest::addColumn<QSize>("available");
        QTest::addColumn<int>("running");
        QTest::addColumn<int>("fit");
        QTest::newRow("full HD, height limits") << QSize(1920, 1040) << 100 << 216;
        QTest::newRow("exactly twice") << QSize(1280, 960) << 100 << 200;
        QTest::newRow("tall screen, width limits") << QSize(1200, 1900) << 100 << 187;
        QTest::newRow("measured while zoomed 200 %") << QSize(960, 520) << 200 << 216;
        QTest::newRow("measured while zoomed 150 %") << QSize(1280, 693) << 150 << 216;
        QTest::newRow("small screen stays at 100 %") << QSize(800, 400) << 100 << 100;
        QTest::newRow("huge screen kept to 1000 %") << QSize(100000, 100000) << 100 << 1000;
        QTest::newRow("1024 x 768 measured at 450 %") << QSize(227, 170) << 450 << 159;
    }
    void fitZoom() {
        QFETCH(QSize, available);
        QFETCH(int, running);
        QFETCH(int, fit);
        QCOMPARE(viewprefs::FitZoomPercent(available.width(), available.height(), running), fit);
        // The table at that zoom fits the area measured unzoomed.
        if (fit > 100 && fit < 1000) {
            QVERIFY(640 * fit <= available.width() * running);
            QVERIFY(480 * fit <= available.height() * running);
            QVERIFY(640 * (fit + 1) > available.width() * running ||
                    480 * (fit + 1) > available.height() * running);
        }
    }

    // The zoom a start begins at (percent), and the one it runs at on a screen where
    // 160 % is the most that fits (on 1024 x 768).
    void zoomFromPrefs_data() {
        QTest::addColumn<QString>("prefs");
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("on1024");
        QTest::newRow("unset") << "" << 100 << 100;
        QTest::newRow("150") << "zoom=150\r\n" << 150 << 150;
        QTest::newRow("200") << "zoom=200\r\n" << 200 << 160;
        QTest::newRow("fit") << "zoom.fit=216\r\nzoom=fit\r\n" << 216 << 160;
        QTest::newRow("fit without its figure") << "zoom=fit\r\n" << 100 << 160;
        QTest::newRow("fit figure too large") << "zoom=fit\r\nzoom.fit=99999\r\n" << 1000 << 160;
        QTest::newRow("fit figure too small") << "zoom=fit\r\nzoom.fit=5\r\n" << 100 << 160;
        QTest::newRow("an older game's fit, 450 %") << "zoom=450\r\n" << 450 << 160;
        QTest::newRow("450 % after a start on 1024 x 768") << "zoom=450\r\nzoom.fit=160\r\n" << 160 << 160;
        QTest::newRow("175 %") << "zoom=175\r\n" << 175 << 160;
        QTest::newRow("below 100 %") << "zoom=20\r\n" << 100 << 100;
        QTest::newRow("damaged") << "zoom=2x\r\n" << 100 << 100;
    }
    void zoomFromPrefs() {
        QFETCH(QString, prefs);
        QFETCH(int, percent);
        QFETCH(int, on1024);
        const Prefs parsed = Parsed(prefs.toLatin1().constData());
        QCOMPARE(viewprefs::ZoomPercent(parsed), percent);
        QCOMPARE(viewprefs::ZoomForScreen(parsed, viewprefs::FitZoomPercent(1024, 768, 100)), on1024);
        // With the advisor's room beside the felt, 1024 pixels take no more than 100 %.
        QCOMPARE(viewprefs::FitZoomPercent(1024, 768, 100, viewprefs::kTableWidthWithAdvisor), 100);
        QCOMPARE(viewprefs::FitZoomPercent(3840, 2160, 100, viewprefs::kTableWidthWithAdvisor), 377);
    }

    // Where a window goes beside the table: screen, felt and the parts to keep clear in
    // screen pixels. The table's parts are those of the 640 x 480 felt at its zoom.
    void placeBesideTable_data() {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("expected");
        // Room right of the felt.
        QTest::newRow("1920 x 1080 at 100 %") << QRect(0, 0, 1920, 1080) << QRect(1284, 300, 184, 480);
        QTest::newRow("1024 x 768 at 100 %") << QRect(0, 0, 1024, 768) << QRect(836, 144, 184, 480);
        // 1024 x 768 at fit (160 %) is 640 x 480 units: the felt fills the screen, and the
        // window goes over the pay table at the left, down to just above the first card.
        QTest::newRow("1024 x 768 at 160 %") << QRect(0, 0, 640, 480) << QRect(0, 0, 184, 312);
        // A screen lower than the felt: the window is cut to the room above the cards.
        QTest::newRow("lower than the felt") << QRect(0, 0, 700, 300) << QRect(0, 0, 184, 222);
        // A second screen to the right of the first.
        QTest::newRow("screen at an offset") << QRect(1920, 0, 1920, 1080) << QRect(3204, 300, 184, 480);
    }
    void placeBesideTable() {
        QFETCH(QRect, screen);
        QFETCH(QRect, expected);
        // The felt centred on the screen, as the table shows it.
        const QRect felt(screen.center() - QPoint(319, 239), QSize(640, 480));
        // The table's parts on the felt: player box, bet box, cards, buttons.
        QList<QRect> keep{QRect(472, 16, 145, 169), QRect(480, 224, 120, 24)};
        for (const int left : {40, 128, 216, 304, 392})
            keep << QRect(left, 312, 71, 96);
        keep << QRect(480, 270, 80, 30);
        for (const int left : {40, 136, 232, 328, 424, 520})
            keep << QRect(left, 440, 80, 22);
        for (QRect& r : keep)
            r.translate(felt.topLeft());
        const QRect place = PlaceBesideTable(screen, felt, keep, QSize(184, 480), 150, 4);
        QCOMPARE(place, expected);
        QVERIFY(CoversNothing(screen, keep, place));
    }

    // Where a large window goes beside the table (the statistics): never over the felt or
    // the other windows beside it, in the free band that shows the most of it.
    void placeInFreeBand_data() {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QList<QRect>>("taken");
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<QRect>("expected");
        const QRect felt(192, 144, 640, 480); // at 100 % on 1024 x 768
        // Each side band shows 192 x 720 of it, the band above 1000 x 144: above, centred.
        QTest::newRow("1024 x 768, the statistics")
            << QRect(0, 0, 1024, 768) << QList<QRect>{felt} << QSize(1000, 720) << QRect(12, 0, 1000, 144);
        QTest::newRow("1024 x 768, the advisor right of the felt")
            << QRect(0, 0, 1024, 768) << QList<QRect>{felt, QRect(836, 144, 184, 480)} << QSize(1000, 720)
            << QRect(12, 0, 1000, 144);
        // Left and right show as much: the left, against the felt and centred down it.
        QTest::newRow("a narrow window")
            << QRect(0, 0, 1024, 768) << QList<QRect>{felt} << QSize(300, 400) << QRect(0, 184, 192, 400);
        // Another window of the game's on the left leaves no band there: the right.
        QTest::newRow("another window on the left")
            << QRect(0, 0, 1024, 768) << QList<QRect>{felt, QRect(0, 100, 190, 500)} << QSize(300, 400)
            << QRect(832, 184, 192, 400);
        QTest::newRow("1920 x 1080") << QRect(0, 0, 1920, 1080) << QList<QRect>{QRect(640, 300, 640, 480)}
                                     << QSize(1000, 720) << QRect(0, 180, 640, 720);
        // The table on another screen: this one is all free.
        QTest::newRow("nothing taken on this screen") << QRect(1920, 0, 1920, 1080) << QList<QRect>{felt}
                                                      << QSize(1000, 720) << QRect(1920, 0, 1000, 720);
        // No band left: the top left corner, cut to the screen.
        QTest::newRow("the felt fills the screen")
            << QRect(0, 0, 640, 480) << QList<QRect>{QRect(0, 0, 640, 480)} << QSize(1000, 720)
            << QRect(0, 0, 640, 480);
    }
    void placeInFreeBand() {
        QFETCH(QRect, screen);
        QFETCH(QList<QRect>, taken);
        QFETCH(QSize, wanted);
        QFETCH(QRect, expected);
        const QRect place = PlaceInFreeBand(wanted, screen, taken);
        QCOMPARE(place, expected);
        QVERIFY(screen.contains(place));
    }

    // On the real table: the felt and the game's other windows shown beside it are taken,
    // the window being placed and hidden windows are not; the window goes clear of all.
    // Another window just below the felt leaves the band above it the larger.
    void placedClearOfTheOtherWindows() {
        Table t;
        QVERIFY(QTest::qWaitForWindowExposed(t.form.get(), kDeadlineMs));
        const QRect felt = TableFelt(t.form.get());
        QWidget other;
        other.setGeometry(felt.left(), felt.bottom() + 20, 200, 60);
        other.show();
        QWidget hidden;
        hidden.setGeometry(0, 0, 50, 50);
        QDialog placed(t.form.get());
        placed.resize(1000, 720);
        placed.show();
        QVERIFY(QTest::qWaitForWindowExposed(&placed, kDeadlineMs));
        const QList<QRect> taken = TakenBesideTable(t.form.get(), &placed);
        QCOMPARE(taken, (QList<QRect>{ScreenRect(t.form->Panel1), other.frameGeometry()}));
        MoveIntoFreeBand(&placed, t.form.get());
        // The bands beside the felt are too narrow here: over the felt, clear of its
        // parts and of the other window.
        const QRect frame = placed.frameGeometry();
        QVERIFY(TableScreenArea(t.form.get()).contains(frame));
        QVERIFY(!frame.intersects(other.frameGeometry()));
        QVERIFY(!frame.intersects(ScreenRect(t.form->GroupBox1)));
        QVERIFY(!frame.intersects(ScreenRect(t.form->SpeedButton1)));
        for (const QWidget* card : t.form->Image)
            QVERIFY(!frame.intersects(ScreenRect(card)));
    }

    // Where the other windows go (statistics, review, practice): in the band beside the
    // felt where it shows at least the least room, else over the felt in the largest
    // place clear of its parts and of the other windows.
    void placeOffTheTable_data() {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QList<QRect>>("others");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("1024 x 768: the band above")
            << QRect(0, 0, 1024, 768) << QList<QRect>{} << QRect(12, 0, 1000, 144);
        QTest::newRow("1920 x 1080: the band at the left")
            << QRect(0, 0, 1920, 1080) << QList<QRect>{} << QRect(0, 180, 640, 720);
        // Bands of 80 and 60 pixels: over the pay table, left of the player box and
        // down to the cards.
        QTest::newRow("800 x 600: over the felt")
            << QRect(0, 0, 800, 600) << QList<QRect>{} << QRect(0, 0, 552, 372);
        QTest::newRow("800 x 600, the advisor over the pay table")
            << QRect(0, 0, 800, 600) << QList<QRect>{QRect(0, 0, 184, 372)} << QRect(184, 0, 368, 372);
        QTest::newRow("640 x 480: the felt fills the screen")
            << QRect(0, 0, 640, 480) << QList<QRect>{} << QRect(0, 0, 472, 312);
        // No room of the least size beside the advisor: the advisor is given up.
        QTest::newRow("640 x 480, the advisor in the way")
            << QRect(0, 0, 640, 480) << QList<QRect>{QRect(0, 0, 300, 312)} << QRect(0, 0, 472, 312);
    }
    void placeOffTheTable() {
        QFETCH(QRect, screen);
        QFETCH(QList<QRect>, others);
        QFETCH(QRect, expected);
        const QRect felt(screen.center() - QPoint(319, 239), QSize(640, 480));
        // The table's parts on the felt, as placeBesideTable has them.
        QList<QRect> keep{QRect(472, 16, 145, 169), QRect(480, 224, 120, 24)};
        for (const int left : {40, 128, 216, 304, 392})
            keep << QRect(left, 312, 71, 96);
        keep << QRect(480, 270, 80, 30);
        for (const int left : {40, 136, 232, 328, 424, 520})
            keep << QRect(left, 440, 80, 22);
        for (QRect& r : keep)
            r.translate(felt.topLeft());
        const QRect place = PlaceOffTheTable(QSize(1000, 720), kLeastRoom, screen, felt, others, keep);
        QCOMPARE(place, expected);
        QVERIFY(CoversNothing(screen, keep, place));
    }

    // A window laid out by hand on its scrolling page that is larger than the screen is
    // cut to it; its parts scroll, so the far corner's button can still be reached.
    void largerThanTheScreenScrolls() {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QDialog window;
        const QSize full(area.width() + 400, area.height() + 300);
        QWidget* page = ScrollingPage(&window, full, Qt::black);
        window.resize(full);
        auto* far = new QPushButton("Close", page);
        far->setGeometry(full.width() - 90, full.height() - 40, 80, 30);
        FitOnScreen(&window);
        CentreOnScreen(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(area.contains(window.frameGeometry()));
        auto* scroll = window.findChild<QScrollArea*>("FitScroll");
        QVERIFY(scroll);
        scroll->ensureWidgetVisible(far);
        const QRect onScreen(far->mapToGlobal(QPoint(0, 0)), far->size());
        QVERIFY(area.contains(onScreen));
        QVERIFY(!far->visibleRegion().isEmpty());

        // One that fits is left as it is.
        QDialog small;
        small.setFixedSize(300, 200);
        FitOnScreen(&small);
        QCOMPARE(small.size(), QSize(300, 200));
        QVERIFY(!small.findChild<QScrollArea*>());
    }

    void scaleFactor_data() {
        QTest::addColumn<int>("percent");
        QTest::addColumn<QByteArray>("environment");
        QTest::addColumn<QByteArray>("factor");
        QTest::newRow("100 % sets nothing") << 100 << QByteArray("2") << QByteArray();
        QTest::newRow("150 %") << 150 << QByteArray() << QByteArray("1.5");
        QTest::newRow("200 % on a scale-2 screen") << 200 << QByteArray("2") << QByteArray("4");
        QTest::newRow("fit 216 %") << 216 << QByteArray() << QByteArray("2.16");
        QTest::newRow("unreadable environment") << 150 << QByteArray("big") << QByteArray("1.5");
    }
    void scaleFactor() {
        QFETCH(int, percent);
        QFETCH(QByteArray, environment);
        QFETCH(QByteArray, factor);
        QCOMPARE(viewprefs::ScaleFactorFor(percent, environment), factor);
    }

    void menuTextsAndKeys() {
        Table t;
        const QList<QAction*> actions = t.form->actions();
        QStringList shown;
        for (QAction* action : actions)
            if (!action->isSeparator())
                shown << action->text() + " " + action->shortcut().toString();
        QCOMPARE(shown, (QStringList{"Four-colour deck F6", "Zoom 100 % Ctrl+1", "Zoom 150 % Ctrl+2",
                                     "Zoom 200 % Ctrl+3", "Zoom to fit the screen Ctrl+4"}));
        QVERIFY(!t.menu->FourColour->isChecked());
        QVERIFY(t.menu->Zoom[0]->isChecked());
    }

    // The deck switches at once, the cards on the table redrawn, and is remembered
    // beside the other features' values.
    void fourColourDeck() {
        Table t(100, "advisor.on=true\r\n");
        QVERIFY(!t.fakes.cards.FourColour());
        t.fakes.random.Queue("KS QH 7D TC AS");
        t.form->SpeedButton1Click();
        QCOMPARE(t.ShownCards(), (QStringList{"CARD_13", "CARD_25", "CARD_33", "CARD_49", "CARD_1"}));

        t.form->show();
        QVERIFY(QTest::qWaitForWindowActive(t.form.get(), kDeadlineMs));
        QTest::keyClick(t.form.get(), Qt::Key_F6);
        QVERIFY(t.menu->FourColour->isChecked());
        QVERIFY(t.fakes.cards.FourColour());
        QCOMPARE(t.ShownCards(),
                 (QStringList{"CARD4C_13", "CARD4C_25", "CARD4C_33", "CARD4C_49", "CARD4C_1"}));
        QCOMPARE(t.Saved().value("deck.fourcolour"), QString("true"));
        QCOMPARE(t.Saved().value("advisor.on"), QString("true"));
        QVERIFY(t.fakes.dialogs.boxes.isEmpty());

        // The draw brings four-colour faces too; switching back redraws in the standard set.
        t.fakes.dialogs.confirmAnswers = {false}; // no double-up
        t.fakes.random.Queue("2H 3H 4H 5H 6H");
        t.form->SpeedButton1Click();
        QCOMPARE(t.ShownCards().first(), QString("CARD4C_15"));
        t.menu->FourColour->trigger();
        QCOMPARE(t.ShownCards().first(), QString("CARD_15"));
        QCOMPARE(t.Saved().value("deck.fourcolour"), QString("false"));
    }

    void remembered() {
        // The choices of an earlier run: the library starts with the four-colour set,
        // backs unchanged, and the zoom item is checked.
        Table t(150, "deck.fourcolour=true\r\nzoom=150\r\n");
        QVERIFY(t.fakes.cards.FourColour());
        QVERIFY(t.menu->FourColour->isChecked());
        QVERIFY(t.menu->Zoom[1]->isChecked());
        QCOMPARE(t.ShownCards().first(), QString("CARD_54"));
    }

    void choosingAZoom() {
        Table t;
        t.menu->Zoom[2]->trigger();
        QCOMPARE(t.Saved().value("zoom"), QString("200"));
        QCOMPARE(t.fakes.dialogs.boxes.size(), 1);
        QCOMPARE(t.fakes.dialogs.boxes[0].text, ViewMenu::kZoomLater);
        QCOMPARE(viewprefs::ZoomPercent(t.Saved()), 200);

        // Back to the zoom this run has: nothing to wait for, no box.
        t.fakes.dialogs.boxes.clear();
        t.menu->Zoom[0]->trigger();
        QCOMPARE(t.Saved().value("zoom"), QString("100"));
        QVERIFY(t.fakes.dialogs.boxes.isEmpty());

        // Fit: the figure measured on this screen is kept with it.
        const QRect area = t.form->screen()->availableGeometry();
        t.menu->Zoom[3]->trigger();
        QCOMPARE(t.Saved().value("zoom"), QString("fit"));
        QCOMPARE(viewprefs::ZoomPercent(t.Saved()),
                 viewprefs::FitZoomPercent(area.width(), area.height(), 100));
        QVERIFY(t.menu->Zoom[3]->isChecked());
    }

    // A "Quintrel.prefs" far larger than the game writes is set aside as the table is
    // built, the player told where; the choices begin afresh and are saved anew.
    void hugePrefsSetAside() {
        QTemporaryDir dir;
        const QString folder = dir.path() + "/";
        const QByteArray huge = "deck.fourcolour=true\r\n" + QByteArray(Prefs::kMaxFileBytes, '=');
        PutFile(folder + "Quintrel.prefs", huge);
        FakeServices fakes;
        TForm1 form(fakes.services(), folder);
        QVERIFY(form.FormCreate());
        fakes.dialogs.boxes.clear();
        ViewMenu menu(form, 100);
        const QStringList told = fakes.dialogs.Texts("info");
        QCOMPARE(told.size(), 1);
        QVERIFY2(told[0].startsWith("\"" + folder +
                                    "Quintrel.prefs\" was far larger than any the game writes. "
                                    "It was set aside as \"Quintrel."),
                 qPrintable(told[0]));
        QVERIFY(!menu.FourColour->isChecked());
        const QStringList copies = QDir(folder).entryList({"Quintrel.*.prefs"}, QDir::Files);
        QCOMPARE(copies.size(), 1);
        QVERIFY(told[0].contains("\"" + copies[0] + "\""));
        QCOMPARE(QFileInfo(folder + copies[0]).size(), qint64(huge.size()));
        menu.FourColour->trigger();
        QCOMPARE(FileBytes(folder + "Quintrel.prefs"), QByteArray("deck.fourcolour=true\r\n"));
    }

    void unwritablePrefsShowTheError() {
        Table t;
        QVERIFY(QDir().mkdir(t.Path())); // a folder where the file should be
        t.menu->Zoom[1]->trigger();
        QCOMPARE(t.fakes.dialogs.boxes.size(), 1);
        QCOMPARE(t.fakes.dialogs.boxes[0].kind, QString("error"));
    }
};

QTEST_MAIN(TestView)
#include "test_view.moc"

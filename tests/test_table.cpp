// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The table window driven for real on the offscreen platform, with scripted boxes,
// a scripted generator and pauses that return at once.
#include "deadline.h"
#include "fakes.h"
#include "readonlyfolder.h"
#include "recordinglistener.h"
#include "seatedtable.h"

#include "store/playerfile.h"
#include "store/textfile.h"
#include "ui/main/tform1.h"
#include "ui/widgets.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QBackingStore>
#include <QContextMenuEvent>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <limits>
#include <memory>

namespace {

struct Table : SeatedTable {
    // Ann's profile is file, by default Ann.qnt in a scratch folder (not written yet).
    explicit Table(std::int32_t cash = 5000, std::int32_t loans = 0, const QString& file = QString()) {
        Start();
        Seat(cash, loans, file);
        form->FormShow();
        fakes.dialogs.boxes.clear();
        fakes.sound.played.clear();
        fakes.pacer.pauses.clear();
    }
    QString Bet() const { return form->Edit1->text(); }
    QString Shown(int label) const { return form->Label[label]->text(); }
    bool Red(int label) const { return form->Label[label]->palette().color(QPalette::WindowText) == Qt::red; }
    QStringList ShownCards() const {
        QStringList names;
        for (auto* image : form->Image)
            names << FakeCardLibrary::NameOf(image->pixmap());
        return names;
    }
    // Deal the first hand, then draw the second, holding the given positions (0..4).
    void Play(const QString& dealt, const QString& drawn, QList<int> holds) {
        fakes.random.Queue(dealt);
        form->SpeedButton1Click();
        for (int p : holds)
            form->ImageClick(p);
        fakes.random.Queue(drawn);
        form->SpeedButton1Click();
    }
};

// Cards as the real library draws them: a face with transparent corners, each card in a
// colour of its own.
class RoundedCards : public FakeCardLibrary {
  public:
    QPixmap Fetch(const QString& name) override {
        const QPixmap plain = FakeCardLibrary::Fetch(name);
        if (plain.isNull())
            return plain;
        QPixmap card(plain.size());
        card.fill(Qt::transparent);
        QPainter p(&card);
        p.setBrush(QColor::fromHsv(static_cast<int>(qHash(name) % 360), 200, 255));
        p.setPen(Qt::black);
        p.drawRoundedRect(QRectF(card.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        return card;
    }
};

// The window's pixels as last painted, as the screen would show them.
QImage WindowPixels(QWidget& window) {
    QPaintDevice* device = window.backingStore()->paintDevice();
    return device->devType() == QInternal::Image ? *static_cast<QImage*>(device) : QImage();
}

// The bytes of Ann's profile.
QByteArray AnnProfile(std::int32_t cash, std::int32_t loans) {
    return JoinLines(PlayerLines({"Ann", cash, loans}));
}

} // namespace

class TestTable : public QObject {
    Q_OBJECT
  private slots:
    void layout_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("GroupBox2") << "GroupBox2" << QRect(32, 16, 425, 257);
        QTest::newRow("GroupBox1") << "GroupBox1" << QRect(472, 16, 145, 169);
        QTest::newRow("Edit1") << "Edit1" << QRect(480, 224, 105, 24);
        QTest::newRow("UpDown1") << "UpDown1" << QRect(585, 224, 15, 24);
        QTest::newRow("SpeedButton2") << "SpeedButton2" << QRect(480, 256, 121, 49);
        QTest::newRow("SpeedButton1") << "SpeedButton1" << QRect(480, 312, 121, 97);
        QTest::newRow("Image1") << "Image1" << QRect(40, 312, 71, 96);
        QTest::newRow("Image5") << "Image5" << QRect(392, 312, 71, 96);
        QTest::newRow("btBoss") << "btBoss" << QRect(40, 440, 81, 22);
        QTest::newRow("btOptions") << "btOptions" << QRect(136, 440, 81, 22);
        QTest::newRow("btMusic") << "btMusic" << QRect(232, 440, 81, 22);
        QTest::newRow("btAbout") << "btAbout" << QRect(328, 440, 81, 22);
        QTest::newRow("btHelp") << "btHelp" << QRect(424, 440, 81, 22);
        QTest::newRow("btExit") << "btExit" << QRect(520, 440, 81, 22);
    }
    void layout() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        Table t;
        auto* widget = t.form->findChild<QWidget*>(name);
        QVERIFY2(widget, qPrintable(name));
        QCOMPARE(widget->geometry(), geometry);
        QCOMPARE(widget->parentWidget(), t.form->Panel1);
    }

    void windowAndTexts() {
        Table t;
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(t.form->geometry(), QRect(0, 0, screen.width(), screen.height()));
        QCOMPARE(t.form->Panel1->geometry(),
                 QRect(screen.width() / 2 - 320, screen.height() / 2 - 240, 640, 480));
        QCOMPARE(t.form->windowTitle(), QString("Quintrel"));
        QVERIFY(t.form->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(t.form->GroupBox2->title(), QString("No Pay, No Game..."));
        QCOMPARE(t.form->GroupBox1->title(), QString("Player:"));
        QCOMPARE(t.form->SpeedButton1->text(), QString("&Deal"));
        QCOMPARE(t.form->SpeedButton2->text(), QString("&Loan"));
        const QStringList captions{"&Boss", "&Options", "&Music", "&About", "&Help", "&Exit"};
        const QList<QPushButton*> buttons{t.form->btBoss,  t.form->btOptions, t.form->btMusic,
                                          t.form->btAbout, t.form->btHelp,    t.form->btExit};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(buttons[i]->text(), i == 2 ? QString("&No music") : captions[i]);
        // Row names bottom to top, amounts for the bet 250, and the fonts asked for.
        QCOMPARE(t.Shown(13), QString("Jacks or Better"));
        QCOMPARE(t.Shown(21), QString("Royal Flush"));
        QCOMPARE(t.form->Label[13]->pos(), QPoint(10, 224));
        QCOMPARE(t.form->Label[30]->pos(), QPoint(218, 32));
        const QStringList amounts{"250", "500", "750", "1000", "1250", "2000", "6250", "12500", "1 000 000"};
        for (int i = 0; i < 9; ++i)
            QCOMPARE(t.Shown(22 + i), amounts[i]);
        QCOMPARE(t.form->Label[13]->font().family(), QString("Times New Roman"));
        QCOMPARE(t.form->Label[13]->font().pixelSize(), 17);
        QVERIFY(t.form->Label[13]->font().bold());
        QCOMPARE(t.form->Edit1->font().family(), QString("MS Sans Serif"));
        QCOMPARE(t.form->Edit1->font().pixelSize(), 13);
        QCOMPARE(t.form->GroupBox2->font().family(), QString("Arial"));
        QCOMPARE(t.Shown(2), QString("Ann"));
        QCOMPARE(t.Shown(4), QString("5000 $"));
        QCOMPARE(t.Shown(6), QString("0 = 0 $"));
        QVERIFY(!t.Red(6));
        // The backs follow AltCards (on by default).
        QCOMPARE(t.ShownCards(), QStringList(5, "CARD_54"));
        // The captions, and a "Held" once shown, take the size of their texts on the
        // table shown.
        t.form->show();
        t.form->SpeedButton1Click();
        t.form->ImageClick(2);
        for (int number : {1, 3, 5, 7, 10}) {
            QCOMPARE(t.form->Label[number]->size(), t.form->Label[number]->sizeHint());
            QVERIFY(t.form->Label[number]->isVisible());
        }
    }

    void loansShownInRed() {
        Table t(5000, 3);
        QCOMPARE(t.Shown(6), QString("3 = 3300 $"));
        QVERIFY(t.Red(6));
    }

    void openingBet_data() {
        QTest::addColumn<int>("cash");
        QTest::addColumn<QString>("bet");
        QTest::newRow("rich") << 5000 << "250";
        QTest::newRow("250") << 250 << "250";
        QTest::newRow("249") << 249 << "249";
        QTest::newRow("120") << 120 << "120";
        QTest::newRow("broke") << 0 << "0";
    }
    void openingBet() {
        QFETCH(int, cash);
        QFETCH(QString, bet);
        Table t(cash);
        QCOMPARE(t.Bet(), bet);
    }

    void spinnerStepsPlaysMoneyAndRedrawsPayTable() {
        Table t(600);
        t.form->UpDown1->Step(1);
        QCOMPARE(t.Bet(), QString("300"));
        QCOMPARE(t.fakes.sound.played, QStringList{"money"});
        QCOMPARE(t.Shown(29), QString("15000"));
        for (int i = 0; i < 6; ++i)
            t.form->UpDown1->Step(1);
        // Capped at the cash; the next step starts from the bet as shown.
        QCOMPARE(t.Bet(), QString("600"));
        t.form->UpDown1->Step(1);
        QCOMPARE(t.Bet(), QString("600"));
        t.form->UpDown1->Step(-1);
        QCOMPARE(t.Bet(), QString("550"));
        for (int i = 0; i < 20; ++i)
            t.form->UpDown1->Step(-1);
        QCOMPARE(t.Bet(), QString("50"));
        // The arrow keys step the spinner as its buttons do.
        QTest::keyClick(t.form.get(), Qt::Key_Up);
        QCOMPARE(t.Bet(), QString("100"));
    }

    void refusals() {
        Table t(300);
        // No bet.
        t.form->Edit1->setText("0");
        t.form->SpeedButton1Click();
        QCOMPARE(t.fakes.dialogs.Texts("info"), QStringList{"You cannot play without bet"});
        QCOMPARE(t.form->DealStep(), std::uint8_t{0});
        QVERIFY(t.form->UpDown1->isEnabled());
        QCOMPARE(t.form->Cash(), 300);
        // Holds may be toggled after a refused deal, since Tag is 1 from then on.
        t.form->ImageClick(0);
        QCOMPARE(t.form->Held()[0], std::uint8_t{1});

        // Bet above the cash, as after a losing hand.
        t.form->Edit1->setText("250");
        t.Play("2S 4H 7D 9C KS", "", {0, 1, 2, 3, 4});
        QCOMPARE(t.form->Cash(), 50);
        QCOMPARE(t.Bet(), QString("250"));
        t.fakes.dialogs.boxes.clear();
        t.form->SpeedButton1Click();
        QCOMPARE(t.fakes.dialogs.Texts("info"), QStringList{"You don't have 250 $."});
        QCOMPARE(t.Bet(), QString("50"));
        QCOMPARE(t.form->DealStep(), std::uint8_t{0});
        QVERIFY(t.form->UpDown1->isEnabled());
        QCOMPARE(t.form->Cash(), 50);
        QVERIFY(t.form->Label[8]->isHidden());
    }

    void payoutForEachCategory_data() {
        QTest::addColumn<QString>("cards");
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("cue");
        QTest::addColumn<int>("cash");
        QTest::newRow("nothing") << "2S 4H 7D 9C KS" << 0 << "money" << 4750;
        QTest::newRow("pair of kings") << "KS KH 7D 9C 2S" << 1 << "wooho" << 5000;
        QTest::newRow("two pair") << "5S 5H 9D 9C AS" << 2 << "wooho" << 5250;
        QTest::newRow("trips") << "4S 4H 4D 9C KS" << 3 << "wooho" << 5500;
        QTest::newRow("straight") << "TS JH QD KC AS" << 4 << "histeric" << 5750;
        QTest::newRow("flush") << "2H 7H 9H JH KH" << 5 << "histeric" << 6000;
        QTest::newRow("full house") << "3S 3H 3D 9C 9S" << 6 << "histeric" << 6750;
        QTest::newRow("quads") << "KS KH KD KC 2S" << 7 << "histeric" << 11000;
        QTest::newRow("straight flush") << "9C TC JC QC KC" << 8 << "histeric" << 17250;
        QTest::newRow("royal") << "TS JS QS KS AS" << 9 << "glass" << 1004750;
    }
    void payoutForEachCategory() {
        QFETCH(QString, cards);
        QFETCH(int, category);
        QFETCH(QString, cue);
        QFETCH(int, cash);
        Table t;
        t.fakes.dialogs.confirmAnswers = {false}; // no double-up
        t.Play(cards, "", {0, 1, 2, 3, 4});
        QCOMPARE(t.form->Cash(), cash);
        QCOMPARE(t.Shown(4), QString("%1 $").arg(cash));
        QCOMPARE(t.fakes.sound.played.last(), cue);
        for (int row = 1; row <= 9; ++row) {
            QCOMPARE(t.Red(12 + row), row == category);
            QCOMPARE(t.Red(21 + row), row == category);
        }
        const QStringList asked = t.fakes.dialogs.Texts("confirm");
        QCOMPARE(asked.size(), category == 0 ? 0 : 1);
        if (category)
            QCOMPARE(asked.first(), QString("Congratulations!Do you want to double up?"));
        QVERIFY(t.form->UpDown1->isEnabled());
        QCOMPARE(t.form->DealStep(), std::uint8_t{0});
    }

    void royalPaysFlatAtLowestBet() {
        Table t;
        t.form->Edit1->setText("50");
        t.fakes.dialogs.confirmAnswers = {false};
        t.Play("TS JS QS KS AS", "", {0, 1, 2, 3, 4});
        QCOMPARE(t.form->Cash(), 5000 - 50 + 1000000);
        QVERIFY(t.Red(21));
    }

    void cuesAndPausesOfDealAndDraw() {
        Table t;
        t.fakes.random.Queue("2S 4H 7D 9C KS");
        t.form->SpeedButton1Click();
        QCOMPARE(t.fakes.sound.played, QStringList(5, "card"));
        QCOMPARE(t.fakes.pacer.pauses, QList<double>(5, 0.1));
        QCOMPARE(t.form->Cash(), 4750);
        QCOMPARE(t.ShownCards(), (QStringList{"CARD_2", "CARD_17", "CARD_33", "CARD_48", "CARD_13"}));
        QVERIFY(!t.form->UpDown1->isEnabled());

        // Hold cards 1, 3 and 5 (by mouse and by key), draw two.
        t.form->ImageClick(0);
        QTest::keyClick(t.form.get(), Qt::Key_3);
        QTest::keyClick(t.form.get(), Qt::Key_5);
        QVERIFY(!t.form->Label[8]->isHidden());
        QVERIFY(t.form->Label[9]->isHidden());
        QVERIFY(!t.form->Label[10]->isHidden());
        t.fakes.sound.played.clear();
        t.fakes.pacer.pauses.clear();
        t.fakes.random.Queue("AH 3D");
        t.form->SpeedButton1Click();
        QCOMPARE(t.fakes.sound.played, (QStringList{"card", "card", "money"}));
        // A pause after each turned card, and the one after the fifth position always.
        QCOMPARE(t.fakes.pacer.pauses, (QList<double>{0.1, 0.1, 0.1}));
        QCOMPARE(t.ShownCards(), (QStringList{"CARD_2", "CARD_14", "CARD_33", "CARD_29", "CARD_13"}));
        QCOMPARE(t.form->Cash(), 4750);
        // The marks of a finished hand stay until the next deal.
        QVERIFY(!t.form->Label[8]->isHidden());
    }

    void holdingAllFiveStillPausesOnce() {
        Table t;
        t.fakes.dialogs.confirmAnswers = {false};
        t.fakes.random.Queue("KS KH 7D 9C 2S");
        t.form->SpeedButton1Click();
        for (int p = 0; p < 5; ++p)
            t.form->ImageClick(p);
        t.fakes.sound.played.clear();
        t.fakes.pacer.pauses.clear();
        t.form->SpeedButton1Click();
        QCOMPARE(t.fakes.pacer.pauses, QList<double>{0.1});
        QCOMPARE(t.fakes.sound.played, QStringList{"wooho"});
        QCOMPARE(t.form->Cash(), 5000);
    }

    void altDPressesDeal() {
        Table t;
        t.form->show();
        QVERIFY(QTest::qWaitForWindowActive(t.form.get(), kDeadlineMs));
        QTest::keyClick(t.form.get(), Qt::Key_D, Qt::AltModifier);
        // A mnemonic clicks its button after a short animation.
        QTRY_COMPARE_WITH_TIMEOUT(t.form->DealStep(), std::uint8_t{1}, kDeadlineMs);
        QCOMPARE(t.form->Cash(), 4750);
    }

    void holdsAndTag() {
        Table t;
        // Before the first Deal click of the run, card clicks and keys do nothing.
        t.form->ImageClick(2);
        QTest::keyClick(t.form.get(), Qt::Key_2);
        QCOMPARE(t.form->Held(), (std::array<std::uint8_t, 5>{}));
        QVERIFY(t.form->Label[10]->isHidden());
        t.form->SpeedButton1Click();
        t.form->ImageClick(2);
        QVERIFY(!t.form->Label[10]->isHidden());
        t.form->ImageClick(2);
        QVERIFY(t.form->Label[10]->isHidden());
        QCOMPARE(t.form->Held()[2], std::uint8_t{0});
    }

    void payoutUsesTheStakeTakenAtTheDeal() {
        Table t;
        t.fakes.dialogs.confirmAnswers = {true, false}; // take the loan, refuse the double-up
        t.fakes.random.Queue("KS KH 7D 9C 2S");
        t.form->SpeedButton1Click();
        QCOMPARE(t.form->Cash(), 4750);
        // A loan in the middle of the hand leaves the bet text and the spinner alone.
        t.form->Edit1->setText("500");
        t.form->SpeedButton2Click();
        QCOMPARE(t.Bet(), QString("500"));
        QVERIFY(!t.form->UpDown1->isEnabled());
        for (int p = 0; p < 5; ++p)
            t.form->ImageClick(p);
        t.form->SpeedButton1Click();
        QCOMPARE(t.form->Cash(), 4750 + 1000 + 250);
    }

    void clicksDuringTurningAreIgnored() {
        Table t;
        t.fakes.dialogs.confirmAnswers = {false};
        // A storm of Deal clicks, card clicks and a close request while the deal turns.
        t.fakes.pacer.onPause = [&](int) {
            t.form->SpeedButton1Click();
            t.form->ImageClick(4);
            t.form->close();
        };
        t.fakes.random.Queue("KS KH 7D 9C 2S");
        t.form->SpeedButton1Click();
        t.fakes.pacer.onPause = nullptr;
        QCOMPARE(t.form->DealStep(), std::uint8_t{1});
        QCOMPARE(t.form->Cash(), 4750);
        QCOMPARE(t.form->Held(), (std::array<std::uint8_t, 5>{}));
        QCOMPARE(t.fakes.sound.played.count("card"), 5);
        // The close was held back until the deal had ended, then asked as usual.
        QVERIFY(t.fakes.dialogs.Texts("confirm").isEmpty());
        t.fakes.dialogs.confirmAnswers = {false};
        QTRY_COMPARE_WITH_TIMEOUT(t.fakes.dialogs.Texts("confirm"),
                                  QStringList{"Do you want to terminate Quintrel?"}, kDeadlineMs);
        // No closing ran: the profile holds what the deal wrote.
        QVERIFY(!t.fakes.sound.played.contains("adios"));
        QCOMPARE(FileBytes(t.form->PlayerFile), AnnProfile(4750, 0));
        // The hand goes on and pays once.
        for (int p = 0; p < 5; ++p)
            t.form->ImageClick(p);
        t.fakes.dialogs.confirmAnswers = {false};
        t.form->SpeedButton1Click();
        QCOMPARE(t.form->Cash(), 5000);
        QCOMPARE(t.form->DealStep(), std::uint8_t{0});
        QVERIFY(t.form->UpDown1->isEnabled());
    }

    void loanButton() {
        Table t(100, 2);
        t.fakes.dialogs.confirmAnswers = {false};
        t.form->SpeedButton2Click();
        QCOMPARE(t.fakes.dialogs.Texts("confirm"),
                 QStringList{"Do you REALLY want to borrow 1000 $ ? You will pay back 1100 $"});
        QCOMPARE(t.form->Loans(), 2);
        QCOMPARE(t.Bet(), QString("100"));

        // A loan while the pay table shows the amounts for 100 sets the bet to 250
        // and leaves those amounts until the next spinner click.
        t.form->SpeedButton2Click();
        QCOMPARE(t.form->Loans(), 3);
        QCOMPARE(t.form->Cash(), 1100);
        QCOMPARE(t.Bet(), QString("250"));
        QCOMPARE(t.Shown(22), QString("100"));
        QCOMPARE(t.Shown(6), QString("3 = 3300 $"));

        t.fakes.dialogs.boxes.clear();
        t.form->SpeedButton2Click();
        QCOMPARE(t.fakes.dialogs.Texts(),
                 QStringList{"We don't trust you anymore.(Reset your player with the Options button)"});
        QCOMPARE(t.form->Loans(), 3);
        QCOMPARE(t.form->Cash(), 1100);
    }

    // A hand-edited profile with more loans than the bank gives is refused too, and the
    // count never wraps.
    void loanRefusedAtAnyCountFromThree() {
        Table t(5000, std::numeric_limits<std::int32_t>::max());
        t.form->SpeedButton2Click();
        QCOMPARE(t.fakes.dialogs.Texts(),
                 QStringList{"We don't trust you anymore.(Reset your player with the Options button)"});
        QCOMPARE(t.form->Loans(), std::numeric_limits<std::int32_t>::max());
        // Too wide for the player box: cut there, whole in the tooltip.
        QCOMPARE(t.form->Label[6]->toolTip(),
                 Qt::convertFromPlainText("2147483647 = 2362232011700 $", Qt::WhiteSpaceNormal));
    }

    // A card's hold toggles on a click: press and release on the same card.
    void holdTogglesOnAClickOnly() {
        Table t;
        t.form->show();
        t.form->SpeedButton1Click();
        ClickImage* card = t.form->Image[1];
        QTest::mousePress(card, Qt::LeftButton);
        QCOMPARE(t.form->Held()[1], std::uint8_t{0});
        QTest::mouseRelease(card, Qt::LeftButton, {}, QPoint(card->width() + 30, 10));
        QCOMPARE(t.form->Held()[1], std::uint8_t{0});
        QVERIFY(t.form->Label[9]->isHidden());
        QTest::mouseClick(card, Qt::LeftButton);
        QCOMPARE(t.form->Held()[1], std::uint8_t{1});
        QVERIFY(!t.form->Label[9]->isHidden());
    }

    // Features add actions to the table's right-click menu; their keys work on the table.
    void tableActions() {
        Table t;
        t.form->show();
        QVERIFY(QTest::qWaitForWindowActive(t.form.get(), kDeadlineMs));
        // With no action a right click shows nothing.
        QVERIFY(!t.RightClick(t.form->Panel1));

        int triggered = 0;
        QAction action("Statistics");
        action.setShortcut(Qt::Key_F5);
        QObject::connect(&action, &QAction::triggered, [&] { ++triggered; });
        t.form->AddTableAction(&action);
        QTest::keyClick(t.form.get(), Qt::Key_F5);
        QCOMPARE(triggered, 1);
        // Anywhere on the table: the felt, a card, the bet.
        for (QWidget* on : {static_cast<QWidget*>(t.form->Panel1), static_cast<QWidget*>(t.form->Image[2]),
                            static_cast<QWidget*>(t.form->Edit1)}) {
            QMenu* menu = t.RightClick(on);
            QVERIFY2(menu, qPrintable(on->objectName()));
            QCOMPARE(menu->actions(), QList<QAction*>{&action});
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(&action).center());
            QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activePopupWidget(), kDeadlineMs);
        }
        QCOMPARE(triggered, 4);
        // Nothing of the table itself changed.
        QCOMPARE(t.form->DealStep(), std::uint8_t{0});
        QCOMPARE(t.form->Cash(), 5000);
    }

    // What a screen reader reads: the cards as they lie and are held, the player box,
    // the lit pay-table row, and names for the controls whose text says too little.
    void accessibleTexts() {
        Table t;
        t.fakes.dialogs.confirmAnswers = {false}; // no double-up
        auto name = [](QWidget* widget) {
            return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
        };
        auto description = [](QWidget* widget) {
            return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
        };
        auto cards = [&] {
            QStringList names;
            for (auto* image : t.form->Image)
                names << name(image);
            return names;
        };
        QCOMPARE(cards(), (QStringList{"Card 1: face down", "Card 2: face down", "Card 3: face down",
                                       "Card 4: face down", "Card 5: face down"}));
        QCOMPARE(name(t.form->GroupBox1), QString("Player: Ann, cash 5000 $, loans 0"));
        QCOMPARE(description(t.form->GroupBox2), QString("No row lit"));
        QCOMPARE(name(t.form->Edit1), QString("Your bet"));
        QCOMPARE(name(t.form->SpeedButton1), QString("Deal"));

        t.fakes.random.Queue("KS QH 7D TC AS");
        t.form->SpeedButton1Click();
        QCOMPARE(name(t.form->GroupBox1), QString("Player: Ann, cash 4750 $, loans 0"));
        t.form->ImageClick(0);
        t.form->ImageClick(1);
        QCOMPARE(cards(),
                 (QStringList{"Card 1: king of spades, held", "Card 2: queen of hearts, held",
                              "Card 3: 7 of diamonds", "Card 4: 10 of clubs", "Card 5: ace of spades"}));
        t.form->ImageClick(1); // released again
        QCOMPARE(name(t.form->Image[1]), QString("Card 2: queen of hearts"));
        t.form->ImageClick(1);

        t.fakes.random.Queue("KD QC 2H");
        t.form->SpeedButton1Click();
        QCOMPARE(cards(),
                 (QStringList{"Card 1: king of spades, held", "Card 2: queen of hearts, held",
                              "Card 3: king of diamonds", "Card 4: queen of clubs", "Card 5: 2 of hearts"}));
        QCOMPARE(description(t.form->GroupBox2), QString("Lit: Two Pair"));
        QCOMPARE(name(t.form->GroupBox1), QString("Player: Ann, cash 5250 $, loans 0"));

        // The next deal clears the lit row and the holds.
        t.fakes.random.Queue("2S 3S 4D 9C JH");
        t.form->SpeedButton1Click();
        QCOMPARE(description(t.form->GroupBox2), QString("No row lit"));
        QCOMPARE(name(t.form->Image[0]), QString("Card 1: 2 of spades"));
        t.form->SpeedButton2Click();
        QCOMPARE(name(t.form->GroupBox1), QString("Player: Ann, cash 6000 $, loans 1"));
    }

    // The window announces play through its model, in the order of the hand.
    void eventsOfPlay() {
        Table t;
        RecordingListener heard;
        t.form->Model().AddListener(&heard);
        t.fakes.dialogs.confirmAnswers = {false}; // no double-up; Yes to the loan and the close
        t.Play("KS KH 7D 9C 2S", "3C 4D 5H", {0, 1});
        t.form->SpeedButton2Click();
        QVERIFY(t.form->close());
        QCOMPARE(heard.events, (QStringList{"dealt KS KH 7D 9C 2S stake 250", "holds H----", "holds HH---",
                                            "drawn KS KH 3C 4D 5H category 1 win 250", "offered 250",
                                            "declined 250", "completed win 250 cash 5000 loans 0",
                                            "loan cash 6000 loans 1", "settled 1 -> 0 cash 4900"}));
        t.form->Model().RemoveListener(&heard);
    }

    void closing() {
        Table t(500, 3);
        // No keeps everything as it was.
        t.fakes.dialogs.confirmAnswers = {false};
        QVERIFY(!t.form->close());
        QCOMPARE(t.fakes.dialogs.Texts(), QStringList{"Do you want to terminate Quintrel?"});
        QVERIFY(t.fakes.sound.played.isEmpty());
        QVERIFY(!QFile::exists(t.form->PlayerFile));
        QCOMPARE(t.fakes.cards.releases, 0);

        // Yes: "adios", one second, settle (bankrupt), save, release the pictures.
        t.fakes.dialogs.boxes.clear();
        QVERIFY(t.form->close());
        QCOMPARE(t.fakes.sound.played, QStringList{"adios"});
        QCOMPARE(t.fakes.pacer.pauses, QList<double>{1.0});
        QCOMPARE(t.fakes.dialogs.Texts("info"), QStringList{"You're in bankrupt.Reset your player"});
        QFile file(t.form->PlayerFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("[Name]\r\nAnn\r\n[Money]\r\n0\r\n[Loans]\r\n3\r\n"));
        QCOMPARE(t.fakes.cards.releases, 1);
        QCOMPARE(t.Shown(4), QString("0 $"));
    }

    void closingWhenTheProfileCannotBeWritten() {
        Table t(4000, 1);
        // A folder in the profile's place makes the write fail.
        t.form->PlayerFile = t.dir.path() + "/blocked.qnt";
        QVERIFY(QDir().mkpath(t.form->PlayerFile));
        // After the error box, No to quitting without saving keeps the table.
        t.fakes.dialogs.confirmAnswers = {true, false};
        QVERIFY(!t.form->close());
        QCOMPARE(t.fakes.dialogs.Texts("error").size(), 1);
        QVERIFY(t.fakes.dialogs.Texts("error").first().endsWith('.'));
        QCOMPARE(t.fakes.dialogs.Texts("confirm").last(),
                 QString("Your profile could not be saved. Quit without saving this session?\n\n"
                         "(The table's 2900 $ and 0 loans would be lost: the profile stays at 4000 $ and "
                         "1 loan, as last saved.)"));
        QCOMPARE(t.form->Loans(), 0);
        QCOMPARE(t.form->Cash(), 2900);
        QCOMPARE(t.fakes.cards.releases, 0);
        // The next request runs the closing again from the start.
        t.form->PlayerFile = t.dir.path() + "/Ann.qnt";
        t.fakes.sound.played.clear();
        QVERIFY(t.form->close());
        QCOMPARE(t.fakes.sound.played, QStringList{"adios"});
        QCOMPARE(t.fakes.cards.releases, 1);
    }

    // The profile is written as the cash and loans stand at every deal (the stake taken),
    // after every completed hand and every loan, the loans unsettled; the closing
    // settles and writes as ever.
    void profileSavedAfterEveryHandAndLoan() {
        Table t;
        // No double-up, Yes to the loan, no double-up.
        t.fakes.dialogs.confirmAnswers = {false, true, false};
        t.Play("5S 5H 9D 9C AS", "", {0, 1, 2, 3, 4}); // two pair pays 500 on 250
        QCOMPARE(FileBytes(t.form->PlayerFile), AnnProfile(5250, 0));
        t.fakes.random.Queue("KS KH 7D 9C 2S");
        t.form->SpeedButton1Click();
        QCOMPARE(t.form->Cash(), 5000);
        QCOMPARE(FileBytes(t.form->PlayerFile), AnnProfile(5000, 0));
        t.form->SpeedButton2Click(); // a loan while the hand is open
        QCOMPARE(FileBytes(t.form->PlayerFile), AnnProfile(6000, 1));
        for (int p = 0; p < 5; ++p)
            t.form->ImageClick(p);
        t.form->SpeedButton1Click(); // the pair of kings pays 250
        QCOMPARE(FileBytes(t.form->PlayerFile), AnnProfile(6250, 1));
        QVERIFY(t.fakes.dialogs.Texts("error").isEmpty());
        QVERIFY(t.form->close());
        QCOMPARE(FileBytes(t.form->PlayerFile), AnnProfile(5150, 0));
    }

    // The profile holds what the table shows at every moment of a deal: the stake is on
    // disk before the first card turns, and a loan or a reset while the cards turn is
    // saved as the table shows it, the stake never taken from it a second time.
    void profileFollowsTheTableWhileTheCardsTurn_data() {
        QTest::addColumn<bool>("reset");
        QTest::addColumn<std::int32_t>("cash");
        QTest::addColumn<std::int32_t>("loans");
        QTest::newRow("loan") << false << 5750 << 1;
        QTest::newRow("reset") << true << 5000 << 0;
    }
    void profileFollowsTheTableWhileTheCardsTurn() {
        QFETCH(bool, reset);
        QFETCH(std::int32_t, cash);
        QFETCH(std::int32_t, loans);
        Table t(5000, reset ? 2 : 0);
        QByteArray beforeAction;
        bool acted = false;
        t.fakes.pacer.onPause = [&](int index) {
            if (index != 1 || acted)
                return;
            acted = true;
            beforeAction = FileBytes(t.form->PlayerFile);
            if (reset)
                t.form->ResetPlayer();
            else
                t.form->SpeedButton2Click();
            QCOMPARE(FileBytes(t.form->PlayerFile), AnnProfile(t.form->Cash(), t.form->Loans()));
        };
        t.Deal("2S 4H 7D 9C KS");
        QVERIFY(acted);
        QCOMPARE(t.form->Cash(), cash);
        QCOMPARE(t.form->Loans(), loans);
        QCOMPARE(t.Shown(4), QString("%1 $").arg(cash));
        QCOMPARE(FileBytes(t.form->PlayerFile), AnnProfile(cash, loans));
        QCOMPARE(beforeAction, AnnProfile(4750, reset ? 2 : 0));
        QVERIFY(t.fakes.dialogs.Texts("error").isEmpty());
    }

    // A profile that cannot be written: during play one box for the whole run and play
    // goes on; at closing the error box, then the question naming what would be lost
    // (nothing while the profile holds what the table shows). No keeps the table; Yes
    // ends the program and leaves the profile as it was.
    void profileInAReadOnlyFolder() {
        ReadOnlyFolder folder("Ann.qnt", AnnProfile(5000, 0));
        if (!folder.Ready())
            SKIP_UNLESS_CI("no read-only folder can be made here");
        Table t(5000, 0, folder.Path() + "Ann.qnt");
        const QString question = "Your profile could not be saved. Quit without saving this session?\n\n";
        t.fakes.dialogs.confirmAnswers = {true, false};
        QVERIFY(!t.form->close());
        QCOMPARE(t.fakes.dialogs.Texts("confirm").last(),
                 question + "(Nothing would be lost: the profile already holds 5000 $ and 0 loans.)");

        t.fakes.dialogs.boxes.clear();
        t.Play("2S 4H 7D 9C KS", "", {0, 1, 2, 3, 4});
        t.Play("2S 4H 7D 9C KS", "", {0, 1, 2, 3, 4});
        QCOMPARE(t.form->Cash(), 4500);
        QCOMPARE(t.Shown(4), QString("4500 $"));
        const QStringList errors = t.fakes.dialogs.Texts("error");
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains("Your profile could not be saved. Play goes on"),
                 qPrintable(errors.first()));
        QVERIFY(t.fakes.dialogs.Texts("confirm").isEmpty());

        t.fakes.dialogs.boxes.clear();
        t.fakes.dialogs.confirmAnswers = {true, false};
        QVERIFY(!t.form->close());
        QCOMPARE(t.fakes.dialogs.Texts("error").size(), 1);
        QCOMPARE(t.fakes.dialogs.Texts("confirm").last(),
                 question +
                     "(The table's 4500 $ and 0 loans would be lost: the profile stays at 5000 $ and 0 "
                     "loans, as last saved.)");
        QCOMPARE(t.fakes.cards.releases, 0);
        t.fakes.dialogs.confirmAnswers = {true, true};
        QVERIFY(t.form->close());
        QCOMPARE(t.fakes.cards.releases, 1);
        QCOMPARE(FileBytes(folder.Path() + "Ann.qnt"), AnnProfile(5000, 0));
        QCOMPARE(folder.Entries(), QStringList{"Ann.qnt"});
    }

    // The player box shows any name and any numbers within its frame: a longer text is
    // cut with an ellipsis and shown whole as the tooltip, and however long the text
    // (a hand-made profile's name of 50 MB), only a bounded part of it is laid out.
    void playerBoxFitsAnyText_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::int32_t>("cash");
        QTest::addColumn<std::int32_t>("loans");
        QTest::addColumn<bool>("nameWhole");
        constexpr std::int32_t kLowest = std::numeric_limits<std::int32_t>::min();
        QTest::newRow("plain") << "Ann" << 5000 << 1 << true;
        QTest::newRow("markup stays text") << "<b>Ann</b>" << 5000 << 0 << true;
        QTest::newRow("255 wide letters") << QString(255, 'W') << 5000 << 0 << false;
        QTest::newRow("50 MB name") << QString(50'000'000, 'W') << 5000 << 0 << false;
        QTest::newRow("lowest numbers") << "Ann" << kLowest << kLowest << true;
        QTest::newRow("highest numbers") << "Ann" << std::numeric_limits<std::int32_t>::max()
                                         << std::numeric_limits<std::int32_t>::max() << true;
    }
    void playerBoxFitsAnyText() {
        QFETCH(QString, name);
        QFETCH(std::int32_t, cash);
        QFETCH(std::int32_t, loans);
        QFETCH(bool, nameWhole);
        Table t(cash, loans);
        t.form->PlayerName = name;
        t.form->ShowPlayer();
        const QString full[] = {name, QString("%1 $").arg(cash),
                                QString("%1 = %2 $").arg(loans).arg(qint64{loans} * 1100)};
        for (int i = 0; i < 3; ++i) {
            const QLabel* label = t.form->Label[2 + 2 * i];
            QVERIFY2(label->geometry().right() < t.form->GroupBox1->width() - 4, qPrintable(label->text()));
            QCOMPARE(label->textFormat(), Qt::PlainText);
            QVERIFY(label->text().size() <= 257);
            if (label->text() == full[i]) {
                QVERIFY(label->toolTip().isEmpty());
                continue;
            }
            QVERIFY(label->text().endsWith(QChar(0x2026)));
            QVERIFY(full[i].startsWith(label->text().chopped(1)));
            const QString tip = full[i].size() > 256 ? full[i].left(256) + QChar(0x2026) : full[i];
            QCOMPARE(label->toolTip(), Qt::convertFromPlainText(tip, Qt::WhiteSpaceNormal));
        }
        QCOMPARE(t.Shown(2) == name, nameWhole);
    }

    void missingCardLibraryEndsTheProgram() {
        QTemporaryDir dir;
        FakeServices fakes;
        fakes.cards.loadable = false;
        TForm1 form(fakes.services(), dir.path() + "/");
        QVERIFY(!form.FormCreate());
        QCOMPARE(fakes.dialogs.Texts("info").last(), QString("Error loading Quintimg.dll."));
        // The settings file created on the way stays; nothing else is written.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Quintrel.ini"});
    }

    // A library that loads but whose pictures do not all decode ends the start after
    // the chooser, with the library's usual box; the table never shows.
    void undecodableCardsEndTheProgram() {
        QTemporaryDir dir;
        FakeServices fakes;
        fakes.cards.decodes = false;
        TForm1 form(fakes.services(), dir.path() + "/");
        QVERIFY(form.FormCreate());
        QVERIFY(!form.StartFailed());
        QVERIFY(!form.FormShow());
        QVERIFY(form.StartFailed());
        QCOMPARE(fakes.dialogs.Texts("info").filter("Quintimg"), QStringList{"Error loading Quintimg.dll."});
        QCOMPARE(fakes.dialogs.Texts("info").last(), QString("Error loading Quintimg.dll."));
        QVERIFY(!form.isVisible());
    }

    void soundSwitchAndFailure() {
        Table t;
        t.form->SoundOn = false;
        t.form->PlaySoundEffect("card");
        QVERIFY(t.fakes.sound.played.isEmpty());
        t.form->SoundOn = true;
        t.fakes.sound.fail = true;
        t.form->PlaySoundEffect("card");
        t.form->PlaySoundEffect("card");
        QCOMPARE(t.fakes.dialogs.Texts(), QStringList{"Couldn't play sound"});
        QVERIFY(!t.form->SoundOn);
    }

    // A change repaints only what it touched, and what it repaints is whole: after a deal
    // and a draw, every card's place, transparent corners included, and the rest of the
    // table show as a fresh drawing of the whole window would, though the places of the
    // cards held stale pixels before.
    void partialRepaintsMatchAFreshDrawing() {
        QTemporaryDir dir;
        FakeServices fakes;
        RoundedCards cards;
        Services services = fakes.services();
        services.cards = &cards;
        TForm1 form(services, dir.path() + "/");
        QVERIFY(form.FormCreate());
        form.PlayerName = "Ann";
        form.PlayerFile = dir.path() + "/Ann.qnt";
        form.Model().LoadPlayer(5000, 0);
        QVERIFY(form.FormShow());
        QApplication::processEvents();
        QImage pixels = WindowPixels(form);
        QVERIFY(!pixels.isNull());
        auto placeOf = [&](QWidget* widget) { return QRect(widget->mapTo(&form, QPoint()), widget->size()); };
        auto stain = [&] {
            QPainter p(form.backingStore()->paintDevice());
            for (auto* image : form.Image)
                p.fillRect(placeOf(image), Qt::magenta);
        };
        auto sameAsFresh = [&] {
            const QImage fresh = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QImage shown = WindowPixels(form).convertToFormat(QImage::Format_RGB32);
            for (auto* image : form.Image)
                QCOMPARE(shown.copy(placeOf(image)), fresh.copy(placeOf(image)));
            QCOMPARE(shown, fresh);
            // The felt shows through a card's corner and around the player's figures.
            const QColor felt(0, 128, 0);
            for (QWidget* widget :
                 {static_cast<QWidget*>(form.Image[2]), static_cast<QWidget*>(form.Label[4])})
                QCOMPARE(shown.pixelColor(placeOf(widget).topLeft()), felt);
        };
        stain();
        fakes.random.Queue("KS QH 7D TC AS");
        form.SpeedButton1Click();
        QApplication::processEvents();
        sameAsFresh();
        form.ImageClick(0);
        stain();
        fakes.random.Queue("2H 3C 4D 5S");
        form.SpeedButton1Click();
        QApplication::processEvents();
        // The card held was not turned: its place is left as it was.
        const QImage shown = WindowPixels(form).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.pixelColor(placeOf(form.Image[0]).center()), QColor(Qt::magenta));
        form.Image[0]->update();
        QApplication::processEvents();
        sameAsFresh();
    }

    void bossAndHelp() {
        Table t;
        t.form->btHelpClick();
        QCOMPARE(t.fakes.shell.opened, QStringList{t.dir.path() + "/quintrel.html"});
        t.form->MusicOn = true;
        t.fakes.music.mode = MusicDevice::Mode::Playing;
        t.form->btBossClick();
        QVERIFY(!t.form->MusicOn);
        QCOMPARE(t.fakes.music.mode, MusicDevice::Mode::Stopped);
        QCOMPARE(t.form->btMusic->text(), QString("&Music"));
        // A notice arriving now starts nothing: the music is off.
        t.fakes.music.calls.clear();
        t.fakes.music.Notify();
        QVERIFY(t.fakes.music.calls.isEmpty());
    }

    void music() {
        Table t;
        QFile tune(t.dir.path() + "/mivel.mid");
        QVERIFY(tune.open(QIODevice::WriteOnly));
        tune.close();
        t.form->MidiFile = tune.fileName();
        t.form->MusicOn = false;

        // Music clicked while stopped: on, start.
        t.form->btMusicClick();
        QVERIFY(t.form->MusicOn);
        QCOMPARE(t.fakes.music.mode, MusicDevice::Mode::Playing);
        QCOMPARE(t.fakes.music.openedFile, tune.fileName());
        QCOMPARE(t.form->btMusic->text(), QString("&No Music"));
        // Each end of the tune starts it again; a notice while playing starts nothing.
        t.fakes.music.calls.clear();
        t.fakes.music.Finish();
        QCOMPARE(t.fakes.music.calls, (QStringList{"open", "play"}));
        t.fakes.music.Notify();
        QCOMPARE(t.fakes.music.calls, (QStringList{"open", "play"}));
        // Clicked while playing: off, stop.
        t.form->btMusicClick();
        QVERIFY(!t.form->MusicOn);
        QCOMPARE(t.fakes.music.mode, MusicDevice::Mode::Stopped);
        QCOMPARE(t.form->btMusic->text(), QString("&Music"));

        // A missing file: the message, the caption, and the switch stays on.
        t.form->MidiFile = t.dir.path() + "/gone.mid";
        t.fakes.dialogs.boxes.clear();
        t.form->btMusicClick();
        QCOMPARE(t.fakes.dialogs.Texts(), QStringList{"MIDI file no found"});
        QCOMPARE(t.form->btMusic->text(), QString("&No Music"));
        QVERIFY(t.form->MusicOn);

        // A device that fails disables the button for the run.
        t.form->MidiFile = tune.fileName();
        t.fakes.music.openFails = true;
        t.fakes.dialogs.boxes.clear();
        t.form->StartMusic();
        QCOMPARE(t.fakes.dialogs.Texts(), QStringList{"Couldn't open MIDI device"});
        QVERIFY(!t.form->btMusic->isEnabled());
        QVERIFY(t.form->MusicOn);
    }
};

QTEST_MAIN(TestTable)
#include "test_table.moc"

// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The About and splash window on top of a real table. The splash timer is shortened so
// nothing waits two real seconds; the links go to a recording shell.
#include "deadline.h"
#include "fakes.h"
#include "skip.h"

#include "ui/aboutpas/tform4.h"
#include "ui/main/tform1.h"
#include "ui/widgets.h"

#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

constexpr int kShortSplash = 20; // ms

struct Rig {
    QTemporaryDir dir;
    FakeServices fakes;
    TForm1 table{fakes.services(), dir.path() + "/"};
    TForm4 about{table};

    Rig() {
        fakes.cards.Load("");
        about.Timer1->setInterval(kShortSplash);
        table.SetWindows(nullptr, nullptr, nullptr, &about);
    }

    // Runs `action` (a table step that may show the window modally). `whileOpen` runs
    // inside the modal showing, if there is one. True when the window had to be
    // closed from outside because nothing of its own closed it in time.
    bool RunModal(const std::function<void()>& action, const std::function<void()>& whileOpen = {}) {
        QTimer opened;
        opened.setSingleShot(true);
        QObject::connect(&opened, &QTimer::timeout, &about, [&] {
            if (about.isVisible() && whileOpen)
                whileOpen();
        });
        opened.start(0);
        bool rescued = false;
        QTimer rescue;
        rescue.setSingleShot(true);
        QObject::connect(&rescue, &QTimer::timeout, &about, [&] {
            rescued = true;
            about.Image1Click();
        });
        rescue.start(5000);
        action();
        return rescued;
    }

    // The About button, then a click on the picture inside that showing. `stayed` tells
    // whether the window was waiting for the click (no self-closing timer running).
    // True when it had to be closed from outside.
    bool AboutButtonThenPictureClick(bool& stayed) {
        return RunModal([&] { table.btAboutClick(); },
                        [&] {
                            stayed = !about.Timer1->isActive();
                            QTest::mouseClick(about.Image1, Qt::LeftButton);
                        });
    }
};

} // namespace

class TestAbout : public QObject {
    Q_OBJECT
  private slots:
    void layout() {
        Rig rig;
        TForm4& f = rig.about;
        QCOMPARE(f.windowTitle(), QString("About Quintrel"));
        QVERIFY(f.windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(f.size(), QSize(450, 270));
        QCOMPARE(f.palette().color(QPalette::Window), QColor(Qt::black));
        QCOMPARE(f.Image1->geometry(), QRect(64, 40, 180, 194));
        QCOMPARE(f.Image1->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(f.Timer1->objectName(), QString("Timer1"));
        QVERIFY(!f.Timer1->isActive());
        QCOMPARE(f.Tag, 1);
        QCOMPARE(TForm4(rig.table).Timer1->interval(), 2000);

        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f, kDeadlineMs));
        QCOMPARE(f.frameGeometry().center(), f.screen()->geometry().center());
    }

    void labels_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("link");
        QTest::newRow("credit") << "Label1" << QPoint(232, 96) << true << false;
        QTest::newRow("e-mail") << "Label2" << QPoint(240, 120) << false << true;
        QTest::newRow("web") << "Label3" << QPoint(224, 144) << false << true;
        QTest::newRow("version") << "Label4" << QPoint(280, 168) << true << false;
    }
    void labels() {
        QFETCH(QString, name);
        QFETCH(QPoint, at);
        QFETCH(bool, bold);
        QFETCH(bool, link);
        Rig rig;
        auto* label = rig.about.findChild<QLabel*>(name);
        QVERIFY(label);
        // Shown (unseen by any test box), each label takes the size of its text.
        rig.about.show();
        QCOMPARE(label->size(), label->sizeHint());
        QCOMPARE(label->pos(), at);
        QVERIFY(!label->text().isEmpty());
        QCOMPARE(label->font().family(), QString("Times New Roman"));
        QCOMPARE(label->font().pixelSize(), 13);
        QCOMPARE(label->font().bold(), bold);
        QCOMPARE(label->font().underline(), link);
        QCOMPARE(label->cursor().shape(), link ? Qt::PointingHandCursor : Qt::ArrowCursor);
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::white));
        QCOMPARE(label->palette().color(QPalette::Window), QColor(Qt::black));
        QVERIFY(label->autoFillBackground());
        // Drawn above the picture where it reaches over it.
        const QPoint inside = at + QPoint(2, label->height() / 2);
        QCOMPARE(rig.about.childAt(inside), label);
    }

    void versionText() {
        Rig rig;
        QCOMPARE(rig.about.Label4->text(), QString("Ver 1.0"));
    }

    void picture() {
        if (!QFile::exists(":/images/about.png"))
            SKIP_UNLESS_CI("the About picture is not in the resources yet");
        Rig rig;
        // The picture is there once the window is shown.
        rig.about.show();
        const QImage image = rig.about.Image1->pixmap().toImage();
        QCOMPARE(image.size(), QSize(180, 194));
        QVERIFY(!image.hasAlphaChannel());
    }

    void ovalShape() {
        Rig rig;
        const QRegion mask = rig.about.mask();
        QVERIFY(!mask.isEmpty());
        for (const QPoint corner : {QPoint(0, 0), QPoint(449, 0), QPoint(0, 269), QPoint(449, 269)})
            QVERIFY2(!mask.contains(corner),
                     qPrintable(QString("corner %1,%2").arg(corner.x()).arg(corner.y())));
        for (const QPoint inside :
             {QPoint(225, 135), QPoint(1, 135), QPoint(448, 135), QPoint(225, 1), QPoint(225, 268)})
            QVERIFY2(mask.contains(inside),
                     qPrintable(QString("point %1,%2").arg(inside.x()).arg(inside.y())));
        // Just inside and just outside the oval on its diagonal towards the top-left corner.
        QVERIFY(mask.contains(QPoint(66, 40)));
        QVERIFY(!mask.contains(QPoint(60, 36)));
    }

    void splashAtStartUpClosesItself() {
        Rig rig;
        rig.table.SplashOn = true;
        bool openWithTimer = false;
        const bool rescued = rig.RunModal([&] { rig.table.FormShow(); },
                                          [&] { openWithTimer = rig.about.Timer1->isActive(); });
        QVERIFY(!rescued);
        QVERIFY(openWithTimer);
        QVERIFY(!rig.about.isVisible());
        QCOMPARE(rig.about.Tag, 0);
        QVERIFY(!rig.about.Timer1->isActive());
        // The table went on with its showing after the splash.
        QVERIFY(rig.fakes.sound.played.contains("trumpet"));

        // The About button later shows a window that stays until the picture is clicked.
        bool stayed = false;
        QVERIFY(!rig.AboutButtonThenPictureClick(stayed));
        QVERIFY(stayed);
        QVERIFY(!rig.about.isVisible());
    }

    void splashSwitchedOnLater() {
        Rig rig;
        rig.table.SplashOn = false;
        // No splash at start-up: the table goes straight on.
        QVERIFY(!rig.RunModal([&] { rig.table.FormShow(); }));
        QVERIFY(rig.fakes.sound.played.contains("trumpet"));
        QCOMPARE(rig.about.Tag, 1);

        // An About showing with the splash off stays until the picture is clicked.
        bool stayed = false;
        QVERIFY(!rig.AboutButtonThenPictureClick(stayed));
        QVERIFY(stayed);
        QCOMPARE(rig.about.Tag, 1);

        // Switched on later: the next showing closes itself, the ones after it do not.
        rig.table.SplashOn = true;
        QVERIFY(!rig.RunModal([&] { rig.table.btAboutClick(); }));
        QVERIFY(!rig.about.isVisible());
        QCOMPARE(rig.about.Tag, 0);

        stayed = false;
        QVERIFY(!rig.AboutButtonThenPictureClick(stayed));
        QVERIFY(stayed);
        QCOMPARE(rig.about.Tag, 0);
    }

    void clickBeforeTheTimerFires() {
        Rig rig;
        rig.table.SplashOn = true;
        rig.about.Timer1->setInterval(4 * kShortSplash);
        rig.about.show();
        QVERIFY(rig.about.Timer1->isActive());
        QTest::mouseClick(rig.about.Image1, Qt::LeftButton);
        QVERIFY(!rig.about.isVisible());
        QCOMPARE(rig.about.Tag, 1);
        // The timer still fires once, unseen.
        QTRY_COMPARE_WITH_TIMEOUT(rig.about.Tag, 0, kDeadlineMs);
        QVERIFY(!rig.about.Timer1->isActive());
        QVERIFY(!rig.about.isVisible());
    }

    void timerFiresOnce() {
        Rig rig;
        rig.table.SplashOn = true;
        rig.about.show();
        rig.about.Timer1Timer();
        QVERIFY(!rig.about.isVisible());
        QCOMPARE(rig.about.Tag, 0);
        QVERIFY(!rig.about.Timer1->isActive());
        rig.about.show();
        QVERIFY(!rig.about.Timer1->isActive());
        QVERIFY(rig.about.isVisible());
    }

    void escapeDoesNotClose() {
        Rig rig;
        rig.table.SplashOn = false;
        rig.about.show();
        QTest::keyClick(&rig.about, Qt::Key_Escape);
        QVERIFY(rig.about.isVisible());
        QTest::keyClick(&rig.about, Qt::Key_Return);
        QVERIFY(rig.about.isVisible());
        QTest::mouseClick(rig.about.Image1, Qt::LeftButton);
        QVERIFY(!rig.about.isVisible());
    }

    void links_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("desktopFails");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<QStringList>("boxes");
        const QStringList none;
        QTest::newRow("e-mail") << "Label2" << false << QStringList{"mailto:quintrel@example.org"} << none;
        QTest::newRow("web") << "Label3" << false << QStringList{"https://www.example.org/quintrel"} << none;
        QTest::newRow("credit") << "Label1" << false << none << none;
        QTest::newRow("version") << "Label4" << false << none << none;
        // Where the desktop has no handler the address shown comes up in a box to copy.
        QTest::newRow("e-mail, no handler") << "Label2" << true << QStringList{"mailto:quintrel@example.org"}
                                            << QStringList{"quintrel@example.org"};
        QTest::newRow("web, no handler")
            << "Label3" << true << QStringList{"https://www.example.org/quintrel"}
            << QStringList{"www.example.org/quintrel"};
    }
    void links() {
        QFETCH(QString, name);
        QFETCH(bool, desktopFails);
        QFETCH(QStringList, opened);
        QFETCH(QStringList, boxes);
        Rig rig;
        rig.table.SplashOn = false;
        rig.fakes.shell.fail = desktopFails;
        rig.about.show();
        auto* label = rig.about.findChild<QLabel*>(name);
        QVERIFY(label);
        QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(rig.fakes.shell.opened, opened);
        // The target is the address shown.
        if (!opened.isEmpty())
            QVERIFY(opened.first().endsWith(label->text()));
        QCOMPARE(rig.fakes.dialogs.Texts("info"), boxes);
        QVERIFY(rig.about.isVisible());
    }
};

QTEST_MAIN(TestAbout)
#include "test_about.moc"

// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Handing pages and links to the desktop, and what the game does where the desktop has
// no handler: the help page in a window of its own, an address in a box to copy.
#include "deadline.h"
#include "fakes.h"

#include "ui/helpwindow.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <optional>

namespace {

const QString kHelpPage = QStringLiteral(QUINTREL_GAME_DIR "quintrel.html");

// Runs with PATH set to `path` only and no BROWSER, so that no launcher of the machine
// running the tests is found.
class ScopedPath {
  public:
    explicit ScopedPath(const QString& path)
        : m_path(qgetenv("PATH")), m_browser(qgetenv("BROWSER")),
          m_hadBrowser(qEnvironmentVariableIsSet("BROWSER")) {
        qputenv("PATH", path.toLocal8Bit());
        qunsetenv("BROWSER");
    }
    ~ScopedPath() {
        qputenv("PATH", m_path);
        if (m_hadBrowser)
            qputenv("BROWSER", m_browser);
    }

  private:
    QByteArray m_path;
    QByteArray m_browser;
    bool m_hadBrowser;
};

} // namespace

class TestShell : public QObject {
    Q_OBJECT
  private slots:
    // The real shell runs the desktop's launcher and reads its verdict from the exit.
    void desktopLauncher_data() {
        QTest::addColumn<QString>("launcher"); // the body of xdg-open; empty: none installed
        QTest::addColumn<bool>("opened");
        QTest::newRow("handler found") << "exit 0" << true;
        QTest::newRow("no handler") << "exit 3" << false;
        QTest::newRow("handler failed") << "exit 4" << false;
        QTest::newRow("launcher crashed") << "kill -SEGV $$" << false;
        QTest::newRow("no launcher") << "" << false;
    }
    void desktopLauncher() {
        QFETCH(QString, launcher);
        QFETCH(bool, opened);
        QTemporaryDir bin;
        const QString seen = bin.filePath("seen");
        if (!launcher.isEmpty()) {
            PutFile(bin.filePath("xdg-open"),
                    QString("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\n%2\n").arg(seen, launcher).toUtf8());
            QFile(bin.filePath("xdg-open")).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        }
        const ScopedPath path(bin.path());
        const auto shell = MakeDesktopShell();
        std::optional<bool> answer;
        shell->Open("mailto:quintrel@example.org", [&](bool ok) { answer = ok; });
        QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), kDeadlineMs);
        QCOMPARE(*answer, opened);
        if (!launcher.isEmpty())
            QCOMPARE(FileBytes(seen), QByteArray("mailto:quintrel@example.org"));
    }

    // Help: the desktop's viewer when it has one, else a window of the game's own
    // showing the page; a page that cannot be read shows nothing.
    void helpPage_data() {
        QTest::addColumn<bool>("desktopFails");
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("ownWindow");
        QTest::newRow("desktop shows it") << false << kHelpPage << false;
        QTest::newRow("no handler") << true << kHelpPage << true;
        QTest::newRow("no handler, page missing") << true << QString("/nonexistent/quintrel.html") << false;
    }
    void helpPage() {
        QFETCH(bool, desktopFails);
        QFETCH(QString, page);
        QFETCH(bool, ownWindow);
        QWidget table;
        table.show();
        FakeShell shell;
        shell.fail = desktopFails;
        OpenHelpPage(shell, page, &table);
        QCOMPARE(shell.opened, QStringList{page});
        auto* window = table.findChild<HelpWindow*>();
        QCOMPARE(window && window->isVisible(), ownWindow);
        if (!ownWindow)
            return;
        // The page as written: its title and its text.
        QCOMPARE(window->windowTitle(), QString("Quintrel help"));
        QVERIFY(window->Browser->toPlainText().contains("Jacks or Better"));
        QVERIFY(window->Browser->toPlainText().contains("Double-up"));
        // Help again while it is open: the same window, not a second one.
        OpenHelpPage(shell, page, &table);
        QCOMPARE(table.findChildren<HelpWindow*>().size(), 1);
        QVERIFY(window->isVisible());
        QTest::mouseClick(window->CloseButton, Qt::LeftButton);
        QVERIFY(!window->isVisible());
    }

    // A link: the address in an information box where the desktop cannot open it.
    void link_data() {
        QTest::addColumn<bool>("desktopFails");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("desktop opens it") << false << QStringList{};
        QTest::newRow("no handler") << true << QStringList{"www.example.org/quintrel"};
    }
    void link() {
        QFETCH(bool, desktopFails);
        QFETCH(QStringList, boxes);
        FakeShell shell;
        FakeDialogs dialogs;
        shell.fail = desktopFails;
        OpenLink(shell, dialogs, "https://www.example.org/quintrel", "www.example.org/quintrel");
        QCOMPARE(shell.opened, QStringList{"https://www.example.org/quintrel"});
        QCOMPARE(dialogs.Texts("info"), boxes);
    }

    // The real information box lets the player select its text, to copy an address.
    void informationTextSelectable() {
        const auto dialogs = MakeQtDialogs();
        Qt::TextInteractionFlags flags;
        QString text;
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                flags = box->textInteractionFlags();
                text = box->text();
                box->accept();
            }
        });
        // Closes the box should the first look have come too early.
        QTimer rescue;
        QObject::connect(&rescue, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        rescue.start(5000);
        dialogs->Information("quintrel@example.org");
        QCOMPARE(text, QString("quintrel@example.org"));
        QVERIFY(flags.testFlag(Qt::TextSelectableByMouse));
    }
};

QTEST_MAIN(TestShell)
#include "test_shell.moc"

// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The player chooser over a real table on the offscreen platform, with scripted boxes.
#include "fakes.h"
#include "readonlyfolder.h"

#include "store/playerlock.h"
#include "store/textfile.h"
#include "ui/main/tform1.h"
#include "ui/player/tplayers.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

const QByteArray kFreshAnn = "[Name]\r\nAnn\r\n[Money]\r\n5000\r\n[Loans]\r\n0\r\n";

// The program's folder is "game" inside a scratch folder, so that a file put beside
// it by mistake shows up too.
struct Chooser {
    QTemporaryDir root;
    QString dir = root.path() + "/game/";
    FakeServices fakes;
    std::unique_ptr<TForm1> table;
    std::unique_ptr<TPlayers> players;

    Chooser() {
        QDir(root.path()).mkdir("game");
        table = std::make_unique<TForm1>(fakes.services(), dir);
        players = std::make_unique<TPlayers>(*table);
    }
    void Put(const QString& name, const QByteArray& bytes) const { PutFile(dir + name, bytes); }
    QByteArray Bytes(const QString& name) const { return FileBytes(dir + name); }
    // Every entry under the scratch folder, hidden ones included, relative to it.
    QStringList Everything() const {
        QStringList found;
        QDirIterator it(root.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found << QDir(root.path()).relativeFilePath(it.next());
        found.sort();
        return found;
    }
    QStringList Listed() const {
        QStringList names;
        for (int row = 0; row < players->FileListBox1->count(); ++row)
            names << players->FileListBox1->item(row)->text();
        return names;
    }
    QListWidgetItem* Entry(const QString& name) const {
        const auto items = players->FileListBox1->findItems(name, Qt::MatchExactly);
        return items.isEmpty() ? nullptr : items.first();
    }
    // Clicks the entry as the player would.
    void Click(const QString& name) const {
        QListWidgetItem* item = Entry(name);
        if (!item)
            qFatal("no entry %s", qPrintable(name));
        QTest::mouseClick(players->FileListBox1->viewport(), Qt::LeftButton, {},
                          players->FileListBox1->visualItemRect(item).center());
    }
    // A double-click as the window system delivers it: press, release, press, double-click.
    void DoubleClick(QPoint onList) const {
        const QPoint at = players->FileListBox1->viewport()->mapTo(players.get(), onList);
        QTest::mouseDClick(players->windowHandle(), Qt::LeftButton, {}, at);
    }
    bool OkEnabled() const { return players->Button1->isEnabled(); }
    bool DeleteEnabled() const { return players->Button3->isEnabled(); }
    // Shows the chooser modally; `act` runs inside, and the chooser is closed afterwards
    // should it still be open, so a failing step cannot hang the test.
    int Exec(const std::function<void()>& act) {
        QTimer::singleShot(0, players.get(), [this, act] {
            act();
            if (players->isVisible())
                players->done(-1);
        });
        return players->exec();
    }
};

// The system's word that opens an error box (the file and the remedy follow).
QStringList Words(const QStringList& boxes) {
    QStringList words;
    for (const QString& box : boxes)
        words << box.section('\n', 0, 0);
    return words;
}

QByteArray Profile(const QString& name, const QByteArray& cash, const QByteArray& loans) {
    return "[Name]\r\n" + name.toUtf8() + "\r\n[Money]\r\n" + cash + "\r\n[Loans]\r\n" + loans + "\r\n";
}

} // namespace

Q_DECLARE_METATYPE(std::optional<QString>)

class TestPlayers : public QObject {
    Q_OBJECT
  private slots:

    void window() {
        Chooser c;
        c.players->show();
        QCOMPARE(c.players->windowTitle(), QString("Players"));
        QCOMPARE(c.players->size(), QSize(249, 282));
        const Qt::WindowFlags flags = c.players->windowFlags();
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(c.players->palette().color(QPalette::Window), QColor(Qt::black));
        QCOMPARE(c.players->FileListBox1->geometry(), QRect(8, 8, 233, 233));
        QCOMPARE(c.players->Button1->geometry(), QRect(8, 248, 75, 25));
        QCOMPARE(c.players->Button2->geometry(), QRect(88, 248, 75, 25));
        QCOMPARE(c.players->Button3->geometry(), QRect(168, 248, 75, 25));
        QCOMPARE(c.players->Button1->text(), QString("&OK"));
        QCOMPARE(c.players->Button2->text(), QString("&New"));
        QCOMPARE(c.players->Button3->text(), QString("&Delete"));
        const QRect frame = c.players->frameGeometry();
        QCOMPARE(frame.center(), c.players->screen()->geometry().center());
    }

    // OK and Delete are enabled exactly while an entry is selected, also when a click on
    // the empty part of the list or a Ctrl+click on the entry clears the selection.
    void buttonsFollowTheSelection() {
        Chooser c;
        c.Put("Ann.qnt", kFreshAnn);
        c.players->show();
        c.Click("Ann.qnt");
        QVERIFY(c.OkEnabled());
        QVERIFY(c.DeleteEnabled());
        const QRect row = c.players->FileListBox1->visualItemRect(c.Entry("Ann.qnt"));
        QTest::mouseClick(c.players->FileListBox1->viewport(), Qt::LeftButton, {},
                          QPoint(row.center().x(), row.bottom() + 60));
        QVERIFY(c.players->FileListBox1->selectedItems().isEmpty());
        QVERIFY(!c.OkEnabled());
        QVERIFY(!c.DeleteEnabled());
        c.Click("Ann.qnt");
        QVERIFY(c.OkEnabled());
        QTest::mouseClick(c.players->FileListBox1->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          row.center());
        QVERIFY(c.players->FileListBox1->selectedItems().isEmpty());
        QVERIFY(!c.OkEnabled());
        QVERIFY(!c.DeleteEnabled());
    }

    // The table appears only once a player is chosen and its displays are filled.
    void tableAppearsAfterTheChooser() {
        Chooser c;
        c.Put("Ann.qnt", kFreshAnn);
        c.fakes.cards.Load("");
        c.table->SetWindows(c.players.get(), nullptr, nullptr, nullptr);
        bool shownDuringChoice = true;
        QTimer::singleShot(0, c.players.get(), [&] {
            shownDuringChoice = c.table->isVisible();
            c.Click("Ann.qnt");
            c.players->Button1->click();
            if (c.players->isVisible())
                c.players->done(-1);
        });
        QVERIFY(c.table->FormShow());
        QVERIFY(!shownDuringChoice);
        QVERIFY(c.table->isVisible());
        QCOMPARE(c.table->Label[2]->text(), QString("Ann"));
        QCOMPARE(c.table->Label[4]->text(), QString("5000 $"));
    }

    void emptyFolderOffersOnlyNew() {
        Chooser c;
        c.players->show();
        QCOMPARE(c.Listed(), QStringList());
        QVERIFY(!c.OkEnabled());
        QVERIFY(!c.DeleteEnabled());
        QVERIFY(c.players->Button2->isEnabled());
        // A double-click with nothing selected does nothing.
        c.DoubleClick(QPoint(50, 50));
        QVERIFY(c.players->isVisible());
        QCOMPARE(c.table->PlayerFile, QString());
        QCOMPARE(c.fakes.dialogs.boxes.size(), 0);
    }

    void listing() {
        Chooser c;
        for (const char* name : {"b.qnt", "a2.qnt", "B1.qnt", "c.txt", "d.qnt.bak", "qnt", ".hidden.qnt",
                                 "e.QNT", "b.lck", ".quintrel-a1B2c3"})
            c.Put(name, kFreshAnn);
        QDir(c.dir).mkdir("x.qnt");
        c.players->show();
        // Alphabetical whatever the case; files of this extension only, hidden ones left out.
        QCOMPARE(c.Listed(), (QStringList{"a2.qnt", "b.qnt", "B1.qnt"}));
        QListWidgetItem* item = c.Entry("b.qnt");
        QVERIFY(item->icon().isNull());
        QCOMPARE(c.players->FileListBox1->visualItemRect(item).height(), 16);
    }

    // New, then select and confirm: the new profile is read into the table.
    void newThenChoose_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "Ann";
        QTest::newRow("blanks kept at both ends") << "  Ann Lee ";
        QTest::newRow("accented") << QString::fromUtf8("Zo\u00eb");
        QTest::newRow("longest file name") << QString(251, 'x');
        QTest::newRow("longest file name in two-byte letters") << QString(125, QChar(0xE9)) + "x";
    }
    void newThenChoose() {
        QFETCH(QString, name);
        Chooser c;
        c.Put("Bob.qnt", Profile("Bob", "7", "1"));
        c.fakes.dialogs.inputs = {name};
        const int result = c.Exec([&] {
            c.Click("Bob.qnt");
            QVERIFY(c.OkEnabled());
            c.players->Button2->click();
            QCOMPARE(c.Bytes(name + ".qnt"), Profile(name, "5000", "0"));
            // The new player is not chosen yet.
            QVERIFY(!c.OkEnabled());
            QVERIFY(!c.DeleteEnabled());
            QVERIFY(c.players->isVisible());
            c.Click(name + ".qnt");
            c.players->Button1->click();
        });
        QCOMPARE(c.fakes.dialogs.Texts(), QStringList{"Your name is...|Your names is:|255"});
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(c.table->PlayerFile, c.dir + name + ".qnt");
        QCOMPARE(c.table->PlayerName, name);
        QCOMPARE(c.table->Cash(), 5000);
        QCOMPARE(c.table->Loans(), 0);

        // The closing saves the player over its profile, whatever the name's length.
        c.table->Model().LoadPlayer(4750, c.table->Loans());
        c.table->WritePlayer(false, name);
        QCOMPARE(c.Bytes(name + ".qnt"), Profile(name, "4750", "0"));
        QStringList expected{"game", "game/Bob.qnt", "game/" + name + ".lck", "game/" + name + ".qnt"};
        expected.sort();
        QCOMPARE(c.Everything(), expected);
    }

    // New refuses a name whenever any entry of its file name exists, and writes nothing
    // anywhere: a link is not followed out of the folder.
    void newRefusesAnyEntry_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << "folder";
        QTest::newRow("dangling link") << "dangling link";
        QTest::newRow("link to a file") << "link";
    }
    void newRefusesAnyEntry() {
        QFETCH(QString, kind);
        Chooser c;
        QDir(c.root.path()).mkdir("elsewhere");
        const QString outside = c.root.path() + "/elsewhere/Ann.qnt";
        if (kind == "folder")
            QVERIFY(QDir(c.dir).mkdir("Ann.qnt"));
        else
            QVERIFY(QFile::link(outside, c.dir + "Ann.qnt"));
        if (kind == "link")
            PutFile(outside, "theirs");
        const QStringList before = c.Everything();
        c.players->show();
        c.fakes.dialogs.inputs = {QString("Ann")};
        c.players->Button2->click();
        QCOMPARE(c.fakes.dialogs.Texts(),
                 (QStringList{"Your name is...|Your names is:|255", "Sorry,that player already exists"}));
        QCOMPARE(c.Everything(), before);
    }

    // A player that another copy of the game is playing can be neither chosen nor
    // deleted; the chosen player stays locked after the chooser has closed.
    void playerInUse() {
        Chooser c;
        c.Put("Ann.qnt", Profile("Ann", "4750", "1"));
        c.Put("Bob.qnt", Profile("Bob", "900", "0"));
        c.table->PlayerName = "Old";
        PlayerLock otherCopy;
        QVERIFY(otherCopy.Acquire(c.dir + "Ann.qnt"));
        const QString inUse = "That player is already playing in another copy of Quintrel.";
        QStringList afterOk, afterDelete;
        QString fileAfterOk, nameAfterOk;
        bool openAfterRefusals = false;
        const int result = c.Exec([&] {
            c.Click("Ann.qnt");
            c.players->Button1->click();
            afterOk = c.fakes.dialogs.Texts();
            fileAfterOk = c.table->PlayerFile;
            nameAfterOk = c.table->PlayerName;
            c.players->Button3->click();
            afterDelete = c.fakes.dialogs.Texts();
            openAfterRefusals = c.players->isVisible();
            c.Click("Bob.qnt");
            c.players->Button1->click();
        });
        QCOMPARE(afterOk, QStringList{inUse});
        QCOMPARE(fileAfterOk, QString());
        QCOMPARE(nameAfterOk, QString("Old"));
        QCOMPARE(afterDelete,
                 (QStringList{inUse, "Do you want to delete player " + c.dir + "Ann.qnt ?", inUse}));
        QVERIFY(openAfterRefusals);
        QCOMPARE(c.Bytes("Ann.qnt"), Profile("Ann", "4750", "1"));
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(c.table->PlayerName, QString("Bob"));
        PlayerLock later;
        QVERIFY(!later.Acquire(c.dir + "Bob.qnt"));
        otherCopy.Release();
        QVERIFY(later.Acquire(c.dir + "Ann.qnt"));
    }

    // With a program folder the game cannot write to, the settings and the players live
    // in the user's data folder; the default tune is still the program folder's.
    void readOnlyProgramFolder() {
        ReadOnlyFolder program("Quintimg.dll", "cards");
        if (!program.Ready())
            SKIP_UNLESS_CI("no read-only folder can be made here");
        QTemporaryDir home;
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath("share")));
        const QString data = home.filePath("share/quintrel/");
        FakeServices fakes;
        TForm1 table(fakes.services(), program.Path());
        TPlayers players(table);
        qunsetenv("XDG_DATA_HOME");
        QCOMPARE(table.DataDir, data);

        QVERIFY(table.FormCreate());
        QCOMPARE(fakes.dialogs.Texts("error"), QStringList());
        QCOMPARE(table.MidiFile, program.Path() + "mivel.mid");
        QCOMPARE(FileBytes(data + "Quintrel.ini"), "[Music]\r\nTrue\r\n" + program.Path().toUtf8() +
                                                       "mivel.mid\r\n[Sound]\r\nTrue\r\n[Splash]\r\nTrue\r\n"
                                                       "[AltCards]\r\nTrue\r\n");

        fakes.dialogs.inputs = {QString("Ann"), QString("Bo")};
        fakes.dialogs.confirmAnswers = {true};
        QTimer::singleShot(0, &players, [&] {
            players.Button2->click();
            players.Button2->click();
            const auto click = [&](const QString& name) {
                QListWidgetItem* item = players.FileListBox1->findItems(name, Qt::MatchExactly).value(0);
                QVERIFY(item);
                item->setSelected(true);
            };
            click("Bo.qnt");
            players.Button3->click();
            click("Ann.qnt");
            players.Button1->click();
            if (players.isVisible())
                players.done(-1);
        });
        QCOMPARE(players.exec(), int(QDialog::Accepted));
        QCOMPARE(fakes.dialogs.Texts("confirm"),
                 QStringList{"Do you want to delete player " + data + "Bo.qnt ?"});
        QCOMPARE(table.PlayerFile, data + "Ann.qnt");
        table.Model().LoadPlayer(4750, table.Loans());
        table.WritePlayer(false, table.PlayerName);
        QCOMPARE(FileBytes(data + "Ann.qnt"), Profile("Ann", "4750", "0"));
        QCOMPARE(QDir(data).entryList(QDir::Files), (QStringList{"Ann.lck", "Ann.qnt", "Quintrel.ini"}));
        QCOMPARE(program.Entries(), QStringList{"Quintimg.dll"});
    }

    void doubleClickChooses() {
        Chooser c;
        c.Put("Ann.qnt", Profile("Ann", "4750", "2"));
        const int result = c.Exec(
            [&] { c.DoubleClick(c.players->FileListBox1->visualItemRect(c.Entry("Ann.qnt")).center()); });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(c.table->PlayerName, QString("Ann"));
        QCOMPARE(c.table->Cash(), 4750);
        QCOMPARE(c.table->Loans(), 2);
    }

    void duplicateNameLeavesFirstFile() {
        Chooser c;
        const QByteArray first = "[x]\r\nAnn\r\n[y]\r\n  4750 dollars\r\n[z]\r\n1";
        c.Put("Ann.qnt", first);
        c.players->show();
        c.Click("Ann.qnt");
        c.fakes.dialogs.inputs = {QString("Ann")};
        c.players->Button2->click();
        QCOMPARE(c.fakes.dialogs.Texts("info"), QStringList{"Sorry,that player already exists"});
        QCOMPARE(c.Bytes("Ann.qnt"), first);
        QCOMPARE(c.Listed(), QStringList{"Ann.qnt"});
        // The choice stands as it was.
        QVERIFY(c.OkEnabled());
        QVERIFY(c.DeleteEnabled());
    }

    // Names that would leave the program's folder, or that no file can carry, are
    // refused with the error box; nothing is created anywhere.
    void unsafeNamesRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("error");
        const QString invalid = "Invalid argument.";
        QTest::newRow("slash") << "a/b" << invalid;
        QTest::newRow("into the parent") << "../escaped" << invalid;
        QTest::newRow("dot dot") << ".." << invalid;
        QTest::newRow("leading dot, a hidden file") << ".ann" << invalid;
        QTest::newRow("dot") << "." << invalid;
        QTest::newRow("backslash") << "x\\y" << invalid;
        QTest::newRow("tab") << "Ann\tLee" << invalid;
        QTest::newRow("line feed") << "Ann\n" << invalid;
        QTest::newRow("nul") << QString("Ann") + QChar(0) << invalid;
        QTest::newRow("lone surrogate") << QString("Ann") + QChar(0xD800) << invalid;
        QTest::newRow("300 characters") << QString(300, 'x') << "File name too long.";
        QTest::newRow("256 bytes with the extension") << QString(252, 'x') << "File name too long.";
        QTest::newRow("126 two-byte letters") << QString(126, QChar(0xE9)) << "File name too long.";
    }
    void unsafeNamesRefused() {
        QFETCH(QString, name);
        QFETCH(QString, error);
        Chooser c;
        c.Put("Bob.qnt", kFreshAnn);
        const QStringList before = c.Everything();
        c.players->show();
        c.fakes.dialogs.inputs = {name};
        c.players->Button2->click();
        QCOMPARE(Words(c.fakes.dialogs.Texts("error")), QStringList{error});
        QVERIFY(c.fakes.dialogs.Texts("error").value(0).endsWith("short enough for a file name."));
        QCOMPARE(c.fakes.dialogs.Texts("info"), QStringList());
        QCOMPARE(c.Everything(), before);
        QCOMPARE(c.table->PlayerFile, QString());
        QCOMPARE(c.Listed(), QStringList{"Bob.qnt"});
        QVERIFY(c.players->isVisible());
    }

    void newWithoutName_data() {
        QTest::addColumn<std::optional<QString>>("typed");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("empty") << std::optional<QString>(QString()) << QStringList{"Baaaaddd name . :-("};
        QTest::newRow("cancelled") << std::optional<QString>() << QStringList();
    }
    void newWithoutName() {
        QFETCH(std::optional<QString>, typed);
        QFETCH(QStringList, messages);
        Chooser c;
        c.Put("Bob.qnt", kFreshAnn);
        c.players->show();
        c.Click("Bob.qnt");
        c.fakes.dialogs.inputs = {typed};
        c.players->Button2->click();
        QCOMPARE(c.fakes.dialogs.Texts("info"), messages);
        QCOMPARE(c.Everything(), (QStringList{"game", "game/Bob.qnt"}));
        QVERIFY(c.OkEnabled());
        QVERIFY(c.DeleteEnabled());
    }

    // The profile goes with the lock file an earlier game left beside it, and with its
    // statistics, hand history, set-aside statistics and practice progress; another
    // player's stay.
    void deleteProfile_data() {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<bool>("stillChosen");
        QTest::newRow("confirmed") << true << QStringList{"Bob.qnh", "Bob.qnt"} << false;
        QTest::newRow("declined") << false
                                  << QStringList{"Ann.20261216-052000.qpb",
                                                 "Ann.lck",
                                                 "Ann.qnb",
                                                 "Ann.qnh",
                                                 "Ann.qnp",
                                                 "Ann.qns",
                                                 "Ann.qnt",
                                                 "Bob.qnh",
                                                 "Bob.qnt"}
                                  << true;
    }
    void deleteProfile() {
        QFETCH(bool, answer);
        QFETCH(QStringList, left);
        QFETCH(bool, stillChosen);
        Chooser c;
        c.Put("Ann.qnt", kFreshAnn);
        c.Put("Ann.lck", "");
        for (const char* file :
             {"Ann.qns", "Ann.qnh", "Ann.qnb", "Ann.qnp", "Ann.20261216-052000.qpb", "Bob.qnh"})
            c.Put(file, "x");
        c.Put("Bob.qnt", kFreshAnn);
        c.players->show();
        c.Click("Ann.qnt");
        c.fakes.dialogs.confirmAnswers = {answer};
        c.players->Button3->click();
        QCOMPARE(c.fakes.dialogs.Texts("confirm"),
                 QStringList{"Do you want to delete player " + c.dir + "Ann.qnt ?"});
        QCOMPARE(c.Listed(), left.filter(".qnt"));
        QCOMPARE(QDir(c.dir).entryList(QDir::Files), left);
        QCOMPARE(c.OkEnabled(), stillChosen);
        QCOMPARE(c.DeleteEnabled(), stillChosen);
        QVERIFY(c.players->isVisible());
    }

    // A profile that cannot be read shows the error and the chooser stays open for another choice.
    void unreadableProfile_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("removeFirst");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("nameRead");
        QTest::newRow("bad number") << Profile("Cy", "lots", "0") << false << "Invalid numeric format."
                                    << "Cy";
        QTest::newRow("file gone") << Profile("Cy", "1", "0") << true << "No such file or directory."
                                   << "Old";
    }
    void unreadableProfile() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, removeFirst);
        QFETCH(QString, error);
        QFETCH(QString, nameRead);
        Chooser c;
        c.table->PlayerName = "Old";
        c.table->Model().LoadPlayer(123, c.table->Loans());
        c.Put("Cy.qnt", bytes);
        c.Put("Dee.qnt", Profile("Dee", "900", "1"));
        QStringList errors;
        QString nameAfterError;
        bool openAfterError = false;
        const int result = c.Exec([&] {
            c.Click("Cy.qnt");
            if (removeFirst)
                QFile::remove(c.dir + "Cy.qnt");
            c.players->Button1->click();
            errors = c.fakes.dialogs.Texts("error");
            openAfterError = c.players->isVisible();
            nameAfterError = c.table->PlayerName;
            c.Click("Dee.qnt");
            c.players->Button1->click();
        });
        QCOMPARE(Words(errors), QStringList{error});
        QCOMPARE(errors.value(0).section("\n", 2, 2), c.dir + "Cy.qnt");
        QVERIFY(openAfterError);
        // The reading stops at the failing line; what was read before it stays.
        QCOMPARE(nameAfterError, nameRead);
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(c.table->PlayerName, QString("Dee"));
        QCOMPARE(c.table->Cash(), 900);
    }

    // The chooser can always be left without a profile (which ends the program): by
    // Escape, by Alt+F4 where no window manager takes it, and by the system's close.
    void leftWithoutChoice_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Escape") << "Escape";
        QTest::newRow("Alt+F4") << "Alt+F4";
        QTest::newRow("the system's close") << "close";
    }
    void leftWithoutChoice() {
        QFETCH(QString, how);
        Chooser c;
        c.Put("Ann.qnt", kFreshAnn);
        bool openAfterReturn = false;
        const int result = c.Exec([&] {
            c.Click("Ann.qnt");
            // Enter presses only a focused button; the list has the focus.
            QTest::keyClick(c.players->FileListBox1, Qt::Key_Return);
            openAfterReturn = c.players->isVisible();
            if (how == "Escape")
                QTest::keyClick(c.players->FileListBox1, Qt::Key_Escape);
            else if (how == "Alt+F4")
                QTest::keyClick(c.players->FileListBox1, Qt::Key_F4, Qt::AltModifier);
            else
                c.players->close();
        });
        QVERIFY(openAfterReturn);
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(c.table->PlayerFile, QString());
    }

    // A data folder where nothing can be made ends the start with a box that names the
    // folder and what to do, before any window that could trap the player.
    void dataFolderThatTraps_data() {
        QTest::addColumn<bool>("fileInPlace");
        QTest::newRow("XDG_DATA_HOME names a file") << true;
        QTest::newRow("a read-only folder, as without a home folder") << false;
    }
    void dataFolderThatTraps() {
        QFETCH(bool, fileInPlace);
        ReadOnlyFolder program("Quintimg.dll", "cards");
        if (!program.Ready())
            QSKIP("no read-only folder can be made here");
        QTemporaryDir scratch;
        PutFile(scratch.filePath("plain"), "x");
        const QString dataHome = fileInPlace ? scratch.filePath("plain") : program.Path() + "share";
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
        FakeServices fakes;
        TForm1 table(fakes.services(), program.Path());
        qunsetenv("XDG_DATA_HOME");
        QCOMPARE(table.DataDir, dataHome + "/quintrel/");
        QVERIFY(!table.FormCreate());
        const QStringList errors = fakes.dialogs.Texts("error");
        QCOMPARE(errors.size(), 1);
        // The folder could not be made in the read-only one, so it is missing.
        QCOMPARE(errors[0].section('\n', 0, 0),
                 fileInPlace ? QString("Not a directory.") : QString("No such file or directory."));
        QCOMPARE(errors[0].section('\n', 2, 2), table.DataDir);
        QVERIFY(errors[0].contains("set XDG_DATA_HOME to a folder you can write"));
        QCOMPARE(fakes.dialogs.Texts().size(), 1);
        QCOMPARE(program.Entries(), QStringList{"Quintimg.dll"});
    }

    // A lock file the player cannot open: the box names it and what to do, and the
    // chooser stays open for another player or to be left.
    void lockFileThatCannotBeOpened() {
        Chooser c;
        c.Put("Ann.qnt", kFreshAnn);
        c.Put("Bob.qnt", Profile("Bob", "900", "0"));
        // Root opens any file: a folder in the lock file's place refuses everyone.
        QVERIFY(QDir(c.dir).mkdir("Ann.lck"));
        QStringList errors;
        const int result = c.Exec([&] {
            c.Click("Ann.qnt");
            c.players->Button1->click();
            errors = c.fakes.dialogs.Texts("error");
            c.Click("Bob.qnt");
            c.players->Button1->click();
        });
        QCOMPARE(Words(errors), QStringList{"Is a directory."});
        QCOMPARE(errors[0].section('\n', 2, 2), c.dir + "Ann.lck");
        QVERIFY(errors[0].contains("or choose another player."));
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(c.table->PlayerName, QString("Bob"));
    }

    // A read-only data folder: a player never chosen before (no lock file) is played
    // without one, and the player is told once, the lock file's path named; Delete fails
    // there without a word, and the list and buttons are as after a deletion.
    void readOnlyDataFolder() {
        ReadOnlyFolder folder("Ann.qnt", kFreshAnn);
        if (!folder.Ready())
            SKIP_UNLESS_CI("no read-only folder can be made here");
        Chooser c;
        c.table->DataDir = folder.Path();
        // The start goes on, the settings file that cannot be made named in a box.
        QVERIFY(c.table->FormCreate());
        const QStringList atStart = c.fakes.dialogs.Texts("error");
        QCOMPARE(atStart.size(), 1);
        QCOMPARE(atStart[0].section('\n', 2, 2), folder.Path() + "Quintrel.ini");
        c.fakes.dialogs.boxes.clear();
        bool deleteDisabled = false;
        QStringList afterDelete;
        const int result = c.Exec([&] {
            c.Click("Ann.qnt");
            c.players->Button3->click();
            afterDelete = c.Listed();
            deleteDisabled = !c.OkEnabled() && !c.DeleteEnabled();
            QCOMPARE(c.fakes.dialogs.Texts(),
                     QStringList{"Do you want to delete player " + folder.Path() + "Ann.qnt ?"});
            c.Click("Ann.qnt");
            c.players->Button1->click();
        });
        QCOMPARE(afterDelete, QStringList{"Ann.qnt"});
        QVERIFY(deleteDisabled);
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(c.table->PlayerName, QString("Ann"));
        QCOMPARE(c.table->Cash(), 5000);
        QCOMPARE(c.fakes.dialogs.Texts("error"), QStringList());
        const QStringList told = c.fakes.dialogs.Texts("info");
        QCOMPARE(told.size(), 1);
        QCOMPARE(told[0].section('\n', 0, 0), QString("Read-only file system."));
        QCOMPARE(told[0].section('\n', 2, 2), folder.Path() + "Ann.lck");
        QVERIFY2(told[0].contains("a second copy of Quintrel could play the same player"),
                 qPrintable(told[0]));
        QCOMPARE(folder.Entries(), QStringList{"Ann.qnt"});
    }

    // The start removes what a copy killed while it replaced a file left behind (an old
    // temporary of the game's); one changed a moment ago may be a copy's writing now.
    void startRemovesLeftTemporaries() {
        Chooser c;
        c.Put(".quintrel-Ab12Cd", "[Name]\r\n");
        c.Put(".quintrel-Now123", "[Name]\r\n");
        const timespec old[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(c.dir + ".quintrel-Ab12Cd").constData(), old, 0), 0);
        QVERIFY(c.table->FormCreate());
        QVERIFY(!QFileInfo::exists(c.dir + ".quintrel-Ab12Cd"));
        QVERIFY(QFileInfo::exists(c.dir + ".quintrel-Now123"));
    }

    // A chosen profile that is gone: the remedy fits what is missing, the chooser stays
    // open, and the failed choice leaves no lock file behind.
    void chosenProfileGone_data() {
        QTest::addColumn<bool>("folderGone");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("remedy");
        QTest::newRow("file") << false << "Cy.qnt"
                              << "The file is gone";
        QTest::newRow("folder") << true << "Cy.lck"
                                << "Its folder";
    }
    void chosenProfileGone() {
        QFETCH(bool, folderGone);
        QFETCH(QString, file);
        QFETCH(QString, remedy);
        Chooser c;
        c.Put("Cy.qnt", Profile("Cy", "1", "0"));
        c.Put("Dee.qnt", Profile("Dee", "900", "1"));
        QStringList errors;
        bool open = false;
        c.Exec([&] {
            c.Click("Cy.qnt");
            if (folderGone)
                QVERIFY(QDir(c.root.path()).rename("game", "moved"));
            else
                QVERIFY(QFile::remove(c.dir + "Cy.qnt"));
            c.players->Button1->click();
            errors = c.fakes.dialogs.Texts("error");
            open = c.players->isVisible();
        });
        QCOMPARE(Words(errors), QStringList{"No such file or directory."});
        QCOMPARE(errors[0].section('\n', 2, 2), c.dir + file);
        QVERIFY2(errors[0].section('\n', 3, 3).startsWith(remedy), qPrintable(errors[0]));
        QVERIFY(open);
        const QString folder = folderGone ? "moved" : "game";
        QStringList left{folder, folder + "/Dee.qnt"};
        if (folderGone)
            left << folder + "/Cy.qnt";
        left.sort();
        QCOMPARE(c.Everything(), left);
    }
};

QTEST_MAIN(TestPlayers)
#include "test_players.moc"

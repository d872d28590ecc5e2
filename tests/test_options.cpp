// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Options dialog over a real table on the offscreen platform, with scripted boxes
// and a fake music device.
#include "deadline.h"
#include "fakes.h"

#include "stats/statsrecorder.h"
#include "ui/main/tform1.h"
#include "ui/options/tform2.h"
#include "ui/widgets.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Each test builds one of these as its whole world. Member order matters: dir is built from root,
// tune from dir, and the table is handed the fakes. Destruction runs the other way, so the dialog
// goes before the table it refers to, the table before the fakes, and the temporary folder last.
struct Options {
    QTemporaryDir root;
    // The trailing slash is part of the value, so tests append bare file names to it.
    QString dir = root.path() + "/";
    QString tune = dir + "tune.mid";
    FakeServices fakes;
    std::unique_ptr<TForm1> table;
    std::unique_ptr<TForm2> options;

    // The tune goes to disk first, so the table's path names a real file. The settings are then
    // written once, which gives the tests a file to compare with afterwards. The dialog comes last
    // because it needs the finished table.
    Options() {
        Put("tune.mid", "MThd");
        table = std::make_unique<TForm1>(fakes.services(), dir);
        table->MidiFile = tune;
        table->WriteSettings(true);
        options = std::make_unique<TForm2>(*table);
    }
    void Put(const QString& name, const QByteArray& bytes) const { PutFile(dir + name, bytes); }
    QByteArray Bytes(const QString& name) const { return FileBytes(dir + name); }
    QByteArray Settings() const { return Bytes("Quintrel.ini"); }
    // The switches and the music file of the table, for before-and-after comparisons.
    QString Fields() const {
        // The switches print as 0 or 1, so music, sound and alternative cards on with splash off
        // give "1101 " and then the path. The path is filled in last, so a percent sign and digit
        // inside it cannot be taken for a place marker.
        return QString("%1%2%3%4 %5")
            .arg(table->MusicOn)
            .arg(table->SoundOn)
            .arg(table->SplashOn)
            .arg(table->AltCards)
            .arg(table->MidiFile);
    }
    // Shown and active, so that keys reach the focused control.
    void Show() const {
        // Keyboard focus settles only in an active window, so tests that send keys call this
        // instead of a plain show(). A failed wait aborts the run with qFatal, because a QVERIFY
        // in a helper would return from the helper alone and let the test go on.
        options->show();
        options->activateWindow();
        if (!QTest::qWaitForWindowActive(options.get(), kDeadlineMs))
            qFatal("the dialog did not become active");
    }
};

// Every line gets its CR LF, the last one too, and an empty entry becomes a bare CR LF. That is
// how the settings file looks when no music path is set.
QByteArray Lines(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

// The settings file spells its switches as these words, not as 0 and 1.
const char* Switch(bool on) {
    return on ? "TRUE" : "FALSE";
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus "_data". Every test makes its own Options, so no files, answers or logged calls carry over
// from one test or row to the next.
class TestOptions : public QObject {
    Q_OBJECT
  private slots:
    void window() {
        Options o;
        o.Show();
        QCOMPARE(o.options->windowTitle(), QString("Options"));
        QCOMPARE(o.options->size(), QSize(349, 135));
        // The frame is centred, title bar included, so a centre worked out from the 349 by 135
        // client area could be off.
        QCOMPARE(o.options->frameGeometry().center(), o.options->screen()->geometry().center());
        QVERIFY(o.options->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QCOMPARE(o.options->palette().color(QPalette::Window), QColor(Qt::black));
        QCOMPARE(o.options->font().family(), QString("Times New Roman"));
        QCOMPARE(o.options->font().pixelSize(), 17);
        QCOMPARE(o.options->CheckBox2->palette().color(QPalette::WindowText), QColor(Qt::white));
        QVERIFY(o.options->Edit1->isReadOnly());
        const struct {
            QWidget* control;
            QRect geometry;
            QString text;
        } expected[] = {{o.options->CheckBox1, {8, 16, 97, 17}, "Music"},
                        {o.options->Edit1, {104, 8, 193, 27}, o.tune},
                        {o.options->Button2, {296, 8, 33, 33}, "..."},
                        {o.options->CheckBox2, {8, 64, 97, 17}, "Sound"},
                        {o.options->CheckBox3, {120, 64, 97, 17}, "Splash"},
                        {o.options->CheckBox4, {232, 64, 97, 17}, "Alt.Cards"},
                        {o.options->Button3, {16, 96, 89, 25}, "&OK"},
                        {o.options->Button1, {112, 96, 129, 25}, "Reset &Player"},
                        {o.options->Button4, {248, 96, 89, 25}, "&Cancel"}};
        for (const auto& e : expected) {
            QCOMPARE(e.control->geometry(), e.geometry);
            // Check boxes, the line edit and the buttons share no base class with a text() method,
            // so the text is read as a Qt property. Mnemonic ampersands are part of it, as in
            // "&OK".
            const QVariant text = e.control->property("text");
            QCOMPARE(text.toString(), e.text);
        }
    }

    void tabOrder() {
        Options o;
        o.Show();
        // The starting control is recorded before any key is sent. With nine Tabs that makes ten
        // names for nine controls, and the repeated CheckBox1 at the end proves that the order
        // closes into a ring.
        QStringList visited{o.options->focusWidget()->objectName()};
        for (int i = 0; i < 9; ++i) {
            // The focused control is looked up again for each key, since the previous Tab has
            // moved the focus.
            QTest::keyClick(o.options->focusWidget(), Qt::Key_Tab);
            visited << o.options->focusWidget()->objectName();
        }
        QCOMPARE(visited, (QStringList{"CheckBox1", "CheckBox2", "CheckBox3", "Edit1", "Button2", "CheckBox4",
                                       "Button3", "Button4", "Button1", "CheckBox1"}));
    }

    void showingTakesTheTablesValues_data() {
        QTest::addColumn<bool>("music");
        QTest::addColumn<bool>("sound");
        QTest::addColumn<bool>("splash");
        QTest::addColumn<bool>("alt");
        // Each switch is on in one row and off in the others, so a box stuck in either state fails
        // somewhere.
        QTest::newRow("music only") << true << false << false << false;
        QTest::newRow("sound and alt") << false << true << false << true;
        QTest::newRow("splash only") << false << false << true << false;
    }
    void showingTakesTheTablesValues() {
        QFETCH(bool, music);
        QFETCH(bool, sound);
        QFETCH(bool, splash);
        QFETCH(bool, alt);
        Options o;
        // The dialog was built before these values were set, while the table still held tune.mid.
        // The path can match below only if it is read at showing time, not in the constructor.
        o.table->MusicOn = music;
        o.table->SoundOn = sound;
        o.table->SplashOn = splash;
        o.table->AltCards = alt;
        o.table->MidiFile = "/music/a b.mid";
        o.options->show();
        QCOMPARE(o.options->CheckBox1->isChecked(), music);
        QCOMPARE(o.options->CheckBox2->isChecked(), sound);
        QCOMPARE(o.options->CheckBox3->isChecked(), splash);
        QCOMPARE(o.options->CheckBox4->isChecked(), alt);
        QCOMPARE(o.options->Edit1->text(), QString("/music/a b.mid"));
    }

    // OK saves the ticked values, CR LF ended, and closes.
    void okSaves_data() {
        QTest::addColumn<bool>("music");
        QTest::addColumn<bool>("sound");
        QTest::addColumn<bool>("splash");
        QTest::addColumn<bool>("alt");
        QTest::addColumn<QString>("path");
        QTest::newRow("sound off") << true << false << true << true << "tune.mid";
        QTest::newRow("all off, no path") << false << false << false << false << "";
        // A missing file is accepted here because Music is off. The same path with Music ticked is
        // refused in badMidiFile.
        QTest::newRow("music off, missing file") << false << true << false << true << "gone.mid";
        QTest::newRow("path with spaces") << true << true << true << false << "my tune.mid";
    }
    void okSaves() {
        QFETCH(bool, music);
        QFETCH(bool, sound);
        QFETCH(bool, splash);
        QFETCH(bool, alt);
        QFETCH(QString, path);
        Options o;
        o.Put("my tune.mid", "MThd");
        // An empty path must stay empty. Joined to dir it would name the folder itself.
        const QString fullPath = path.isEmpty() ? QString() : o.dir + path;
        o.options->show();
        // The boxes are set after show(), because showing copies the table's values into them and
        // would undo an earlier change.
        o.options->CheckBox1->setChecked(music);
        o.options->CheckBox2->setChecked(sound);
        o.options->CheckBox3->setChecked(splash);
        o.options->CheckBox4->setChecked(alt);
        // Edit1 is read-only, so a path can enter the dialog only through the "..." button, which
        // gets this scripted answer.
        o.fakes.dialogs.files = {fullPath};
        o.options->Button2->click();
        o.options->Button3->click();
        // Music takes three lines, its heading, switch and path, and the other sections take two.
        // The row "sound off" therefore gives [Music], TRUE, the path, [Sound], FALSE, [Splash],
        // TRUE, [AltCards], TRUE.
        QCOMPARE(o.Settings(), Lines({"[Music]", Switch(music), fullPath, "[Sound]", Switch(sound),
                                      "[Splash]", Switch(splash), "[AltCards]", Switch(alt)}));
        QCOMPARE(o.table->MusicOn, music);
        QCOMPARE(o.table->SoundOn, sound);
        QCOMPARE(o.table->SplashOn, splash);
        QCOMPARE(o.table->AltCards, alt);
        QCOMPARE(o.table->MidiFile, fullPath);
        // A refused path is reported as an info box, so an empty list means that the path was
        // accepted.
        QCOMPARE(o.fakes.dialogs.Texts("info"), QStringList());
        QVERIFY(!o.options->isVisible());
        QCOMPARE(o.options->result(), int(QDialog::Accepted));
    }

    // OK with Music ticked restarts the tune from its start, whatever it was doing.
    void okWithMusicRestarts_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("calls");
        // Only a playing device is stopped first. In every row the file is opened anew before it
        // is played, which is what puts the tune back at its start.
        QTest::newRow("playing") << int(MusicDevice::Mode::Playing) << QStringList{"stop", "open", "play"};
        QTest::newRow("stopped") << int(MusicDevice::Mode::Stopped) << QStringList{"open", "play"};
        QTest::newRow("never opened") << int(MusicDevice::Mode::NotOpen) << QStringList{"open", "play"};
    }
    void okWithMusicRestarts() {
        QFETCH(int, mode);
        QFETCH(QStringList, calls);
        Options o;
        o.fakes.music.mode = MusicDevice::Mode(mode);
        o.options->show();
        o.options->Button3->click();
        QCOMPARE(o.fakes.music.calls, calls);
        QCOMPARE(o.fakes.music.openedFile, o.tune);
        QCOMPARE(o.fakes.music.mode, MusicDevice::Mode::Playing);
        QVERIFY(o.table->MusicOn);
        // The caption offers the opposite of the present state: "&No Music" while the tune plays,
        // "&Music" once it is off.
        QCOMPARE(o.table->btMusic->text(), QString("&No Music"));
        // A late notice about the interrupted tune starts nothing: the device is playing.
        o.fakes.music.Notify();
        QCOMPARE(o.fakes.music.calls, calls);
    }

    void okWithoutMusicStopsIt() {
        Options o;
        o.fakes.music.mode = MusicDevice::Mode::Playing;
        o.options->show();
        o.options->CheckBox1->setChecked(false);
        o.options->Button3->click();
        QCOMPARE(o.fakes.music.calls, QStringList{"stop"});
        QCOMPARE(o.fakes.music.mode, MusicDevice::Mode::Stopped);
        QVERIFY(!o.table->MusicOn);
        QCOMPARE(o.table->btMusic->text(), QString("&Music"));
        // The end-of-play notice no longer restarts anything.
        o.fakes.music.Finish();
        QCOMPARE(o.fakes.music.calls, QStringList{"stop"});
    }

    // Music ticked and no file at the path: nothing is taken over or saved.
    void badMidiFile_data() {
        QTest::addColumn<QString>("path");
        // The temporary folder does not exist yet when the rows are made, so "<dir>" holds its
        // place until the test has its Options. The row "a folder" becomes the folder path alone.
        QTest::newRow("empty path") << "";
        QTest::newRow("a folder") << "<dir>";
        QTest::newRow("missing file") << "<dir>gone.mid";
    }
    void badMidiFile() {
        QFETCH(QString, path);
        Options o;
        path.replace("<dir>", o.dir);
        const QByteArray before = o.Settings();
        const QString fields = o.Fields();
        o.options->show();
        // Music stays ticked, which is what makes the path matter. The other boxes are cleared to
        // give a partial takeover something to carry into the table, where Fields() would show it.
        o.options->CheckBox2->setChecked(false);
        o.options->CheckBox4->setChecked(false);
        o.fakes.dialogs.files = {path};
        o.options->Button2->click();
        o.options->Button3->click();
        QCOMPARE(o.fakes.dialogs.Texts("info"), QStringList{"Bad MIDI file"});
        QCOMPARE(o.Settings(), before);
        QCOMPARE(o.Fields(), fields);
        QCOMPARE(o.fakes.music.calls, QStringList());
        QVERIFY(o.options->isVisible());
    }

    // Cancel and the close box change nothing, whatever was ticked or picked.
    void cancel_data() {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Cancel") << false;
        QTest::newRow("close box") << true;
    }
    void cancel() {
        QFETCH(bool, closeBox);
        Options o;
        const QByteArray before = o.Settings();
        const QString fields = o.Fields();
        o.options->show();
        // Everything that OK would save is altered first, the path included, so the comparisons
        // below have something to catch.
        for (QCheckBox* box :
             {o.options->CheckBox1, o.options->CheckBox2, o.options->CheckBox3, o.options->CheckBox4})
            box->setChecked(false);
        o.fakes.dialogs.files = {o.dir + "other.mid"};
        o.options->Button2->click();
        if (closeBox)
            o.options->close();
        else
            o.options->Button4->click();
        QVERIFY(!o.options->isVisible());
        // Closing a visible QDialog by its close box counts as a rejection, so both rows expect
        // the same result.
        QCOMPARE(o.options->result(), int(QDialog::Rejected));
        QCOMPARE(o.Settings(), before);
        QCOMPARE(o.Fields(), fields);
        QCOMPARE(o.fakes.music.calls, QStringList());
    }

    void fileDialog() {
        Options o;
        o.options->show();
        const QString elsewhere = QDir::tempPath() + "/any folder/song.mid";
        // The fake hands out one answer per call. The nullopt stands for Cancel, which differs
        // from picking an empty path as badMidiFile does.
        o.fakes.dialogs.files = {elsewhere, std::nullopt};
        o.options->Button2->click();
        QCOMPARE(o.options->Edit1->text(), elsewhere);
        // Cancel in the file dialog leaves the path as it was.
        o.options->Button2->click();
        QCOMPARE(o.options->Edit1->text(), elsewhere);
        // The fake logs the starting folder and the filter, joined by a bar. Both calls start in
        // the table's folder, even though the path already points elsewhere by the second one.
        const QString opened = o.dir + "|MIDI files (*.mid)";
        QCOMPARE(o.fakes.dialogs.Texts("file"), (QStringList{opened, opened}));
        QVERIFY(o.options->isVisible());
    }

    // The settings cannot be written: the error is shown, the new values stay in force,
    // the music is left alone and the dialog stays open.
    void settingsNotWritten() {
        Options o;
        // A folder with the file's name makes the write fail for any user. Taking away write
        // permission would not stop a test run as root.
        QFile::remove(o.dir + "Quintrel.ini");
        QDir(o.dir).mkdir("Quintrel.ini");
        o.options->show();
        o.options->CheckBox2->setChecked(false);
        o.options->Button3->click();
        const QStringList errors = o.fakes.dialogs.Texts("error");
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.first().section('\n', 0, 0), QString("Is a directory."));
        QCOMPARE(errors.first().section('\n', 2, 2), o.dir + "Quintrel.ini");
        QVERIFY(!o.table->SoundOn);
        // Music is ticked, so a successful save would have opened and played the tune. The device
        // is reached only after the file is written.
        QCOMPARE(o.fakes.music.calls, QStringList());
        QVERIFY(o.options->isVisible());
    }

    // A bankrupt player reset: a fresh profile, shown at once, and the bank lends again.
    void resetPlayer_data() {
        QTest::addColumn<bool>("handOpen");
        QTest::newRow("between hands") << false;
        QTest::newRow("hand open") << true;
    }
    void resetPlayer() {
        QFETCH(bool, handOpen);
        Options o;
        if (handOpen) {
            // A hand dealt before the bankrupt profile is read, and still open.
            TableModel& model = o.table->Model();
            // The player gets 250 in cash and no loans, just enough for the 250 bet on the next
            // line. That click's result is checked so that a refused deal fails here and not later
            // in a puzzling way.
            model.LoadPlayer(250, 0);
            QCOMPARE(model.BeginDealClick(250).click, TableModel::Click::Deal);
            model.DrawCards();
            model.EndDealClick();
            QVERIFY(o.table->HandOpen());
        }
        o.Put("Ann.qnt", "[Name]\r\nAnn\r\n[Money]\r\n0\r\n[Loans]\r\n3\r\n");
        o.table->PlayerFile = o.dir + "Ann.qnt";
        o.table->ReadPlayer();
        o.table->ShowPlayer();
        // The bet control is locked by hand, so the check on it below shows what the reset does
        // and not what was there before.
        o.table->UpDown1->setEnabled(false);
        o.options->show();
        // No answer is scripted for the question, and the fake then confirms. The tests that
        // decline put false into confirmAnswers.
        o.options->Button1->click();
        QCOMPARE(o.fakes.dialogs.Texts("confirm"), QStringList{"Do you want to clear Ann ?"});
        // The reset reaches the file as well as the table: money goes from 0 to 5000 and loans
        // from 3 to 0, while the name stays.
        QCOMPARE(o.Bytes("Ann.qnt"), QByteArray("[Name]\r\nAnn\r\n[Money]\r\n5000\r\n[Loans]\r\n0\r\n"));
        QCOMPARE(o.table->Cash(), 5000);
        QCOMPARE(o.table->Loans(), 0);
        QCOMPARE(o.table->Label[4]->text(), QString("5000 $"));
        QCOMPARE(o.table->Label[6]->text(), QString("0 = 0 $"));
        // An open hand keeps its bet locked until the draw.
        QCOMPARE(o.table->UpDown1->isEnabled(), !handOpen);
        QVERIFY(o.options->isVisible());

        // The log is emptied so that only boxes raised by the loan below are counted. One loan
        // adds 1000, which takes the cash from 5000 to 6000.
        o.fakes.dialogs.boxes.clear();
        o.table->SpeedButton2Click();
        QCOMPARE(o.fakes.dialogs.Texts("info"), QStringList());
        QCOMPARE(o.table->Loans(), 1);
        QCOMPARE(o.table->Cash(), 6000);
    }

    // A reset keeps the player's record: the statistics and the history stay, the reset
    // marked in both, and only a confirmed reset is marked.
    void resetPlayerKeepsStatistics_data() {
        QTest::addColumn<bool>("answer");
        QTest::newRow("confirmed") << true;
        QTest::newRow("declined") << false;
    }
    void resetPlayerKeepsStatistics() {
        QFETCH(bool, answer);
        Options o;
        o.Put("Ann.qnt", "[Name]\r\nAnn\r\n[Money]\r\n4750\r\n[Loans]\r\n0\r\n");
        // The content is arbitrary. It only has to come through the reset unchanged.
        o.Put("Ann.qnb", "set aside");
        o.table->PlayerFile = o.dir + "Ann.qnt";
        o.table->ReadPlayer();
        // The recorder reports its errors through this callback, so any call fails the test. QFAIL
        // here leaves only the lambda, and the test body runs on.
        StatsRecorder stats([](const QString& text) { QFAIL(qPrintable(text)); });
        // The recorder is attached before the announcement, or it would not hear which profile it
        // is to keep records for.
        o.table->Model().AddListener(&stats);
        o.table->Model().AnnouncePlayerLoaded(o.table->PlayerFile, "Ann");
        // The numbers count from 0 with thirteen to a suit: 16 is 13 + 3, the fourth card of the
        // second suit, hence a 4. Likewise 31 is 26 + 5, a 6, and 46 is 39 + 7, an 8.
        const HandCards cards{1, 16, 31, 46, 9}; // 2 4 6 8 10 of mixed suits: nothing
        // The events go straight to the recorder in the order of a real hand: dealt, drawn,
        // completed. The 4750 left at the end agrees with the Money in the profile above, 5000
        // less the 250 bet.
        stats.HandDealt(cards, 250);
        stats.HandDrawn(cards, HandHolds{1, 1, 1, 1, 0}, 0, 0);
        stats.HandCompleted(0, 4750, 0);
        const QStringList files{"Ann.qnb", "Ann.qnh", "Ann.qns", "Ann.qnt"};
        QCOMPARE(QDir(o.dir).entryList({"Ann.*"}, QDir::Files), files);
        // The history is copied after the finished hand and before the reset, so it can serve as
        // the expected beginning of the later file.
        const QByteArray history = o.Bytes("Ann.qnh");

        o.fakes.dialogs.confirmAnswers = {answer};
        o.options->show();
        o.options->Button1->click();
        QCOMPARE(QDir(o.dir).entryList({"Ann.*"}, QDir::Files), files);
        QCOMPARE(stats.Lifetime().hands, std::int64_t(1));
        QCOMPARE(stats.Lifetime().resets, std::int64_t(answer ? 1 : 0));
        // The old history must still stand byte for byte at the front, with the reset record
        // straight after it. When the reset is declined no such record follows, so the comparison
        // is false, as answer is.
        QCOMPARE(o.Bytes("Ann.qnh").startsWith(history + "reset,"), answer);
        QCOMPARE(o.Bytes("Ann.qnb"), QByteArray("set aside"));
    }

    void resetPlayerDeclined() {
        Options o;
        // One value is both written and expected, so the file has to survive byte for byte.
        const QByteArray bankrupt = "[Name]\r\nAnn\r\n[Money]\r\n0\r\n[Loans]\r\n3\r\n";
        o.Put("Ann.qnt", bankrupt);
        o.table->PlayerFile = o.dir + "Ann.qnt";
        o.table->ReadPlayer();
        o.table->ShowPlayer();
        o.table->UpDown1->setEnabled(false);
        o.options->show();
        o.fakes.dialogs.confirmAnswers = {false};
        o.options->Button1->click();
        QCOMPARE(o.Bytes("Ann.qnt"), bankrupt);
        QCOMPARE(o.table->Cash(), 0);
        QCOMPARE(o.table->Loans(), 3);
        // The label shows the number of loans and the debt they add up to: 3 loans at 1100 each
        // make 3300, although resetPlayer shows that a loan pays out 1000.
        QCOMPARE(o.table->Label[6]->text(), QString("3 = 3300 $"));
        QVERIFY(!o.table->UpDown1->isEnabled());
        QVERIFY(o.options->isVisible());
    }

    // A hand-made profile's name may be of any length: the question shows a bounded
    // part of it, so that the box never lays out megabytes of text.
    void resetQuestionBoundsTheName() {
        Options o;
        // Fifty million UTF-16 characters take about 100 MB, so a question that laid out the whole
        // name would be hard to miss.
        o.table->PlayerName = QString(50'000'000, 'W');
        o.options->show();
        o.fakes.dialogs.confirmAnswers = {false};
        o.options->Button1->click();
        // The question keeps the first 256 characters and marks the cut with one ellipsis
        // character. A short name such as Ann appears whole and without it.
        QCOMPARE(o.fakes.dialogs.Texts("confirm"),
                 QStringList{"Do you want to clear " + QString(256, 'W') + QChar(0x2026) + " ?"});
    }

    void resetPlayerNotWritten() {
        Options o;
        o.table->PlayerName = "Ann";
        // The folder is never created, so the profile cannot be written there.
        o.table->PlayerFile = o.dir + "no such folder/Ann.qnt";
        // With no profile file to read, the cash of 10 and the 3 loans go into the model directly.
        o.table->Model().LoadPlayer(10, 3);
        o.options->show();
        o.options->Button1->click();
        // The system's word, the file, and what to do about what is missing.
        QCOMPARE(o.fakes.dialogs.Texts("error"),
                 QStringList{"No such file or directory.\n\n" + o.table->PlayerFile + "\nIts folder " +
                             o.dir + "no such folder is missing: create the folder, then try again."});
        // A reset that cannot be written changes nothing in the table. This differs from the
        // settings, where the new values stay in force after a failed save.
        QCOMPARE(o.table->Cash(), 10);
        QCOMPARE(o.table->Loans(), 3);
        QVERIFY(o.options->isVisible());
    }

    // Escape and Enter are shortcuts to neither OK nor Cancel.
    void keysCloseNothing_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::newRow("Escape on a check box") << "CheckBox2" << int(Qt::Key_Escape);
        QTest::newRow("Escape on OK") << "Button3" << int(Qt::Key_Escape);
        QTest::newRow("Enter on a check box") << "CheckBox2" << int(Qt::Key_Return);
        // Qt tells the main Enter key, Key_Return, from the one on the keypad, Key_Enter, so both
        // are tried.
        QTest::newRow("keypad Enter on the path") << "Edit1" << int(Qt::Key_Enter);
        QTest::newRow("Escape on the path") << "Edit1" << int(Qt::Key_Escape);
    }
    void keysCloseNothing() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        Options o;
        const QByteArray before = o.Settings();
        o.Show();
        // This leaves a pending change: if a key acted as OK, SplashOn would turn false and the
        // settings file would change.
        o.options->CheckBox3->setChecked(false);
        // The controls carry object names equal to their member names, so a row can name its
        // control as text. The next line makes sure that the focus really arrived before the key
        // is sent.
        o.options->findChild<QWidget*>(focus)->setFocus();
        QCOMPARE(o.options->focusWidget()->objectName(), focus);
        QTest::keyClick(o.options->focusWidget(), Qt::Key(key));
        QVERIFY(o.options->isVisible());
        QCOMPARE(o.Settings(), before);
        QVERIFY(o.table->SplashOn);
        QCOMPARE(o.fakes.dialogs.boxes.size(), 0);
    }

    // Enter presses only the button that has the focus, as a click would.
    void enterPressesTheFocusedButton() {
        Options o;
        const QByteArray before = o.Settings();
        o.Show();
        // Had Enter reached OK instead of the focused Cancel, this change would be saved and the
        // result would be Accepted.
        o.options->CheckBox3->setChecked(false);
        o.options->Button4->setFocus();
        QTest::keyClick(o.options->Button4, Qt::Key_Return);
        QVERIFY(!o.options->isVisible());
        QCOMPARE(o.options->result(), int(QDialog::Rejected));
        QCOMPARE(o.Settings(), before);
    }
};

// The macro supplies main() with the application object that widgets need. The moc output is
// included below because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestOptions)
#include "test_options.moc"

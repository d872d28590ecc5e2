// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files.h"
#include "readonlyfolder.h"

#include "practice/progressfile.h"
#include "stats/statsrecorder.h"
#include "store/autosave.h"
#include "store/datafolder.h"
#include "store/fileerror.h"
#include "store/playerfile.h"
#include "store/playerfiles.h"
#include "store/playerlock.h"
#include "store/prefs.h"
#include "store/settingsfile.h"
#include "store/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <functional>
#include <limits>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QByteArray kFreshAnnBytes = "[Name]\r\nAnn\r\n[Money]\r\n5000\r\n[Loans]\r\n0\r\n";

QStringList FolderEntries(const QString& path) {
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A child process: runs body, sends its one-line report up a pipe and ends, or with
// hold waits there until it is killed. A child still alive at the end is killed.
class Child {
  public:
    Child(const std::function<QByteArray()>& body, bool hold = false) {
        int fds[2];
        if (::pipe(fds) != 0)
            qFatal("pipe");
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(fds[0]);
            const QByteArray report = body() + "\n";
            const bool sent = ::write(fds[1], report.constData(), size_t(report.size())) == report.size();
            while (hold)
                ::pause();
            ::_exit(sent ? 0 : 1);
        }
        ::close(fds[1]);
        m_fd = fds[0];
    }
    ~Child() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        ::close(m_fd);
    }
    // The report, without its line end; waits for it.
    QByteArray Report() const {
        QByteArray report;
        char c = 0;
        while (::read(m_fd, &c, 1) == 1 && c != '\n')
            report += c;
        return report;
    }
    // Kills the child (when killed) or waits for its end; true for a clean exit.
    bool End(bool killed = false) {
        if (killed)
            ::kill(m_pid, SIGKILL);
        int status = 0;
        const bool waited = ::waitpid(m_pid, &status, 0) == m_pid;
        m_pid = -1;
        return waited && (killed ? WIFSIGNALED(status) : WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

  private:
    pid_t m_pid = -1;
    int m_fd = -1;
};

// What a piece of code raised: the IoError's text, or "no error".
QByteArray Raised(const std::function<void()>& action) {
    try {
        action();
    } catch (const IoError& e) {
        return e.what();
    }
    return "no error";
}

// Where the file under test comes from in a reading case.
enum Disk { OnDisk, Missing, Folder };

QByteArray Profile(const QByteArray& name, const QByteArray& cash, const QByteArray& loans) {
    return "[Name]\r\n" + name + "\r\n[Money]\r\n" + cash + "\r\n[Loans]\r\n" + loans + "\r\n";
}

// Nine settings lines with the given switch texts at lines 2, 5, 7 and 9.
QByteArray Settings(const QByteArray& music, const QByteArray& path, const QByteArray& sound,
                    const QByteArray& splash, const QByteArray& alt) {
    return "[Music]\r\n" + music + "\r\n" + path + "\r\n[Sound]\r\n" + sound + "\r\n[Splash]\r\n" + splash +
           "\r\n[AltCards]\r\n" + alt + "\r\n";
}

} // namespace

class TestStore : public QObject {
    Q_OBJECT
  private slots:
    void profileWrite_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("cash");
        QTest::addColumn<int>("loans");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("closing with 4750 and one loan")
            << "Ann" << 4750 << 1 << QByteArray("[Name]\r\nAnn\r\n[Money]\r\n4750\r\n[Loans]\r\n1\r\n");
        QTest::newRow("fresh player") << "Bo" << kFreshCash << 0 << Profile("Bo", "5000", "0");
        QTest::newRow("negative cash") << "Cy" << -250 << 3 << Profile("Cy", "-250", "3");
        QTest::newRow("zero cash") << "Di" << 0 << 0 << Profile("Di", "0", "0");
        QTest::newRow("lowest cash") << "Ed" << std::numeric_limits<int>::min() << 0
                                     << Profile("Ed", "-2147483648", "0");
        QTest::newRow("highest cash")
            << "Fa" << std::numeric_limits<int>::max() << 2 << Profile("Fa", "2147483647", "2");
        QTest::newRow("name with spaces and accents")
            << QString::fromUtf8("Zoë van Dijk") << 10 << 0 << Profile("Zo\xc3\xab van Dijk", "10", "0");
        QTest::newRow("empty name") << "" << 50 << 0 << Profile("", "50", "0");
    }
    void profileWrite() {
        QFETCH(QString, name);
        QFETCH(int, cash);
        QFETCH(int, loans);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(name + ".qnt");
        // A longer old file must not leave its tail behind.
        PutFile(path, QByteArray(300, 'x'));

        WritePlayerFile(path, PlayerRecord{name, cash, loans});
        QCOMPARE(FileBytes(path), bytes);
        QCOMPARE(FolderEntries(dir.path()), QStringList{name + ".qnt"});

        PlayerRecord back{"before", 111, 222};
        ReadPlayerFile(path, back);
        QCOMPARE(back.name, name);
        QCOMPARE(back.cash, cash);
        QCOMPARE(back.loans, loans);
    }

    // Every case starts from the record {"before", 111, 222}, so a field the reading
    // never reached still shows its old value.
    void profileRead_data() {
        QTest::addColumn<int>("disk");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("cash");
        QTest::addColumn<int>("loans");
        QTest::addColumn<QString>("error");
        const QByteArray cr = "[Name]\rAnn\r[Money]\r4750\r[Loans]\r1\r";
        const QByteArray lf = "[Name]\nAnn\n[Money]\n4750\n[Loans]\n1\n";
        const QString longName(100000, QLatin1Char('n'));

        QTest::newRow("CR LF") << int(OnDisk) << Profile("Ann", "4750", "1") << "Ann" << 4750 << 1 << "";
        QTest::newRow("CR only") << int(OnDisk) << cr << "Ann" << 4750 << 1 << "";
        // Without a carriage return the whole file is line 1, which is skipped.
        QTest::newRow("LF only: one line") << int(OnDisk) << lf << "" << 0 << 0 << "";
        QTest::newRow("LF only after the first line: name holds the rest")
            << int(OnDisk) << QByteArray("[Name]\r\nAnn\n[Money]\n4750\n[Loans]\n1\n")
            << "Ann\n[Money]\n4750\n[Loans]\n1\n"
            << 0 << 0 << "";
        QTest::newRow("LF inside the cash line ends the number, not the line")
            << int(OnDisk) << Profile("Ann", "4750\n99", "1") << "Ann" << 4750 << 1 << "";
        QTest::newRow("Ctrl+Z inside the name")
            << int(OnDisk) << Profile("An\x1an", "4750", "1") << "An" << 0 << 0 << "";
        QTest::newRow("Ctrl+Z after the cash")
            << int(OnDisk) << QByteArray("[Name]\r\nAnn\r\n[Money]\r\n4750\r\n\x1a[Loans]\r\n1\r\n") << "Ann"
            << 4750 << 0 << "";
        QTest::newRow("empty file") << int(OnDisk) << QByteArray("") << "" << 0 << 0 << "";
        QTest::newRow("ends inside the name")
            << int(OnDisk) << QByteArray("[Name]\r\nAnn") << "Ann" << 0 << 0 << "";
        QTest::newRow("ends after the cash without line end")
            << int(OnDisk) << QByteArray("[Name]\r\nAnn\r\n[Money]\r\n-70") << "Ann" << -70 << 0 << "";
        QTest::newRow("blanks and tabs before the numbers")
            << int(OnDisk) << Profile("Ann", "  \t 4750", "\t1") << "Ann" << 4750 << 1 << "";
        QTest::newRow("words after the numbers")
            << int(OnDisk) << Profile("Ann", "4750 dollars", "1\tloan") << "Ann" << 4750 << 1 << "";
        QTest::newRow("marker lines with other texts")
            << int(OnDisk) << QByteArray("Player\r\nAnn\r\nCash\r\n4750\r\n\r\n1\r\n") << "Ann" << 4750 << 1
            << "";
        QTest::newRow("name kept whole with blanks")
            << int(OnDisk) << Profile("  Ann  Lee\t", "1", "0") << "  Ann  Lee\t" << 1 << 0 << "";
        QTest::newRow("name of 100000 characters")
            << int(OnDisk) << Profile(longName.toUtf8(), "1", "0") << longName << 1 << 0 << "";
        // A byte that is no UTF-8 is kept in the name (as U+DC80 + its value less 0x80),
        // to be written back as it was.
        QTest::newRow("name that is not valid UTF-8")
            << int(OnDisk) << Profile("Ann\xff", "1", "0") << QString("Ann") + QChar(0xdcff) << 1 << 0 << "";
        // The empty line 4 is skipped as a line end before the number, so "[Loans]" is
        // taken as the cash.
        QTest::newRow("empty line 4 reads [Loans] as the cash")
            << int(OnDisk) << Profile("Ann", "", "1") << "Ann" << 111 << 222 << "Invalid numeric format";
        QTest::newRow("loans in words") << int(OnDisk) << Profile("Ann", "4750", "one") << "Ann" << 4750
                                        << 222 << "Invalid numeric format";
        QTest::newRow("cash beyond 32 bits") << int(OnDisk) << Profile("Ann", "2147483648", "1") << "Ann"
                                             << 111 << 222 << "Invalid numeric format";
        QTest::newRow("missing file")
            << int(Missing) << QByteArray() << "before" << 111 << 222 << "No such file or directory";
        QTest::newRow("a folder in place of the file")
            << int(Folder) << QByteArray() << "before" << 111 << 222 << "Is a directory";
    }
    void profileRead() {
        QFETCH(int, disk);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        QFETCH(int, cash);
        QFETCH(int, loans);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString path = dir.filePath("Ann.qnt");
        if (disk == OnDisk)
            PutFile(path, bytes);
        else if (disk == Folder)
            QVERIFY(QDir(dir.path()).mkdir("Ann.qnt"));

        PlayerRecord record{"before", 111, 222};
        QString raised;
        try {
            ReadPlayerFile(path, record);
        } catch (const IoError& e) {
            raised = QString::fromUtf8(e.what());
            QCOMPARE(e.BoxText(), raised + '.');
        }
        QCOMPARE(raised, error);
        QCOMPARE(record.name, name);
        QCOMPARE(record.cash, cash);
        QCOMPARE(record.loans, loans);
    }

    // The number token alone on a line, followed by a second line that must be the
    // next one read.
    void numberConversion_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("converts");
        QTest::newRow("zero") << QByteArray("0") << 0 << true;
        QTest::newRow("minus zero") << QByteArray("-0") << 0 << true;
        QTest::newRow("leading zeros") << QByteArray("007") << 7 << true;
        QTest::newRow("plus sign") << QByteArray("+12") << 12 << true;
        QTest::newRow("highest") << QByteArray("2147483647") << std::numeric_limits<int>::max() << true;
        QTest::newRow("lowest") << QByteArray("-2147483648") << std::numeric_limits<int>::min() << true;
        QTest::newRow("words after a tab") << QByteArray("12\tdollars and more") << 12 << true;
        QTest::newRow("one above highest") << QByteArray("2147483648") << 0 << false;
        QTest::newRow("one below lowest") << QByteArray("-2147483649") << 0 << false;
        QTest::newRow("twenty digits") << QByteArray("99999999999999999999") << 0 << false;
        QTest::newRow("letters after digits") << QByteArray("12abc") << 0 << false;
        QTest::newRow("hexadecimal") << QByteArray("0x10") << 0 << false;
        QTest::newRow("dollar hexadecimal") << QByteArray("$10") << 0 << false;
        QTest::newRow("thousands comma") << QByteArray("1,000") << 0 << false;
        QTest::newRow("exponent") << QByteArray("1e3") << 0 << false;
        QTest::newRow("sign alone") << QByteArray("-") << 0 << false;
        QTest::newRow("two signs") << QByteArray("+-5") << 0 << false;
        QTest::newRow("marker line") << QByteArray("[Loans]") << 0 << false;
        QTest::newRow("Arabic-Indic digit") << QByteArray("\xd9\xa3") << 0 << false;
    }
    void numberConversion() {
        QFETCH(QByteArray, line);
        QFETCH(int, value);
        QFETCH(bool, converts);
        LineReader reader = LineReader::FromBytes(line + "\r\nnext\r\n");
        if (!converts) {
            QVERIFY_THROWS_EXCEPTION(IoError, reader.ReadNumber());
            return;
        }
        QCOMPARE(reader.ReadNumber(), value);
        QCOMPARE(reader.ReadLine(), QString("next"));
        QCOMPARE(reader.ReadLine(), QString());
        QCOMPARE(reader.ReadNumber(), 0);
    }

    // Each text is put at one switch line at a time, the other three saying "TRUE", so
    // a switch read from the wrong line shows.
    void settingsSwitchText_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("on");
        QTest::newRow("false") << QByteArray("false") << false;
        QTest::newRow("False") << QByteArray("False") << false;
        QTest::newRow("FALSE") << QByteArray("FALSE") << false;
        QTest::newRow("fAlSe") << QByteArray("fAlSe") << false;
        QTest::newRow("0") << QByteArray("0") << true;
        QTest::newRow("no") << QByteArray("no") << true;
        QTest::newRow("empty") << QByteArray("") << true;
        QTest::newRow("blank before") << QByteArray(" FALSE") << true;
        QTest::newRow("blank after") << QByteArray("FALSE ") << true;
        QTest::newRow("tab after") << QByteArray("FALSE\t") << true;
        QTest::newRow("LF after") << QByteArray("FALSE\n") << true;
        QTest::newRow("TRUE") << QByteArray("TRUE") << true;
        QTest::newRow("FALSEHOOD") << QByteArray("FALSEHOOD") << true;
        // Upper-cased the Unicode way, the long s would turn into S.
        QTest::newRow("long s is no s") << QByteArray("fal\xc5\xbf"
                                                      "e")
                                        << true;
        QTest::newRow("full-width letters") << QByteArray("\xef\xbc\xa6\xef\xbc\xa1\xef\xbc\xac\xef\xbc\xb3"
                                                          "\xef\xbc\xa5")
                                            << true;
    }
    void settingsSwitchText() {
        QFETCH(QByteArray, text);
        QFETCH(bool, on);
        QTemporaryDir dir;
        const QString path = dir.filePath("Quintrel.ini");
        for (int at = 0; at < 4; ++at) {
            QByteArray sw[4] = {"TRUE", "TRUE", "TRUE", "TRUE"};
            sw[at] = text;
            PutFile(path, Settings(sw[0], "/m.mid", sw[1], sw[2], sw[3]));
            SettingsRecord record{false, false, false, false, "old"};
            ReadSettingsFile(path, record);
            const bool got[4] = {record.MusicOn, record.SoundOn, record.SplashOn, record.AltCards};
            for (int i = 0; i < 4; ++i)
                QCOMPARE(got[i], i == at ? on : true);
            QCOMPARE(record.MidiFile, QString("/m.mid"));
        }
    }

    // Every case starts from all switches off and the path "old", so every field the
    // reading sets shows.
    void settingsRead_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("flags"); // music, sound, splash, alt: 1 on, 0 off
        QTest::addColumn<QString>("midi");
        QTest::newRow("empty file") << QByteArray("") << "1111"
                                    << "";
        QTest::newRow("two lines: the path reads empty") << QByteArray("[Music]\r\nfalse\r\n") << "0111"
                                                         << "";
        QTest::newRow("three lines") << QByteArray("[Music]\r\nFALSE\r\n/x/y.mid\r\n") << "0111"
                                     << "/x/y.mid";
        QTest::newRow("eight lines: the last switch reads on")
            << QByteArray("[Music]\r\nTRUE\r\n/a.mid\r\n[Sound]\r\nFALSE\r\n[Splash]\r\nFALSE\r\n[AltCards]")
            << "1001"
            << "/a.mid";
        QTest::newRow("each switch from its own line")
            << Settings("FALSE", "/a.mid", "TRUE", "false", "x") << "0101"
            << "/a.mid";
        QTest::newRow("the other switches from their own lines")
            << Settings("1", "/a.mid", "False", "yes", "FALSE") << "1010"
            << "/a.mid";
        QTest::newRow("lines after the ninth ignored")
            << Settings("TRUE", "/a.mid", "TRUE", "TRUE", "TRUE") + "FALSE\r\nFALSE\r\n"
            << "1111"
            << "/a.mid";
        QTest::newRow("CR only") << QByteArray("[Music]\rFALSE\r/a b.mid\r[Sound]\rFALSE\r") << "0011"
                                 << "/a b.mid";
        QTest::newRow("Ctrl+Z after the sound switch")
            << QByteArray("[Music]\r\nFALSE\r\n/a.mid\r\n[Sound]\r\nFALSE\r\n\x1a[Splash]\r\nFALSE\r\n")
            << "0011"
            << "/a.mid";
        QTest::newRow("path kept untrimmed")
            << Settings("TRUE", "  /My Music/a b.mid\t", "TRUE", "TRUE", "TRUE") << "1111"
            << "  /My Music/a b.mid\t";
        QTest::newRow("marker lines with other texts")
            << QByteArray("x\r\nFALSE\r\n/a.mid\r\n\r\nFALSE\r\ny\r\nFALSE\r\nz\r\nFALSE\r\n") << "0000"
            << "/a.mid";
    }
    void settingsRead() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, flags);
        QFETCH(QString, midi);
        QTemporaryDir dir;
        const QString path = dir.filePath("Quintrel.ini");
        PutFile(path, bytes);
        SettingsRecord record{false, false, false, false, "old"};
        ReadSettingsFile(path, record);
        const QString got = QString("%1%2%3%4")
                                .arg(int(record.MusicOn))
                                .arg(int(record.SoundOn))
                                .arg(int(record.SplashOn))
                                .arg(int(record.AltCards));
        QCOMPARE(got, flags);
        QCOMPARE(record.MidiFile, midi);
    }

    void settingsDefaultsOnFirstStart() {
        QTemporaryDir dir;
        const QString programDir = dir.path() + "/Game Folder/";
        QVERIFY(QDir().mkpath(programDir));
        const QString path = programDir + "Quintrel.ini";
        // The record's own values play no part in the defaults.
        const SettingsRecord current{false, false, false, false, "/elsewhere/tune.mid"};

        WriteSettingsFile(path, current, true, programDir);
        QCOMPARE(FileBytes(path),
                 "[Music]\r\nTrue\r\n" + programDir.toUtf8() +
                     "mivel.mid\r\n[Sound]\r\nTrue\r\n[Splash]\r\nTrue\r\n[AltCards]\r\nTrue\r\n");

        SettingsRecord record{false, false, false, false, "old"};
        ReadSettingsFile(path, record);
        QVERIFY(record.MusicOn && record.SoundOn && record.SplashOn && record.AltCards);
        QCOMPARE(record.MidiFile, programDir + "mivel.mid");
    }

    void settingsWrite_data() {
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("midi");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("sound off, path with spaces")
            << "1011"
            << "/home/ann/My Music/slow tune.mid"
            << QByteArray(
                   "[Music]\r\nTRUE\r\n/home/ann/My Music/slow tune.mid\r\n[Sound]\r\nFALSE\r\n[Splash]\r\n"
                   "TRUE\r\n[AltCards]\r\nTRUE\r\n");
        QTest::newRow("all off, no path") << "0000"
                                          << "" << Settings("FALSE", "", "FALSE", "FALSE", "FALSE");
        QTest::newRow("all on") << "1111"
                                << "/a.mid" << Settings("TRUE", "/a.mid", "TRUE", "TRUE", "TRUE");
        QTest::newRow("music and cards off, non-ASCII path")
            << "0110" << QString::fromUtf8("/música/ß.mid")
            << Settings("FALSE", "/m\xc3\xbasica/\xc3\x9f.mid", "TRUE", "TRUE", "FALSE");
    }
    void settingsWrite() {
        QFETCH(QString, flags);
        QFETCH(QString, midi);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath("Quintrel.ini");
        const SettingsRecord written{flags[0] == '1', flags[1] == '1', flags[2] == '1', flags[3] == '1',
                                     midi};

        WriteSettingsFile(path, written, false, "/unused/");
        QCOMPARE(FileBytes(path), bytes);

        SettingsRecord back{!written.MusicOn, !written.SoundOn, !written.SplashOn, !written.AltCards, "old"};
        ReadSettingsFile(path, back);
        QCOMPARE(back.MusicOn, written.MusicOn);
        QCOMPARE(back.SoundOn, written.SoundOn);
        QCOMPARE(back.SplashOn, written.SplashOn);
        QCOMPARE(back.AltCards, written.AltCards);
        QCOMPARE(back.MidiFile, written.MidiFile);
    }

    // A player's statistics, history or practice progress made read-only (in a folder
    // open to all) is read and left as it is, neither replaced nor set aside, through a
    // whole hand and a practice check, with one message naming it; the other files are
    // kept. As root the player runs in a child that has become the user "nobody".
    void readOnlyPlayerFileLeftAlone_data() {
        QTest::addColumn<QString>("extension");
        QTest::newRow("statistics") << ".qns";
        QTest::newRow("history") << ".qnh";
        QTest::newRow("practice progress") << ".qnp";
    }
    void readOnlyPlayerFileLeftAlone() {
        QFETCH(QString, extension);
        QTemporaryDir dir;
        const QString profile = dir.filePath("Ann.qnt");
        PutFile(profile, "[Name]\r\nAnn\r\n[Money]\r\n5000\r\n[Loans]\r\n0\r\n");
        const QString path = dir.filePath("Ann" + extension);
        PutFile(path, "damaged\r\n");
        QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0444), 0);
        Child child([&] {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                return QByteArray("cannot become nobody");
            QStringList told;
            const auto tell = [&told](const QString& text) { told << text; };
            StatsRecorder recorder(tell);
            recorder.PlayerLoaded(profile, "Ann", 5000, 0);
            const HandCards cards{1, 2, 3, 4, 6};
            recorder.HandDealt(cards, 250);
            recorder.HandDrawn(cards, HandHolds{}, kNothing, 0);
            recorder.HandCompleted(0, 4750, 0);
            recorder.RecentHands(1); // waits for the writes
            practice::ProgressFile progress(profile, tell);
            progress.Add(practice::DrillKind::Random, practice::Check{});
            try {
                progress.Save();
            } catch (const IoError& error) {
                told << error.what();
            }
            return told.join('|').toUtf8();
        });
        const QString report = QString::fromUtf8(child.Report());
        QVERIFY(child.End());
        QVERIFY2(!report.contains('|') && report.contains("\"" + path + "\"") && report.contains("read-only"),
                 qPrintable(report));
        QCOMPARE(FileBytes(path), QByteArray("damaged\r\n"));
        QCOMPARE(FolderEntries(dir.path()), QStringList({"Ann.qnh", "Ann.qnp", "Ann.qns", "Ann.qnt"}));
    }

    // A write that runs out of room half-way. A read-only folder stops nobody when we
    // run as root, so the disk filling up is played by a file size limit in a child
    // process: the kernel takes the first bytes, then refuses with EFBIG (SIGXFSZ
    // ignored), the way a full disk cuts a file short.
    void failedSaveKeepsOldFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Ann.qnt");
        WritePlayerFile(path, PlayerRecord{"Ann", 4750, 1});
        const QByteArray before = FileBytes(path);
        const PlayerRecord bigger{QString(4096, QLatin1Char('A')), 123, 2};

        Child child([&] {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 64;
            ::setrlimit(RLIMIT_FSIZE, &limit);
            return Raised([&] { WritePlayerFile(path, bigger); });
        });
        QCOMPARE(child.Report(), QByteArray("File too large"));
        QVERIFY(child.End());
        QCOMPARE(FileBytes(path), before);
        QCOMPARE(FolderEntries(dir.path()), QStringList{"Ann.qnt"});

        // Without the limit the same save goes through, so the limit was the cause.
        WritePlayerFile(path, bigger);
        QCOMPARE(FileBytes(path), JoinLines(PlayerLines(bigger)));
    }

    // A profile is saved at every name length the system takes for its file: the save's
    // temporary file must not make the name longer. Each name is created and then
    // saved again over itself, as New and then the closing do.
    void saveAtNameLimits_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("error");
        QTest::newRow("245 letters") << QString(245, 'x') << "";
        QTest::newRow("251 letters, 255 bytes with the extension") << QString(251, 'x') << "";
        QTest::newRow("125 two-byte letters and one, 255 bytes") << QString(125, QChar(0xE9)) + "x"
                                                                 << "";
        QTest::newRow("252 letters, one byte too many") << QString(252, 'x') << "File name too long";
    }
    void saveAtNameLimits() {
        QFETCH(QString, name);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString path = dir.filePath(name + ".qnt");
        for (const std::int32_t cash : {kFreshCash, 4750}) {
            const PlayerRecord record{name, cash, 1};
            QCOMPARE(QString(Raised([&] { WritePlayerFile(path, record); })),
                     error.isEmpty() ? "no error" : error);
            if (error.isEmpty())
                QCOMPARE(FileBytes(path), JoinLines(PlayerLines(record)));
            QCOMPARE(FolderEntries(dir.path()), error.isEmpty() ? QStringList{name + ".qnt"} : QStringList());
        }
    }

    // Write failures carry the system's own message, as read failures do, and leave
    // whatever was there as it was.
    void saveRefused_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("error");
        QTest::newRow("a folder in place of the file") << "folder"
                                                       << "Is a directory";
        QTest::newRow("a file without write permission") << "read-only file"
                                                         << "Permission denied";
        QTest::newRow("a read-only folder")
            << "read-only folder" << (::geteuid() == 0 ? "Read-only file system" : "Permission denied");
    }
    void saveRefused() {
        QFETCH(QString, kind);
        QFETCH(QString, error);
        const PlayerRecord record{"Ann", 4750, 1};
        if (kind == "folder") {
            QTemporaryDir dir;
            QVERIFY(QDir(dir.path()).mkdir("Ann.qnt"));
            QCOMPARE(QString(Raised([&] { WritePlayerFile(dir.filePath("Ann.qnt"), record); })), error);
            QVERIFY(QFileInfo(dir.filePath("Ann.qnt")).isDir());
            QCOMPARE(FolderEntries(dir.path()), QStringList{"Ann.qnt"});
        } else if (kind == "read-only file") {
            // The folder is open to all, so only the file's own permission stops the save;
            // as root the save runs in a child that has become the user "nobody".
            QTemporaryDir dir;
            const QString path = dir.filePath("Ann.qnt");
            PutFile(path, "old");
            QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0444), 0);
            Child child([&] {
                if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                    return QByteArray("cannot become nobody");
                return Raised([&] { WritePlayerFile(path, record); });
            });
            QCOMPARE(QString(child.Report()), error);
            QVERIFY(child.End());
            QCOMPARE(FileBytes(path), QByteArray("old"));
            QCOMPARE(FolderEntries(dir.path()), QStringList{"Ann.qnt"});
        } else {
            ReadOnlyFolder folder("Ann.qnt", "old");
            if (!folder.Ready())
                SKIP_UNLESS_CI("no read-only folder can be made here");
            QCOMPARE(QString(Raised([&] { WritePlayerFile(folder.Path() + "Ann.qnt", record); })), error);
            QCOMPARE(FileBytes(folder.Path() + "Ann.qnt"), QByteArray("old"));
            QCOMPARE(folder.Entries(), QStringList{"Ann.qnt"});
        }
    }

    // A symbolic link in the profile's place is replaced by the profile, never followed
    // out of the folder, whether its target exists or not.
    void saveReplacesLinks_data() {
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("dangling link") << false;
        QTest::newRow("link to a file elsewhere") << true;
    }
    void saveReplacesLinks() {
        QFETCH(bool, targetExists);
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkdir("game") && QDir(root.path()).mkdir("elsewhere"));
        const QString outside = root.filePath("elsewhere/Ann.qnt");
        if (targetExists)
            PutFile(outside, "theirs");
        const QString path = root.filePath("game/Ann.qnt");
        QVERIFY(QFile::link(outside, path));

        WritePlayerFile(path, PlayerRecord{"Ann", kFreshCash, 0});
        QVERIFY(!QFileInfo(path).isSymLink());
        QCOMPARE(FileBytes(path), Profile("Ann", "5000", "0"));
        QCOMPARE(FolderEntries(root.filePath("elsewhere")),
                 targetExists ? QStringList{"Ann.qnt"} : QStringList());
        if (targetExists)
            QCOMPARE(FileBytes(outside), QByteArray("theirs"));
    }

    // A new file gets the permissions the umask allows; a saved one keeps its own.
    void savePermissions() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Ann.qnt");
        const mode_t mask = ::umask(022);
        WritePlayerFile(path, PlayerRecord{"Ann", 1, 0});
        ::umask(mask);
        const auto mode = [&] {
            struct stat status {};
            ::stat(QFile::encodeName(path).constData(), &status);
            return int(status.st_mode & 07777);
        };
        QCOMPARE(mode(), 0644);
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0640), 0);
        WritePlayerFile(path, PlayerRecord{"Ann", 2, 0});
        QCOMPARE(mode(), 0640);
    }

    // A player held by one lock object is refused to every other, in this process and
    // in another, until it is let go.
    // Saving during play: nothing before a player is loaded, the first failure of the
    // run reported and the later ones not, and what the profile holds followed through
    // the failures to the next write that succeeds.
    void autoSave() {
        QTemporaryDir root;
        const QString folder = root.path() + "/players";
        const QString path = folder + "/Ann.qnt";
        QStringList reports;
        AutoSave save([&](const IoError& error) { reports << error.BoxText(); });
        QDir().mkpath(folder);
        save.HandCompleted(250, 4750, 0);
        QVERIFY(!QFile::exists(path));

        QDir(folder).removeRecursively();
        save.PlayerLoaded(path, "Ann", 5000, 1);
        save.HandCompleted(0, 4750, 1);
        save.LoanTaken(5750, 2);
        QCOMPARE(reports, QStringList{"No such file or directory."});
        QCOMPARE(save.Stored().cash, 5000);
        QCOMPARE(save.Stored().loans, 1);

        QVERIFY(QDir().mkpath(folder));
        save.HandCompleted(500, 6250, 2);
        QCOMPARE(FileBytes(path), JoinLines(PlayerLines({"Ann", 6250, 2})));
        QCOMPARE(save.Stored().cash, 6250);
        QCOMPARE(save.Stored().loans, 2);
        QCOMPARE(reports.size(), 1);
        // Reset Player writes the fresh profile itself.
        save.PlayerReset(5000, 0);
        QCOMPARE(save.Stored().cash, 5000);
        QCOMPARE(save.Stored().loans, 0);

        // The deal writes the cash after the bet: a game killed before the draw, or with
        // a win on offer for the double-up, keeps the bet lost and the win not banked.
        save.StakeTaken(250, 4750, 0);
        QCOMPARE(FileBytes(path), JoinLines(PlayerLines({"Ann", 4750, 0})));
        // The cards dealt change nothing on disk.
        save.HandDealt({1, 2, 3, 4, 5}, 250);
        QCOMPARE(FileBytes(path), JoinLines(PlayerLines({"Ann", 4750, 0})));
        save.HandDrawn({1, 2, 3, 4, 5}, {}, kJacksOrBetter, 250);
        save.DoubleUpOffered(250);
        QCOMPARE(FileBytes(path), JoinLines(PlayerLines({"Ann", 4750, 0})));
        save.HandCompleted(500, 5250, 0);
        QCOMPARE(FileBytes(path), JoinLines(PlayerLines({"Ann", 5250, 0})));
        // A loan between hands, then a deal that takes it all.
        save.LoanTaken(6250, 1);
        save.StakeTaken(6250, 0, 1);
        QCOMPARE(FileBytes(path), JoinLines(PlayerLines({"Ann", 0, 1})));
        QCOMPARE(reports.size(), 1);
    }

    void lockRefusedWhileHeld() {
        QTemporaryDir dir;
        const QString profile = dir.filePath("Ann Lee.qnt");
        QCOMPARE(PlayerLock::LockPath(profile), dir.filePath("Ann Lee.lck"));
        const auto childTries = [&] {
            Child child([&] { return QByteArray(PlayerLock().Acquire(profile) ? "taken" : "refused"); });
            const QByteArray report = child.Report();
            return child.End() ? report : QByteArray("child failed");
        };

        PlayerLock first;
        QVERIFY(first.Acquire(profile));
        QVERIFY(first.Held());
        PlayerLock second;
        QVERIFY(!second.Acquire(profile));
        QVERIFY(!second.Held());
        QCOMPARE(childTries(), QByteArray("refused"));
        // Another player is free meanwhile.
        QVERIFY(second.Acquire(dir.filePath("Bo.qnt")));

        first.Release();
        QCOMPARE(childTries(), QByteArray("taken"));
        QVERIFY(second.Acquire(profile));
        QCOMPARE(FolderEntries(dir.path()), (QStringList{"Ann Lee.lck", "Bo.lck"}));
    }

    // A copy of the game that is killed while it plays leaves no stale lock.
    void lockOfKilledHolderIsFree() {
        QTemporaryDir dir;
        const QString profile = dir.filePath("Ann.qnt");
        Child playing(
            [&] {
                static PlayerLock lock; // held until the process dies
                return QByteArray(lock.Acquire(profile) ? "holding" : "refused");
            },
            true);
        QCOMPARE(playing.Report(), QByteArray("holding"));
        PlayerLock lock;
        QVERIFY(!lock.Acquire(profile));
        QVERIFY(playing.End(true));
        QVERIFY(lock.Acquire(profile));
    }

    // Each kind of a player's file, named from the folder and the name or from the
    // profile's path, and by everything that keeps such a file.
    void playerFileNames_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stem");
        QTest::newRow("folder ending in a separator") << "/data/game/"
                                                      << "Ann"
                                                      << "/data/game/Ann";
        QTest::newRow("folder without one, blank in the name") << "/data/game"
                                                               << "Ann Lee"
                                                               << "/data/game/Ann Lee";
        QTest::newRow("dots in the name") << "/d/"
                                          << "A.b"
                                          << "/d/A.b";
    }
    void playerFileNames() {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, stem);
        using Kind = PlayerFiles::Kind;
        const std::pair<Kind, QString> kinds[] = {{Kind::Profile, ".qnt"},      {Kind::Lock, ".lck"},
                                                  {Kind::Stats, ".qns"},        {Kind::StatsWriting, ".qnw"},
                                                  {Kind::History, ".qnh"},      {Kind::Progress, ".qnp"},
                                                  {Kind::OldStatsAside, ".qnb"}};
        QCOMPARE(std::size(kinds), std::size(PlayerFiles::kKinds));
        const PlayerFiles files(folder, name);
        const QString profile = files.Profile();
        const PlayerFiles ofProfile = PlayerFiles::OfProfile(profile);
        QCOMPARE(profile, stem + ".qnt");
        QCOMPARE(files.Stem(), stem);
        QCOMPARE(ofProfile.Stem(), stem);
        for (const auto& [kind, extension] : kinds) {
            QCOMPARE(files.Path(kind), stem + extension);
            QCOMPARE(ofProfile.Path(kind), stem + extension);
            // As long as the profile's name: made whenever the profile can be.
            QCOMPARE(files.Path(kind).size(), profile.size());
        }
        QCOMPARE(PlayerLock::LockPath(profile), stem + ".lck");
        QCOMPARE(StatsRecorder::StatsPath(profile), stem + ".qns");
        QCOMPARE(StatsRecorder::WritingPath(profile), stem + ".qnw");
        QCOMPARE(StatsRecorder::HistoryPath(profile), stem + ".qnh");
        QCOMPARE(practice::ProgressFile::PathFor(profile), stem + ".qnp");
        // A path the game never makes, without ".qnt", gets the extensions added.
        QCOMPARE(PlayerFiles::OfProfile(stem).Path(Kind::Lock), stem + ".lck");
        QCOMPARE(PlayerLock::LockPath(stem), stem + ".lck");
    }

    // Deleting a player removes exactly that player's files, the lock held throughout
    // and let go at the end; another player's stay, the one whose name begins with
    // this one's too, and so do files the game does not know.
    void deletePlayerFiles() {
        QTemporaryDir dir;
        const QStringList ann{"Ann.qnt",
                              "Ann.lck",
                              "Ann.qns",
                              "Ann.qnh",
                              "Ann.qnb",
                              "Ann.qnw",
                              "Ann.20261216-052000.qnb",
                              "Ann.20261216-052000-2.qhb",
                              "Ann.qnp",
                              "Ann.20261216-052000.qpb"};
        const QStringList others{"Anna.qnt",           "Anna.qns",
                                 "Anna.qnh",           "Anna.lck",
                                 "Anna.qnp",           "Anna.20261216-052000.qpb",
                                 "Ann.qnt.qns",        "Ann.txt",
                                 "Ann.2026-12-16.qnb", "Anna.20261216-052000.qnb"};
        for (const QString& name : ann + others)
            PutFile(dir.filePath(name), "x");
        const PlayerFiles files(dir.path(), "Ann");
        QStringList present;
        for (const QString& path : files.Present())
            present << QFileInfo(path).fileName();
        QCOMPARE(present, (QStringList{"Ann.qnt", "Ann.lck", "Ann.qns", "Ann.qnw", "Ann.qnh", "Ann.qnp",
                                       "Ann.qnb", "Ann.20261216-052000.qnb", "Ann.20261216-052000-2.qhb",
                                       "Ann.20261216-052000.qpb"}));

        // As the chooser does it: the lock taken first, then the files deleted.
        PlayerLock lock;
        QVERIFY(lock.Acquire(files.Profile()));
        QCOMPARE(files.Delete(lock), PlayerFiles::Deletion::Deleted);
        QVERIFY(!lock.Held());
        QDir folder(dir.path());
        QStringList left = others;
        left.sort();
        QCOMPARE(folder.entryList(QDir::Files, QDir::Name), left);
        QVERIFY(files.Present().isEmpty());

        // A profile that stays keeps its statistics too.
        QVERIFY(folder.mkpath("Cy.qnt/inside"));
        PutFile(dir.filePath("Cy.qns"), "x");
        QCOMPARE(PlayerFiles(dir.path(), "Cy").Delete(lock), PlayerFiles::Deletion::ProfileStays);
        QVERIFY(QFile::exists(dir.filePath("Cy.qns")));
        QVERIFY(!lock.Held());
    }

    // While another copy of the game plays the player, deleting it touches nothing.
    void deleteRefusedWhileLocked() {
        QTemporaryDir dir;
        const PlayerFiles ann(dir.path(), "Ann");
        for (const char* name : {"Ann.qnt", "Ann.qns", "Ann.qnp", "Anna.qnt"})
            PutFile(dir.filePath(name), "x");
        Child playing(
            [&] {
                static PlayerLock lock; // held until the process dies
                return QByteArray(lock.Acquire(ann.Profile()) ? "holding" : "refused");
            },
            true);
        QCOMPARE(playing.Report(), QByteArray("holding"));
        PlayerLock lock;
        // Holding another player's lock gives no right to this one's files.
        QVERIFY(lock.Acquire(dir.filePath("Anna.qnt")));
        QCOMPARE(ann.Delete(lock), PlayerFiles::Deletion::InUse);
        QVERIFY(!lock.Held());
        QCOMPARE(FolderEntries(dir.path()),
                 (QStringList{"Ann.lck", "Ann.qnp", "Ann.qns", "Ann.qnt", "Anna.lck", "Anna.qnt"}));
        QVERIFY(playing.End(true));
        QCOMPARE(ann.Delete(lock), PlayerFiles::Deletion::Deleted);
        QCOMPARE(FolderEntries(dir.path()), (QStringList{"Anna.lck", "Anna.qnt"}));
    }

    // Every file the game keeps is opened without waiting: a named pipe or a device in
    // its place is refused at once, named in the message, and left where it is. (A
    // blocking open would hang this test until the test runner's time-out.)
    void nonRegularFilesRefused_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("file");
        for (const char* kind : {"pipe", "device"})
            for (const char* file : {"Ann.qnt", "Quintrel.ini", "Quintrel.prefs", "Ann.lck"})
                // (A device is reached through a link, which the lock file refuses as such.)
                if (QString(kind) == "pipe" || QString(file) != "Ann.lck")
                    QTest::newRow(qPrintable(QString("%1 as %2").arg(kind, file)))
                        << QString(kind) << QString(file);
    }
    void nonRegularFilesRefused() {
        QFETCH(QString, kind);
        QFETCH(QString, file);
        QTemporaryDir dir;
        const QString folder = dir.path() + "/";
        const QString path = folder + file;
        if (kind == "pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else
            QVERIFY(QFile::link("/dev/null", path));
        const QByteArray refused =
            "\"" + QFile::encodeName(path) +
            "\" is not a regular file (a named pipe, a device or a socket), so the game "
            "leaves it alone. Move it away or remove it to go on";
        // Reading, and writing over it.
        std::vector<std::function<void()>> actions;
        if (file == "Ann.qnt") {
            actions.push_back([&] {
                PlayerRecord record;
                ReadPlayerFile(path, record);
            });
            if (kind == "pipe")
                actions.push_back([&] { WritePlayerFile(path, PlayerRecord{"Ann", 1, 0}); });
        } else if (file == "Quintrel.ini") {
            actions.push_back([&] {
                SettingsRecord record;
                ReadSettingsFile(path, record);
            });
        } else if (file == "Quintrel.prefs") {
            actions.push_back([&] { Prefs::Load(folder); });
        } else {
            actions.push_back([&] {
                PlayerLock lock;
                lock.Acquire(folder + "Ann.qnt");
            });
        }
        for (const auto& action : actions)
            QCOMPARE(Raised(action), refused);
        struct stat status {};
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &status), 0);
        QVERIFY(kind == "pipe" ? S_ISFIFO(status.st_mode) : S_ISLNK(status.st_mode));
    }

    // A file read with a limit is refused unread when larger, whatever its contents.
    void readBytesLimit() {
        QTemporaryDir dir;
        const QString path = dir.filePath("big");
        PutFile(path, QByteArray(1001, '\n'));
        QCOMPARE(ReadBytes(path, 1001).size(), 1001);
        QString refused;
        try {
            ReadBytes(path, 1000);
        } catch (const IoError& error) {
            QCOMPARE(error.Refused(), IoError::Refusal::TooLarge);
            refused = error.BoxText();
        }
        QCOMPARE(refused, "\"" + path + "\" is far larger than any the game writes.");
    }

    // A link in the lock file's place is not followed: no file is made elsewhere.
    void lockFileLinkRefused() {
        QTemporaryDir dir;
        QVERIFY(QFile::link(dir.filePath("elsewhere.txt"), dir.filePath("Ann.lck")));
        PlayerLock lock;
        QCOMPARE(Raised([&] { lock.Acquire(dir.filePath("Ann.qnt")); }),
                 "\"" + QFile::encodeName(dir.filePath("Ann.lck")) +
                     "\" is a symbolic link, and the game never writes through one. Move it away to go on");
        QVERIFY(!lock.Held());
        QCOMPARE(FolderEntries(dir.path()), QStringList{"Ann.lck"});
    }

    // A writable program folder keeps everything; the probe leaves nothing behind.
    void dataFolderWritable() {
        QTemporaryDir dir;
        const QString programDir = dir.path() + "/";
        QVERIFY(CanWriteIn(programDir));
        QCOMPARE(ChooseDataDir(programDir), programDir);
        QCOMPARE(FolderEntries(dir.path()), QStringList());
        QVERIFY(!CanWriteIn(dir.filePath("missing")));
    }

    // A program folder the game cannot write to sends its files to the user's own
    // data folder, which is made on first use.
    void dataFolderReadOnly() {
        ReadOnlyFolder programDir("Quintimg.dll", "cards");
        if (!programDir.Ready())
            SKIP_UNLESS_CI("no read-only folder can be made here");
        QTemporaryDir home;
        const QByteArray oldData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath("share")));

        QVERIFY(!CanWriteIn(programDir.Path()));
        const QString chosen = ChooseDataDir(programDir.Path());

        oldData.isNull() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", oldData);
        QCOMPARE(chosen, home.filePath("share/quintrel/"));
        QVERIFY(QFileInfo(chosen).isDir());
        QCOMPARE(programDir.Entries(), QStringList{"Quintimg.dll"});
    }

    void prefsRoundTrip() {
        QTemporaryDir dir;
        const QString folder = dir.path() + "/";
        Prefs prefs = Prefs::Load(folder);
        QCOMPARE(prefs.value("advisor.shown", "default"), QString("default"));
        QCOMPARE(FolderEntries(dir.path()), QStringList());

        prefs.setValue("advisor.shown", true);
        prefs.setValue("advisor.x", -12);
        prefs.setValue("zoom", QString("1.5"));
        prefs.setValue("note", QString::fromUtf8("a=b \\ c\r\nd é"));
        prefs.setValue("empty", QString());
        prefs.setValue("advisor.x", 40); // keeps its place
        prefs.setValue("bad key", QString("x"));
        prefs.Save();
        QCOMPARE(FileBytes(folder + "Quintrel.prefs"),
                 QByteArray("advisor.shown=true\r\nadvisor.x=40\r\nzoom=1.5\r\n"
                            "note=a=b \\\\ c\\r\\nd \xc3\xa9\r\nempty=\r\n"));
        QCOMPARE(FolderEntries(dir.path()), QStringList{"Quintrel.prefs"});

        const Prefs back = Prefs::Load(folder);
        QCOMPARE(back.boolValue("advisor.shown", false), true);
        QCOMPARE(back.intValue("advisor.x", 0), 40);
        QCOMPARE(back.value("zoom"), QString("1.5"));
        QCOMPARE(back.value("note"), QString::fromUtf8("a=b \\ c\r\nd é"));
        QCOMPARE(back.value("empty", "default"), QString());
        QCOMPARE(back.value("bad key", "default"), QString("default"));
    }

    // Damage costs only the damaged lines; keys this version does not know survive.
    void prefsDamaged() {
        QTemporaryDir dir;
        const QString folder = dir.path() + "/";
        PutFile(folder + "Quintrel.prefs", QByteArray("zoom=2\n"
                                                      "no equals sign\r\n"
                                                      "=no key\r"
                                                      "bad key=1\r\n"
                                                      "\xff\xfe=\x01\r\n"
                                                      "\r\n"
                                                      "future.option=keep me\\q\r\n"
                                                      "warning=maybe\r\n"
                                                      "advisor.x=12abc\r\n"
                                                      "zoom=3"));
        Prefs prefs = Prefs::Load(folder);
        QCOMPARE(prefs.intValue("zoom", 1), 3);
        QCOMPARE(prefs.boolValue("warning", true), true);
        QCOMPARE(prefs.boolValue("warning", false), false);
        QCOMPARE(prefs.intValue("advisor.x", 7), 7);
        QCOMPARE(prefs.value("future.option"), QString("keep me\\q"));
        prefs.setValue("warning", false);
        prefs.Save();
        QCOMPARE(FileBytes(folder + "Quintrel.prefs"),
                 QByteArray("zoom=3\r\nfuture.option=keep me\\\\q\r\nwarning=false\r\nadvisor.x=12abc\r\n"));
    }

    // The extra file never touches the nine-line settings file beside it, and fails
    // the way the other files fail.
    void prefsBesideSettings() {
        QTemporaryDir dir;
        const QString folder = dir.path() + "/";
        WriteSettingsFile(folder + "Quintrel.ini", SettingsRecord{}, true, folder);
        const QByteArray settings = FileBytes(folder + "Quintrel.ini");
        Prefs prefs = Prefs::Load(folder);
        prefs.setValue("deck.fourColours", true);
        prefs.Save();
        QCOMPARE(FileBytes(folder + "Quintrel.ini"), settings);
        QCOMPARE(settings.count("\r\n"), 9);

        QVERIFY(QFile::remove(folder + "Quintrel.prefs"));
        QVERIFY(QDir(folder).mkdir("Quintrel.prefs"));
        QCOMPARE(Raised([&] { Prefs::Load(folder); }), QByteArray("Is a directory"));
        QCOMPARE(Raised([&] { prefs.Save(); }), QByteArray("Is a directory"));
        QCOMPARE(FileBytes(folder + "Quintrel.ini"), settings);
    }

    // Two copies of the game share the file: each writes only the keys it changed, over
    // the file as the other left it; a value set to what it already was is no change.
    void prefsTwoCopies() {
        QTemporaryDir dir;
        const QString folder = dir.path() + "/";
        PutFile(folder + "Quintrel.prefs", "zoom=100\r\nadvisor.x=5\r\nfuture=kept\r\n");
        Prefs first = Prefs::Load(folder);
        Prefs second = Prefs::Load(folder);
        first.setValue("zoom", QString("150"));
        first.setValue("advisor.x", 5);
        second.setValue("advisor.x", 40);
        second.setValue("deck.fourcolour", true);
        first.Save();
        second.Save();
        QCOMPARE(FileBytes(folder + "Quintrel.prefs"),
                 QByteArray("zoom=150\r\nadvisor.x=40\r\nfuture=kept\r\ndeck.fourcolour=true\r\n"));
        // What a copy saved once it does not write again: the other's later change stays.
        PutFile(folder + "Quintrel.prefs", "zoom=200\r\n");
        first.setValue("advisor.y", 3);
        first.Save();
        QCOMPARE(FileBytes(folder + "Quintrel.prefs"), QByteArray("zoom=200\r\nadvisor.y=3\r\n"));
    }

    // 50,000 keys read and written back whole (the time they take is in bench_prefs).
    void prefsManyKeys() {
        QTemporaryDir dir;
        const QString folder = dir.path() + "/";
        QByteArray text;
        for (int i = 0; i < 50000; ++i)
            text += "key." + QByteArray::number(i) + "=" + QByteArray::number(i * 7) + "\r\n";
        PutFile(folder + "Quintrel.prefs", text + "key.17=last\r\n");
        Prefs prefs = Prefs::Load(folder);
        QCOMPARE(prefs.intValue("key.49999", 0), 49999 * 7);
        QCOMPARE(prefs.value("key.17"), QString("last"));
        prefs.setValue("key.0", QString("changed"));
        prefs.Save();
        QCOMPARE(FileBytes(folder + "Quintrel.prefs"), QByteArray(text)
                                                           .replace("key.0=0\r\n", "key.0=changed\r\n")
                                                           .replace("key.17=119\r\n", "key.17=last\r\n"));
    }

    // A file far larger than the game writes is refused by Load; at the start it is set
    // aside under a name of its own (the newest five kept) and the choices begin afresh.
    void prefsHugeSetAside() {
        QTemporaryDir dir;
        const QString folder = dir.path() + "/";
        const QByteArray huge = "zoom=200\r\n" + QByteArray(Prefs::kMaxFileBytes, '\n');
        QString setAside;
        QStringList copies;
        for (int i = 0; i < 6; ++i) {
            PutFile(folder + "Quintrel.prefs", huge);
            QCOMPARE(Raised([&] { Prefs::Load(folder); }), "\"" +
                                                               QFile::encodeName(folder + "Quintrel.prefs") +
                                                               "\" is far larger than any the game writes");
            const QDateTime now(QDate(2026, 12, 17), QTime(9, i, 0), Qt::UTC);
            Prefs prefs = Prefs::LoadOrSetAside(folder, now, setAside);
            QCOMPARE(setAside,
                     folder + QString("Quintrel.20261217-09%1").arg(i, 2, 10, QChar('0')) + "00.prefs");
            QCOMPARE(prefs.value("zoom", "none"), QString("none"));
            copies << QFileInfo(setAside).fileName();
        }
        QCOMPARE(QFileInfo(folder + copies.last()).size(), qint64(huge.size()));
        QCOMPARE(FolderEntries(dir.path()), copies.mid(1));
        // A file within the limit is read as it is.
        PutFile(folder + "Quintrel.prefs", "zoom=200\r\n");
        QCOMPARE(Prefs::LoadOrSetAside(folder, QDateTime::currentDateTimeUtc(), setAside).intValue("zoom", 0),
                 200);
        QVERIFY(setAside.isEmpty());
    }

    void writeIntoMissingFolder() {
        QTemporaryDir dir;
        const QString path = dir.filePath("gone/Ann.qnt");
        QString raised;
        try {
            WritePlayerFile(path, PlayerRecord{"Ann", 1, 0});
        } catch (const IoError& e) {
            raised = e.BoxText();
        }
        QCOMPARE(raised, QString("No such file or directory."));
        QVERIFY(FolderEntries(dir.path()).isEmpty());
    }

    // A name in another encoding than UTF-8 (Latin-1 here, as older profiles hold it)
    // is written back byte for byte, beside UTF-8 in the same line and at its ends.
    void nameBytesKept_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("Latin-1") << QByteArray("Zo\xeb M\xfcller");
        QTest::newRow("mixed") << QByteArray("Zo\xc3\xab and Zo\xeb");
        QTest::newRow("cut sequence at the end") << QByteArray("Ann\xe2\x82");
        QTest::newRow("overlong slash") << QByteArray("\xc0\xaf");
        QTest::newRow("encoded surrogate") << QByteArray("\xed\xb2\x80x");
    }
    void nameBytesKept() {
        QFETCH(QByteArray, name);
        QTemporaryDir dir;
        const QString path = dir.filePath("Zoe.qnt");
        const QByteArray bytes = "[Name]\r\n" + name + "\r\n[Money]\r\n4750\r\n[Loans]\r\n1\r\n";
        PutFile(path, bytes);
        PlayerRecord record;
        ReadPlayerFile(path, record);
        QCOMPARE(record.cash, 4750);
        WritePlayerFile(path, record);
        QCOMPARE(FileBytes(path), bytes);
        // Valid UTF-8 still reads as the text it is; a Latin-1 name shows as Latin-1.
        QCOMPARE(NameFromBytes("Zo\xc3\xab"), QString::fromUtf8("Zo\xc3\xab"));
        QCOMPARE(NameForDisplay(NameFromBytes("Zo\xeb")), QString::fromUtf8("Zo\xc3\xab"));
    }

    // The remedy in a box about a file is chosen from what is wrong at its path now.
    void remedyFitsTheFault_data() {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("file");   // relative to a scratch folder holding "here/Ann.qnt"
        QTest::addColumn<QString>("remedy"); // how the remedy begins
        QTest::newRow("file gone") << ENOENT << "here/Bob.qnt"
                                   << "The file is gone";
        QTest::newRow("folder gone") << ENOENT << "gone/Bob.qnt"
                                     << "Its folder";
        QTest::newRow("file as folder") << ENOTDIR << "here/Ann.qnt/x"
                                        << "A file stands where a folder";
        QTest::newRow("no right to the file") << EACCES << "here/Ann.qnt"
                                              << "You may not use it";
        QTest::newRow("no right to the folder") << EACCES << "here/Bob.qnt"
                                                << "You may not make files";
        QTest::newRow("read-only disk") << EROFS << "here/Ann.qnt"
                                        << "It is on a read-only disk";
        QTest::newRow("disk full") << ENOSPC << "here/Ann.qnt"
                                   << "The disk is full";
    }
    void remedyFitsTheFault() {
        QFETCH(int, error);
        QFETCH(QString, file);
        QFETCH(QString, remedy);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("here"));
        PutFile(dir.filePath("here/Ann.qnt"), kFreshAnnBytes);
        const QString text = FileErrorText(error, dir.filePath(file), "The game goes on.");
        const QStringList lines = text.split('\n');
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines[0], IoError::FromErrno(error).BoxText());
        QCOMPARE(lines[2], dir.filePath(file));
        QVERIFY2(lines[3].startsWith(remedy), qPrintable(text));
        QCOMPARE(lines[5], QString("The game goes on."));
    }

    // Without a home folder the user's data folder has no doubled separator.
    void userDataDirWithoutHome() {
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldData = qgetenv("XDG_DATA_HOME");
        qputenv("HOME", "/");
        qunsetenv("XDG_DATA_HOME");
        const QString folder = UserDataDir();
        qputenv("HOME", oldHome);
        oldData.isNull() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", oldData);
        QCOMPARE(folder, QString("/.local/share/quintrel/"));
    }

    // What a killed copy left while replacing a file goes at the next start; a file of
    // that name still open (a copy writing it now), one changed a moment ago, and
    // everything that is no temporary of the game's stay.
    void leftTemporariesRemoved() {
        QTemporaryDir dir;
        const QString folder = dir.path() + "/";
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const auto put = [&](const QString& name, qint64 ageSeconds) {
            PutFile(folder + name, "x");
            const struct timespec times[2] = {{now.toSecsSinceEpoch() - ageSeconds, 0},
                                              {now.toSecsSinceEpoch() - ageSeconds, 0}};
            QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(folder + name).constData(), times, 0) == 0);
        };
        put(".quintrel-aB3xYz", 3600); // left by a crash
        put(".quintrel-Held01", 3600); // held open below
        put(".quintrel-Fresh1", 0);    // being written a moment ago
        put(".quintrel-short", 3600);  // not a name mkostemp makes
        put(".quintrel-ab_cd!", 3600);
        put("quintrel-aB3xYz", 3600);
        put("Ann.qnt", 3600);
        QVERIFY(QFile::link(folder + "Ann.qnt", folder + ".quintrel-Link01"));
        QVERIFY(QDir(folder).mkdir(".quintrel-Dir001"));
        const int held = ::open(QFile::encodeName(folder + ".quintrel-Held01").constData(), O_WRONLY);
        QVERIFY(held >= 0);
        const int removed = RemoveLeftTemporaries(folder, now);
        ::close(held);
        QCOMPARE(removed, 1);
        QStringList left = FolderEntries(folder);
        left.sort();
        QCOMPARE(left,
                 QStringList({".quintrel-Dir001", ".quintrel-Fresh1", ".quintrel-Held01", ".quintrel-Link01",
                              ".quintrel-ab_cd!", ".quintrel-short", "Ann.qnt", "quintrel-aB3xYz"}));
        // Let go, the one held goes too.
        QCOMPARE(RemoveLeftTemporaries(folder, now), 1);
        QVERIFY(!QFileInfo::exists(folder + ".quintrel-Held01"));
    }

    // In a read-only folder a lock file that is there still locks (through reading); one
    // that is not leaves the player unmarked, without an error and without a file.
    void lockInReadOnlyFolder() {
        {
            ReadOnlyFolder folder("Ann.lck", "");
            if (!folder.Ready())
                SKIP_UNLESS_CI("no read-only folder can be made here");
            PlayerLock first;
            QCOMPARE(first.Take(folder.Path() + "Ann.qnt"), PlayerLock::Taking::Held);
            PlayerLock second;
            QCOMPARE(second.Take(folder.Path() + "Ann.qnt"), PlayerLock::Taking::InUse);
            PlayerLock bob;
            QCOMPARE(bob.Take(folder.Path() + "Bob.qnt"), PlayerLock::Taking::Unmarked);
            QVERIFY(bob.UnmarkedError() == EROFS || bob.UnmarkedError() == EACCES);
            QVERIFY(!bob.Held());
            QVERIFY_THROWS_EXCEPTION(IoError, bob.Acquire(folder.Path() + "Bob.qnt"));
            QCOMPARE(folder.Entries(), QStringList{"Ann.lck"});
        }
        // Where it can be made, a lock file made for a choice that came to nothing goes
        // again; one that was there before stays.
        QTemporaryDir dir;
        PlayerLock lock;
        QCOMPARE(lock.Take(dir.filePath("Ann.qnt")), PlayerLock::Taking::Held);
        lock.Abandon();
        QVERIFY(!lock.Held());
        QCOMPARE(FolderEntries(dir.path()), QStringList());
        PutFile(dir.filePath("Bob.lck"), "");
        QCOMPARE(lock.Take(dir.filePath("Bob.qnt")), PlayerLock::Taking::Held);
        lock.Abandon();
        QCOMPARE(FolderEntries(dir.path()), QStringList{"Bob.lck"});
    }
};

QTEST_GUILESS_MAIN(TestStore)
#include "test_store.moc"

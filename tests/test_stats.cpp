// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files.h"
#include "madehistory.h"
#include "practice/progressfile.h"
#include "rules/cards.h"
#include "stats/handrecord.h"
#include "stats/historyexport.h"
#include "stats/historyreader.h"
#include "stats/playerstats.h"
#include "stats/review.h"
#include "stats/statsadvice.h"
#include "stats/statsrecorder.h"
#include "statsplay.h"
#include "store/playerfiles.h"
#include "store/playerlock.h"
#include "store/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <random>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A recorder with a clock a minute further at every reading, and the texts it told; with
// `behind`, its files are written on a thread of their own, as in the game.
struct Fixture {
    QTemporaryDir dir;
    QStringList told;
    bool toldElsewhere = false; // a text told on another thread than the test's
    int minutes = 0;
    StatsRecorder recorder{[this](const QString& text) {
                               told << text;
                               toldElsewhere |=
                                   QThread::currentThread() != QCoreApplication::instance()->thread();
                           },
                           [this] { return kStart.addSecs(60 * minutes++); }};
    ScriptedTable table{recorder};
    QString profile = dir.filePath("Ann.qnt");

    explicit Fixture(bool behind = false) {
        if (behind)
            recorder.WriteBehindPlay();
        PutFile(profile, "[Name]\r\nAnn\r\n[Money]\r\n5000\r\n[Loans]\r\n0\r\n");
        recorder.PlayerLoaded(profile, "Ann", 5000, 0);
    }
};

void AddBehindRows() {
    QTest::addColumn<bool>("behind");
    QTest::newRow("written at once") << false;
    QTest::newRow("written behind play") << true;
}

QString Counts(const PlayerStats& s) {
    QStringList parts;
    for (const auto c : s.categories)
        parts << QString::number(c);
    return parts.join(' ');
}

const QString kNothingHand = "hand 250 | 2s 5h 9d Jc Kh | 00000 | 3s 6h 8d Tc Ah";
const QString kJacksHand = "hand 100 | Js Jh 3d 7c 9s | 11000 | Js Jh 4d 8c Ts | declined";
const QString kTwoPairHand = "hand 100 | 4s 4h 9d 9c Ks | 11110 | 4s 4h 9d 9c Qh | declined";
const QString kFlushHand = "hand 1000 | 2h 5h 9h Jh Kc | 11110 | 2h 5h 9h Jh Qh | declined";
const QString kTripsHand = "hand 500 | 7s 7h 7d 2c 9s | 11100 | 7s 7h 7d 3c 4s | declined";
const QString kRoyalHand = "hand 50 | Ah Kh Qh Jh 2c | 11110 | Ah Kh Qh Jh Th | declined";

// A made history with what a reader meets: line ends of each kind (CR LF, LF, CR; a CR
// LF split across the reader's blocks is likely among so many), lines that are no hands,
// lines far longer than a hand's (one ending in a whole hand's text, which is no hand
// either), across the reader's blocks, and a last line torn by a crash.
QByteArray DamagedHistory(int hands, unsigned seed) {
    MadeHistory made(seed);
    QByteArray bytes;
    const char* const ends[] = {"\r\n", "\r\n", "\n", "\r"};
    for (int i = 0; i < hands; ++i) {
        bytes += CsvLine(made.Next()) + ends[i % 4];
        if (i % 97 == 5)
            bytes += "not a hand\r\n";
        if (i % 1500 == 700)
            bytes += QByteArray(3 * HistoryReader::kBlock + 7, 'x') + "\r\n";
        if (i % 1500 == 701)
            bytes += QByteArray(HistoryReader::kLongestLine, 'x') + CsvLine(made.Next()) + "\r\n";
    }
    return bytes + CsvLine(made.Next()).left(50);
}

// The whole lines of a text, without their line ends: a line ends at CR LF, LF or CR.
QList<QByteArray> WholeLines(const QByteArray& text) {
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines << text.mid(start, i - start);
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    return lines;
}

// The lines of a history that read as hands, each ended by CR LF.
QByteArray ReadableLines(const QByteArray& history) {
    QByteArray lines;
    for (const QByteArray& line : WholeLines(history))
        if (ParseCsvLine(line))
            lines += line + "\r\n";
    return lines;
}

QStringList TemporaryFiles(const QString& folder) {
    return QDir(folder).entryList({".quintrel-*"}, QDir::Files | QDir::Hidden);
}

} // namespace

class TestStats : public QObject {
    Q_OBJECT
  private slots:
    void recorderTotals_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<qint64>("staked");
        QTest::addColumn<qint64>("paid");
        QTest::addColumn<double>("returnPercent"); // -1: none
        QTest::addColumn<QString>("categories");
        QTest::addColumn<int>("biggestWin");
        QTest::addColumn<int>("bestCategory");
        QTest::addColumn<QString>("doubles"); // offered taken won lost net
        QTest::addColumn<QString>("loans");   // taken repaid bankruptcies

        QTest::newRow("no hands") << "" << 0LL << 0LL << -1.0 << "0 0 0 0 0 0 0 0 0 0" << 0 << -1
                                  << "0 0 0 0 0"
                                  << "0 0 0";
        QTest::newRow("one losing hand")
            << kNothingHand << 250LL << 0LL << 0.0 << "1 0 0 0 0 0 0 0 0 0" << 0 << 0 << "0 0 0 0 0"
            << "0 0 0";
        QTest::newRow("jacks give the stake back")
            << kJacksHand << 100LL << 100LL << 100.0 << "0 1 0 0 0 0 0 0 0 0" << 100 << 1 << "1 0 0 0 0"
            << "0 0 0";
        QTest::newRow("mixed stakes")
            << kNothingHand + ";" + kTwoPairHand + ";" + kFlushHand + ";" + kTripsHand << 1850LL << 6700LL
            << 6700.0 / 18.5 << "1 0 1 1 0 1 0 0 0 0" << 5000 << 5 << "3 0 0 0 0"
            << "0 0 0";
        QTest::newRow("double-up won and lost: the return counts the pay table only")
            << kTwoPairHand.chopped(8) + "won;" + kTripsHand.chopped(8) + "lost" << 600LL << 1700LL
            << 1700.0 / 6 << "0 0 1 1 0 0 0 0 0 0" << 400 << 3 << "2 2 1 1 -1300"
            << "0 0 0";
        QTest::newRow("royal flush pays flat") << kRoyalHand << 50LL << 1000000LL << 2000000.0
                                               << "0 0 0 0 0 0 0 0 0 1" << 1000000 << 9 << "1 0 0 0 0"
                                               << "0 0 0";
        QTest::newRow("loans taken and two repaid")
            << "loan;loan;" + kNothingHand + ";settle 2 0" << 250LL << 0LL << 0.0 << "1 0 0 0 0 0 0 0 0 0"
            << 0 << 0 << "0 0 0 0 0"
            << "2 2 0";
        QTest::newRow("bankrupt after playing")
            << "loan;loan;loan;" + kNothingHand + ";settle 3 3 bankrupt" << 250LL << 0LL << 0.0
            << "1 0 0 0 0 0 0 0 0 0" << 0 << 0 << "0 0 0 0 0"
            << "3 0 1";
    }
    void recorderTotals() {
        QFETCH(QString, script);
        QFETCH(qint64, staked);
        QFETCH(qint64, paid);
        QFETCH(double, returnPercent);
        QFETCH(QString, categories);
        QFETCH(int, biggestWin);
        QFETCH(int, bestCategory);
        QFETCH(QString, doubles);
        QFETCH(QString, loans);
        Fixture f;
        f.table.Play(script);

        // This run and the player's life agree after a first session, and the life's
        // figures survive a reload from the file.
        StatsRecorder reloaded({});
        reloaded.PlayerLoaded(f.profile, "Ann", 0, 0);
        for (const PlayerStats* s : {&f.recorder.Session(), &f.recorder.Lifetime(), &reloaded.Lifetime()}) {
            qint64 hands = 0;
            for (const QString& count : categories.split(' '))
                hands += count.toLongLong();
            QCOMPARE(qint64(s->hands), hands);
            QCOMPARE(qint64(s->staked), staked);
            QCOMPARE(qint64(s->paid), paid);
            if (returnPercent < 0)
                QVERIFY(!s->ReturnPercent());
            else
                QCOMPARE(*s->ReturnPercent(), returnPercent);
            QCOMPARE(Counts(*s), categories);
            QCOMPARE(s->biggestWin, biggestWin);
            QCOMPARE(s->bestCategory, bestCategory);
            QCOMPARE(QString("%1 %2 %3 %4 %5")
                         .arg(s->doubleOffered)
                         .arg(s->doubleTaken)
                         .arg(s->doubleWon)
                         .arg(s->doubleLost)
                         .arg(s->doubleNet),
                     doubles);
            QCOMPARE(QString("%1 %2 %3").arg(s->loansTaken).arg(s->loansRepaid).arg(s->bankruptcies), loans);
        }
        QVERIFY(reloaded.Session() == PlayerStats{});
        QCOMPARE(f.told, QStringList());
    }

    // A player saved bankrupt with nothing is declared bankrupt again at every closing;
    // that is one bankruptcy, not one a run.
    void bankruptcyCountedOnce() {
        Fixture f;
        f.table.Play("loan;loan;loan;" + kNothingHand + ";settle 3 3 bankrupt");
        QCOMPARE(f.recorder.Lifetime().bankruptcies, std::int64_t(1));
        f.recorder.PlayerLoaded(f.profile, "Ann", 0, 3);
        f.recorder.LoansSettled(3, 3, 0, true);
        QCOMPARE(f.recorder.Lifetime().bankruptcies, std::int64_t(1));
        // With cash left from an earlier run the closing does count.
        f.recorder.PlayerLoaded(f.profile, "Ann", 600, 3);
        f.recorder.LoansSettled(3, 3, 0, true);
        QCOMPARE(f.recorder.Lifetime().bankruptcies, std::int64_t(2));
    }

    void lifetimeAddsUpAcrossRuns() {
        Fixture f;
        f.table.Play(kJacksHand + ";" + kFlushHand);
        f.recorder.PlayerLoaded(f.profile, "Ann", f.table.cash, 0);
        QCOMPARE(f.recorder.Session().hands, std::int64_t(0));
        f.table.Play(kTripsHand);
        QCOMPARE(f.recorder.Session().hands, std::int64_t(1));
        QCOMPARE(f.recorder.Session().staked, std::int64_t(500));
        QCOMPARE(f.recorder.Lifetime().hands, std::int64_t(3));
        QCOMPARE(f.recorder.Lifetime().staked, std::int64_t(1600));
        QCOMPARE(f.recorder.Lifetime().bestCategory, kFlush);
        // The best hand keeps the first time it was reached.
        QCOMPARE(f.recorder.Lifetime().bestTime, kStart.addSecs(60));
        QCOMPARE(CardsText(f.recorder.Lifetime().bestCards), "2h 5h 9h Jh Qh");
        QCOMPARE(f.recorder.RecentHands(100).size(), std::size_t(3));
        QCOMPARE(f.recorder.RecentHands(2).front().stake, 1000);
    }

    void advisorCostAndPerfectShares() {
        Fixture f;
        // Hands are told apart by their stake.
        const std::map<std::int32_t, HoldAdvice> advice{{100, {120.0, 120.0, true}},
                                                        {500, {600.0, 450.0, false}},
                                                        {1000, {1300.0, 1299.9999999999, true}}};
        f.recorder.SetHoldAdvisor([&](const HandCards&, const HandHolds&, std::int32_t stake) {
            return advice.count(stake) ? std::optional(advice.at(stake)) : std::nullopt;
        });
        f.table.Play(kJacksHand + ";" + kTripsHand + ";" + kFlushHand + ";" + kNothingHand);
        const PlayerStats& s = f.recorder.Lifetime();
        QCOMPARE(s.advisedHands, std::int64_t(3));
        QCOMPARE(s.advisedStaked, std::int64_t(1600));
        QCOMPARE(s.bestHolds, std::int64_t(2));
        QCOMPARE(s.holdCost, 150.0);
        QCOMPARE(*s.HoldCostPercent(), 100.0 * 150 / 1600);
        const auto history = f.recorder.RecentHands(10);
        QCOMPARE(history[1].bestValue, std::optional(600.0));
        QCOMPARE(history[1].chosenValue, std::optional(450.0));
        QCOMPARE(history[2].chosenValue, std::optional(1300.0));
        QVERIFY(!history[3].bestValue && !history[3].chosenValue);
        QVERIFY(!PlayerStats{}.HoldCostPercent());

        // Perfect play's shares are weighed by the hands played at each stake.
        f.table.Play(kNothingHand);
        auto perfect = [](std::int32_t stake) -> std::optional<CategoryShares> {
            CategoryShares shares{};
            shares[0] = stake == 250 ? 0.5 : 0.6;
            shares[1] = 1 - shares[0];
            return shares;
        };
        // Stakes 100, 500, 1000 once each and 250 twice.
        const auto weighed = s.PerfectShares(perfect);
        QVERIFY(weighed);
        QCOMPARE((*weighed)[0], (3 * 0.6 + 2 * 0.5) / 5);
        QCOMPARE((*weighed)[1], (3 * 0.4 + 2 * 0.5) / 5);
        QVERIFY(!s.PerfectShares([](std::int32_t) { return std::optional<CategoryShares>(); }));
        QVERIFY(!PlayerStats{}.PerfectShares(perfect));
    }

    void csvRoundTrip() {
        Fixture f;
        f.recorder.SetHoldAdvisor([](const HandCards&, const HandHolds&, std::int32_t stake) {
            return stake == 50 ? std::optional(HoldAdvice{49.75, 12.5, false}) : std::nullopt;
        });
        f.table.Play(kRoyalHand.chopped(8) + "won;loan;" + kNothingHand + ";" + kJacksHand.chopped(8) +
                     "lost");
        const QString csv = f.dir.filePath("export.csv");
        const auto exported = f.recorder.ExportHistory(csv);
        exported->Wait();
        QVERIFY(exported->Written());
        QCOMPARE(exported->Hands(), 3);
        const QByteArray bytes = FileBytes(csv);
        const QList<QByteArray> lines = bytes.split('\n');
        QCOMPARE(lines.size(), 5); // header, three hands, nothing after the last line end
        QCOMPARE(lines[0], "time,stake,dealt,held,drawn,category,hand,win,double_up,win_after_double_up,"
                           "best_hold_value,chosen_hold_value,cash,loans,loans_taken\r");
        QCOMPARE(lines[1], "2026-12-16T05:20:00Z,50,Ah Kh Qh Jh 2c,Ah Kh Qh Jh,Ah Kh Qh Jh Th,9,Royal Flush,"
                           "1000000,won,2000000,49.75,12.50,2004950,0,0\r");
        QCOMPARE(lines[2],
                 "2026-12-16T05:21:00Z,250,2s 5h 9d Jc Kh,,3s 6h 8d Tc Ah,0,Nothing,0,,0,,,2005700,1,1\r");
        QCOMPARE(lines[3],
                 "2026-12-16T05:22:00Z,100,Js Jh 3d 7c 9s,Js Jh,Js Jh 4d 8c Ts,1,Jacks or Better,100,"
                 "lost,0,,,2005600,1,0\r");

        // Read back, the export gives the hands as recorded.
        const std::vector<HandRecord> back = HandsInFile(csv);
        QCOMPARE(back.size(), std::size_t(3));
        HandRecord royal;
        royal.time = kStart;
        royal.stake = 50;
        royal.dealt = Deal("Ah Kh Qh Jh 2c");
        royal.held = Holds("11110");
        royal.drawn = Deal("Ah Kh Qh Jh Th");
        royal.category = kRoyalFlush;
        royal.win = 1000000;
        royal.doubleUp = HandRecord::DoubleUp::Won;
        royal.winAfterDouble = 2000000;
        royal.bestValue = 49.75;
        royal.chosenValue = 12.5;
        royal.cash = 2004950;
        QVERIFY(back[0] == royal);
        QCOMPARE(back[1].loansTaken, 1);
        QCOMPARE(back[1].held, HandHolds{});
        QVERIFY(back[2].doubleUp == HandRecord::DoubleUp::Lost);
        QVERIFY(back == f.recorder.RecentHands(10));
    }

    // The review's index and the hand reader of the statistics, the export and the drills
    // take a line as a hand or not alike: lines play could write, the same lines damaged at
    // random, and lines a hand or a tool could have made, each of which one of them once
    // read otherwise.
    void indexAcceptsWhatTheParserAccepts_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("hand");
        const QByteArray good = "2026-12-16T05:30:00Z,100,Ah Kh Qh Jh 2c,Ah Kh,Ah Kh 3c 4d 5s,0,Nothing,0,,0,"
                                "1.50,0.25,5000,0,0";
        const auto with = [&](const QByteArray& from, const QByteArray& to) {
            QByteArray line = good;
            return line.replace(from, to);
        };
        QTest::newRow("as written") << good << true;
        QTest::newRow("with CR LF") << good + "\r\n" << true;
        QTest::newRow("a held card named twice") << with(",Ah Kh,", ",Ah Ah,") << false;
        QTest::newRow("a card dealt twice") << with("Ah Kh Qh Jh 2c", "Ah Kh Qh Ah 2c") << false;
        QTest::newRow("a card drawn twice") << with("Ah Kh 3c 4d 5s", "Ah Kh 3c 3c 5s") << false;
        QTest::newRow("31 February") << with("2026-12-16", "2026-02-31") << false;
        QTest::newRow("29 February, not a leap year") << with("2026-12-16", "2025-02-29") << false;
        QTest::newRow("29 February of a leap year") << with("2026-12-16", "2024-02-29") << true;
        QTest::newRow("hour 24") << with("T05:", "T24:") << false;
        QTest::newRow("year 0") << with("2026-12-16", "0000-12-16") << false;
        QTest::newRow("year 1") << with("2026-12-16", "0001-12-16") << true;
        QTest::newRow("a time with an offset") << with("05:30:00Z", "06:30:00+01:00") << true;
        QTest::newRow("stake 0") << with(",100,", ",0,") << false;
        QTest::newRow("stake 1") << with(",100,", ",1,") << true;
        QTest::newRow("stake 1000") << with(",100,", ",1000,") << true;
        QTest::newRow("stake 1001") << with(",100,", ",1001,") << false;
        QTest::newRow("stake 2147483647") << with(",100,", ",2147483647,") << false;
        QTest::newRow("stake -50") << with(",100,", ",-50,") << false;
        QTest::newRow("a stake with a plus") << with(",100,", ",+100,") << false;
        QTest::newRow("a stake with a blank") << with(",100,", ", 100,") << false;
        QTest::newRow("a value that is no number") << with("1.50", "nan") << false;
        QTest::newRow("a sixteenth field") << good + "," << false;
        QTest::newRow("a card in lower case") << with("Ah Kh Qh", "ah Kh Qh") << false;
        QTest::newRow("held cards without blanks") << with(",Ah Kh,", ",AhKh,") << false;
        QTest::newRow("category 10") << with(",0,Nothing,", ",10,Nothing,") << false;
        QTest::newRow("an unknown double-up word") << with(",0,,0,", ",0,maybe,0,") << false;

        // Play's own lines and random damage done to them: here only the two readers'
        // agreement is checked.
        MadeHistory made(7);
        std::mt19937 random(11);
        const QByteArray bytes = "0123456789,- :TZAhKsdc2+.\r\n";
        for (int i = 0; i < 3000; ++i) {
            QByteArray line = CsvLine(made.Next());
            const int changes = static_cast<int>(random() % 3);
            for (int c = 0; c < changes; ++c) {
                const auto at = static_cast<qsizetype>(random() % static_cast<unsigned>(line.size()));
                switch (random() % 3) {
                case 0:
                    line[at] = bytes[static_cast<qsizetype>(random() % static_cast<unsigned>(bytes.size()))];
                    break;
                case 1:
                    line.remove(at, 1);
                    break;
                default:
                    line.insert(at, line.mid(at, 3));
                    break;
                }
            }
            QTest::addRow("generated %d", i) << line << (changes == 0 ? true : false);
        }
    }
    void indexAcceptsWhatTheParserAccepts() {
        QFETCH(QByteArray, line);
        QFETCH(bool, hand);
        const auto record = ParseCsvLine(line);
        const auto entry = review::IndexLine(40, line);
        QCOMPARE(entry.has_value(), record.has_value());
        if (!QByteArray(QTest::currentDataTag()).startsWith("generated") || hand)
            QCOMPARE(record.has_value(), hand);
        if (!record)
            return;
        QVERIFY(ParseCsvLine(CsvLine(*record)) == record);
        QCOMPARE(entry->offset, std::int64_t(40));
        QCOMPARE(entry->time, record->time.toSecsSinceEpoch());
        QCOMPARE(entry->stake, record->stake);
        QCOMPARE(entry->win, record->win);
        QCOMPARE(entry->category, record->category);
        const bool costed = record->bestValue && record->chosenValue;
        QCOMPARE(
            entry->costCents,
            costed ? std::int32_t(std::lround(std::max(0.0, *record->bestValue - *record->chosenValue) * 100))
                   : -1);
    }

    // The chart's last hands, read back from the end a block at a time, are those that
    // reading the whole history gives.
    void lastHandsAsReadWhole_data() {
        QTest::addColumn<QByteArray>("history");
        QTest::addColumn<int>("limit");
        const QByteArray damaged = DamagedHistory(4000, 11);
        for (int limit : {1, 999, 1000, 3000, 5000})
            QTest::addRow("last %d of a damaged history", limit) << damaged << limit;
        QTest::newRow("a block of junk at the end")
            << damaged + QByteArray(3 * HistoryReader::kBlock, '\n') << 1000;
        QTest::newRow("a line longer than any hand's at the start")
            << QByteArray(HistoryReader::kLongestLine + 1, 'x') + "\r\n" + DamagedHistory(20, 3) << 100;
        QTest::newRow("empty") << QByteArray() << 1000;
        QTest::newRow("only a torn line") << CsvLine(MadeHistory(5).Next()) << 1000;
    }
    void lastHandsAsReadWhole() {
        QFETCH(QByteArray, history);
        QFETCH(int, limit);
        QTemporaryDir dir;
        const QString path = dir.filePath("Ann.qnh");
        PutFile(path, history);
        const std::vector<HandRecord> wanted = HandsInFile(path, std::size_t(limit));
        const std::vector<HandRecord> read = HistoryReader(path).LastHands(limit);
        QCOMPARE(read.size(), wanted.size());
        QVERIFY(read == wanted);
    }

    // Every line is given with the offset where it starts, so that a list can come back
    // to it; too long a line is passed over, and the reading stops when asked.
    void linesWithTheirOffsets() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Ann.qnh");
        const QByteArray history = DamagedHistory(3000, 2);
        PutFile(path, history);
        const HistoryReader reader(path);
        QList<QByteArray> given;
        QVERIFY(reader.ForEachLine(0, [&](std::int64_t offset, QByteArrayView line) {
            // The line stands at its offset, and a line end follows it.
            const char after = history.at(offset + line.size());
            if (history.mid(offset, line.size()) != line || (after != '\r' && after != '\n'))
                return false;
            given << line.toByteArray();
            return true;
        }));
        QList<QByteArray> wanted = WholeLines(history);
        wanted.removeIf([](const QByteArray& line) { return line.size() > HistoryReader::kLongestLine; });
        QCOMPARE(given.size(), wanted.size());
        QVERIFY(given == wanted);
        // From the start of a line half-way, and stopped at the third.
        const std::int64_t middle = history.indexOf('\n', history.size() / 2) + 1;
        std::vector<std::int64_t> offsets;
        QVERIFY(!reader.ForEachLine(middle, [&](std::int64_t offset, QByteArrayView) {
            offsets.push_back(offset);
            return offsets.size() < 3;
        }));
        QCOMPARE(offsets.size(), std::size_t(3));
        QCOMPARE(offsets[0], middle);
        qsizetype next = middle;
        while (history[next] != '\r' && history[next] != '\n')
            ++next;
        next += history.mid(next, 2) == "\r\n" ? 2 : 1;
        QCOMPARE(offsets[1], next);
    }

    // The export is the header and every line of the history that reads as a hand, as
    // it stands; it replaces a file already at the path.
    void exportHasTheReadableLines() {
        Fixture f;
        const QByteArray history = DamagedHistory(6000, 4);
        PutFile(StatsRecorder::HistoryPath(f.profile), history);
        const QString csv = f.dir.filePath("hands.csv");
        PutFile(csv, "an older export");
        const auto exported = f.recorder.ExportHistory(csv);
        exported->Wait();
        QVERIFY(exported->Written());
        QVERIFY(!exported->Error());
        QCOMPARE(exported->Progress(), 1.0);
        const QByteArray lines = ReadableLines(history);
        QCOMPARE(exported->Hands(), lines.count('\n'));
        QCOMPARE(FileBytes(csv), CsvHeader() + "\r\n" + lines);
        QVERIFY(TemporaryFiles(f.dir.path()).isEmpty());
    }

    // A cancelled export, or one whose owner goes, leaves what was at the path as it
    // was, and nothing beside it.
    void cancelledExportLeavesNothing_data() {
        QTest::addColumn<bool>("fileThere");
        QTest::addColumn<bool>("dropped"); // the export itself goes instead of being cancelled
        QTest::newRow("cancelled, no file before") << false << false;
        QTest::newRow("cancelled, a file before") << true << false;
        QTest::newRow("dropped while running") << false << true;
    }
    void cancelledExportLeavesNothing() {
        QFETCH(bool, fileThere);
        QFETCH(bool, dropped);
        QTemporaryDir dir;
        const QString history = dir.filePath("Ann.qnh");
        PutFile(history, DamagedHistory(10000, 6));
        const QString csv = dir.filePath("hands.csv");
        if (fileThere)
            PutFile(csv, "an older export");
        // Stopped once the first piece is written, so that a temporary file is there.
        std::mutex mutex;
        std::condition_variable written;
        std::int64_t handsWritten = 0;
        auto exported = std::make_unique<HistoryExport>(history, csv, [&](std::int64_t hands) {
            std::unique_lock lock(mutex);
            if (handsWritten == 0) {
                handsWritten = hands;
                written.notify_all();
                // Held here until the test has looked.
                written.wait(lock, [&] { return handsWritten < 0; });
            }
        });
        {
            std::unique_lock lock(mutex);
            written.wait(lock, [&] { return handsWritten > 0; });
            QCOMPARE(TemporaryFiles(dir.path()).size(), 1);
            QVERIFY(!exported->Finished());
            QVERIFY(exported->Progress() > 0 && exported->Progress() < 1);
            if (!dropped)
                exported->Cancel();
            handsWritten = -1;
            written.notify_all();
        }
        if (dropped) {
            exported.reset();
        } else {
            exported->Wait();
            QVERIFY(exported->Cancelled());
            QVERIFY(!exported->Written());
            QVERIFY(!exported->Error());
        }
        QCOMPARE(FileBytes(csv), fileThere ? QByteArray("an older export") : QByteArray("<missing>"));
        QVERIFY(TemporaryFiles(dir.path()).isEmpty());
    }

    // The name proposed for an export fits in a file name (255 bytes), cut at a whole
    // character.
    void exportFileName_data() {
        QTest::addColumn<QString>("player");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("short") << "Ann"
                               << "Ann hands.csv";
        QTest::newRow("249 characters") << QString(249, 'A') << QString(245, 'A') + " hands.csv";
        QTest::newRow("two bytes a character")
            << QString(200, QChar(0xe9)) << QString(122, QChar(0xe9)) + " hands.csv";
        const QString clef = QString::fromUcs4(U"\U0001D11E");
        QTest::newRow("four bytes a character") << clef.repeated(70) << clef.repeated(61) + " hands.csv";
    }
    void exportFileName() {
        QFETCH(QString, player);
        QFETCH(QString, proposed);
        QCOMPARE(HistoryExport::FileName(player), proposed);
    }

    void damagedHistoryLines_data() {
        QTest::addColumn<QByteArray>("damage");
        QTest::addColumn<QByteArray>("kept"); // what stays of it after a load
        const QByteArray good =
            "2026-12-16T06:00:00Z,250,2s 5h 9d Jc Kh,,3s 6h 8d Tc Ah,0,Nothing,0,,0,,,4750,0,0";
        const auto row = [](const char* name, const QByteArray& damage) {
            QTest::newRow(name) << damage << damage;
        };
        QTest::newRow("torn line at the end") << good.left(40) << QByteArray();
        row("a column missing", good.left(good.lastIndexOf(',')) + "\r\n");
        row("a card that is none", QByteArray(good).replace("Jc", "Jx") + "\r\n");
        row("a held card not dealt", QByteArray(good).replace(",,3s", ",Ac,3s") + "\r\n");
        row("a category out of range", QByteArray(good).replace(",0,Nothing", ",10,Nothing") + "\r\n");
        row("a bad time", QByteArray(good).replace("T06", "X06") + "\r\n");
        row("binary junk", QByteArray("\0\xff\r\n", 4));
        row("a line of a later version", "2;" + good + ";more\n");
        row("blank lines", "\r\n\n\r\r");
        // Far longer than a hand's line: no torn hand, so it stays, ended.
        const QByteArray junk(5000, 'x');
        QTest::newRow("a long line without its end") << junk << junk + "\r\n";
    }
    // A damaged line is left out and the hands around it are kept, and stays in the file:
    // only a torn end (a hand's line without its line end) is cut off at the next load, so
    // the next hand starts a line of its own.
    void damagedHistoryLines() {
        QFETCH(QByteArray, damage);
        QFETCH(QByteArray, kept);
        Fixture f;
        f.table.Play(kJacksHand);
        const QString history = StatsRecorder::HistoryPath(f.profile);
        const QByteArray before = FileBytes(history);
        PutFile(history, before + damage);
        QCOMPARE(f.recorder.RecentHands(10).size(), std::size_t(1));
        f.recorder.PlayerLoaded(f.profile, "Ann", f.table.cash, 0);
        QCOMPARE(FileBytes(history), before + kept);
        f.table.Play(kFlushHand);
        const auto hands = f.recorder.RecentHands(10);
        QCOMPARE(hands.size(), std::size_t(2));
        QCOMPARE(hands[0].stake, 100);
        QCOMPARE(hands[1].stake, 1000);
        QCOMPARE(f.told, QStringList());
    }

    // Lines ended by CR alone (or a line end torn after its CR) are whole lines: nothing
    // is cut, and every hand in them is read.
    void carriageReturnLineEnds() {
        Fixture f;
        f.table.Play(kJacksHand + ";" + kTripsHand + ";" + kFlushHand);
        const QString history = StatsRecorder::HistoryPath(f.profile);
        const QByteArray crOnly = FileBytes(history).replace("\r\n", "\r");
        PutFile(history, crOnly);
        f.recorder.PlayerLoaded(f.profile, "Ann", f.table.cash, 0);
        QCOMPARE(FileBytes(history), crOnly);
        QCOMPARE(f.recorder.RecentHands(10).size(), std::size_t(3));
        f.table.Play(kNothingHand);
        QCOMPARE(FileBytes(history).size(), crOnly.size() + CsvLine(f.recorder.RecentHands(1)[0]).size() + 2);
        std::vector<std::int32_t> stakes;
        for (const HandRecord& hand : f.recorder.RecentHands(10))
            stakes.push_back(hand.stake);
        QCOMPARE(stakes, (std::vector<std::int32_t>{100, 500, 1000, 250}));
        QCOMPARE(f.told, QStringList());
    }

    // A history with no readable line at all is set aside, whole, as the statistics are;
    // one holding only a torn first line loses just that line.
    void unreadableHistorySetAside_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("setAside");
        QTest::newRow("junk lines") << QByteArray("not,a,hand\r\n\xff\xfe\r\n") << true;
        QTest::newRow("blank lines only") << QByteArray(100000, '\n') << true;
        QTest::newRow("one long line") << QByteArray(300000, 'x') + "\n" << true;
        QTest::newRow("only a torn first line") << QByteArray("2026-12-16T06:00:00Z,250,2s") << false;
    }
    void unreadableHistorySetAside() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, setAside);
        Fixture f;
        const QString history = StatsRecorder::HistoryPath(f.profile);
        PutFile(history, bytes);
        f.recorder.PlayerLoaded(f.profile, "Ann", 5000, 0);
        const QString aside = QFileInfo(f.profile).path() + "/Ann.20261216-052000.qhb";
        if (setAside) {
            QCOMPARE(f.told, QStringList{"The hand history of Ann could not be read. It was set aside as "
                                         "\"Ann.20261216-052000.qhb\", and a new history begins now."});
            QCOMPARE(FileBytes(aside), bytes);
            QCOMPARE(f.recorder.SetAsideCopies(), QStringList{aside});
            QVERIFY(!QFile::exists(history));
        } else {
            QCOMPARE(f.told, QStringList());
            QCOMPARE(FileBytes(history), QByteArray());
        }
        f.table.Play(kJacksHand);
        QCOMPARE(f.recorder.RecentHands(10).size(), std::size_t(1));
        QVERIFY(FileBytes(history).startsWith(StatsRecorder::HistoryTitle() + "\r\n"));
    }

    void damagedStatsFileSetAside_data() {
        QTest::addColumn<QByteArray>("bytes");
        Fixture good;
        good.table.Play(kJacksHand + ";" + kRoyalHand);
        const QByteArray whole = FileBytes(StatsRecorder::StatsPath(good.profile));
        QVERIFY(ParseStats(whole));
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("cut short") << whole.left(whole.size() / 2);
        QTest::newRow("end line missing") << whole.left(whole.indexOf("end"));
        QTest::newRow("an older title") << QByteArray(whole).replace("statistics 1", "statistics 0");
        QTest::newRow("a word for a number") << QByteArray(whole).replace("hands=2", "hands=two");
        QTest::newRow("categories not adding up") << QByteArray(whole).replace("hands=2", "hands=3");
        QTest::newRow("a figure twice")
            << QByteArray(whole).replace("loans=", "hands=2 150 1000100\r\nloans=");
        QTest::newRow("best hand with a bad card") << QByteArray(whole).replace("Th", "1h");
        QTest::newRow("binary junk") << QByteArray("\x7f\x45LF\0\0\xff", 7);
        QTest::newRow("lines after the end") << whole + "hands=1 1 1\r\n";

        // Files whose every figure reads, but which play cannot produce; each changes one
        // thing in an otherwise sound file and keeps the sums that depend on it right.
        const PlayerStats sound = good.recorder.Lifetime();
        const auto impossible = [&](const char* name, const std::function<void(PlayerStats&)>& change) {
            PlayerStats s = sound;
            change(s);
            QTest::newRow(name) << JoinLines(StatsLines(s));
        };
        const auto stakeOf = [](std::int32_t stake) {
            return [stake](PlayerStats& s) {
                s.handsAtStake.erase(50);
                s.handsAtStake[stake] += 1;
                s.staked += stake - 50;
            };
        };
        impossible("a stake above the highest", stakeOf(5000));
        impossible("a stake of -250", stakeOf(-250));
        impossible("a stake of 0", stakeOf(0));
        impossible("a negative count", [](PlayerStats& s) {
            s.categories[kNothing] = -1;
            s.categories[kJacksOrBetter] = 2;
        });
        impossible("counts wrapping past 2^63", [](PlayerStats& s) {
            const std::int64_t half = std::int64_t{1} << 62;
            s.categories = {};
            s.categories[kNothing] = half;
            s.categories[kRoyalFlush] = half;
            s.hands = std::numeric_limits<std::int64_t>::min(); // their sum, wrapped
            s.handsAtStake = {{1, half}, {2, half}};
            s.staked = std::int64_t(3 * std::uint64_t(half)); // wraps as well
        });
        impossible("more hands than play reaches", [](PlayerStats& s) {
            const std::int64_t many = std::int64_t{1} << 61;
            s.hands = many;
            s.categories[kNothing] = many - 2;
            s.handsAtStake[1] = many - 2;
            s.staked += many - 2;
        });
        impossible("paid more than the pay table can", [](PlayerStats& s) { s.paid = 4'000'000; });
        impossible("a negative payout", [](PlayerStats& s) { s.paid = -1; });
        impossible("staked not the sum of the stakes", [](PlayerStats& s) { s.staked += 1; });
        impossible("best hand not the highest reached", [](PlayerStats& s) { s.bestCategory = kFlush; });
        impossible("more double-ups won than taken", [](PlayerStats& s) { s.doubleWon = s.doubleTaken + 1; });
        impossible("double-ups lost past the 64-bit limit", [](PlayerStats& s) {
            s.doubleLost = std::numeric_limits<std::int64_t>::max();
            s.doubleWon = 1 - s.doubleLost; // the sum wraps to one
            s.doubleOffered = s.doubleTaken = 1;
        });
        impossible("double-ups adding more than was paid", [](PlayerStats& s) {
            s.doubleOffered = s.doubleTaken = s.doubleWon = 1;
            s.doubleNet = s.paid + 1;
        });
        impossible("more hands advised than played", [](PlayerStats& s) {
            s.advisedHands = 3;
            s.advisedStaked = 300;
        });
        impossible("a negative hold cost", [](PlayerStats& s) { s.holdCost = -1; });
        impossible("negative loans", [](PlayerStats& s) { s.loansTaken = -3; });
    }
    // The file is set aside under a name of its own, the player is told once, fresh
    // figures begin and are saved; the profile is never touched.
    void damagedStatsFileSetAside() {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString profile = dir.filePath("Bo Lee.qnt");
        const QByteArray profileBytes = "[Name]\r\nBo Lee\r\n[Money]\r\n4750\r\n[Loans]\r\n1\r\n";
        PutFile(profile, profileBytes);
        PutFile(StatsRecorder::StatsPath(profile), bytes);
        QStringList told;
        StatsRecorder recorder([&](const QString& text) { told << text; }, [] { return kStart; });
        ScriptedTable table{recorder, 4750, 1};
        recorder.PlayerLoaded(profile, "Bo Lee", 4750, 1);

        QCOMPARE(told, QStringList{"The statistics of Bo Lee could not be read. They were set aside as "
                                   "\"Bo Lee.20261216-052000.qnb\", and new statistics begin now."});
        QCOMPARE(FileBytes(dir.filePath("Bo Lee.20261216-052000.qnb")), bytes);
        QVERIFY(!QFile::exists(StatsRecorder::StatsPath(profile)));
        QVERIFY(recorder.Lifetime() == PlayerStats{});

        table.Play(kNothingHand + ";" + kJacksHand);
        QCOMPARE(told.size(), 1);
        const auto saved = ParseStats(FileBytes(StatsRecorder::StatsPath(profile)));
        QVERIFY(saved);
        QCOMPARE(saved->hands, std::int64_t(2));
        QCOMPARE(FileBytes(profile), profileBytes);
    }

    // Every file set aside keeps a name of its own, in the order they were set aside; the
    // newest five of a player stay, and other players' copies are no concern of theirs.
    void setAsideCopiesKeepTheirNames() {
        QTemporaryDir dir;
        const QString profile = dir.filePath("Ann.qnt");
        PutFile(profile, "[Name]\r\nAnn\r\n[Money]\r\n5000\r\n[Loans]\r\n0\r\n");
        PutFile(dir.filePath("Anna.20261216-050000.qnb"), "Anna's");
        PutFile(dir.filePath("Ann.qnb"), "from an earlier version");
        QDateTime now = kStart;
        StatsRecorder recorder([](const QString&) {}, [&] { return now; });
        QStringList expected;
        for (int i = 0; i < 7; ++i) {
            // Two in the same second, then a history among them.
            now = kStart.addSecs(i == 1 ? 0 : 3600 * i);
            const bool history = i == 4;
            PutFile(history ? StatsRecorder::HistoryPath(profile) : StatsRecorder::StatsPath(profile),
                    "damaged " + QByteArray::number(i) + "\n");
            recorder.PlayerLoaded(profile, "Ann", 5000, 0);
            expected << dir.filePath("Ann." + now.toString("yyyyMMdd-HHmmss") + (i == 1 ? "-2" : "") +
                                     (history ? ".qhb" : ".qnb"));
            QCOMPARE(recorder.SetAsideCopies().last(), expected.last());
        }
        QCOMPARE(recorder.SetAsideCopies(), QStringList{dir.filePath("Ann.qnb")} + expected.mid(2));
        QCOMPARE(FileBytes(expected[6]), QByteArray("damaged 6\n"));
        QCOMPARE(FileBytes(expected[4]), QByteArray("damaged 4\n"));
        QVERIFY(!QFile::exists(expected[0]) && !QFile::exists(expected[1]));
        QCOMPARE(FileBytes(dir.filePath("Anna.20261216-050000.qnb")), QByteArray("Anna's"));
    }

    // Copies dated in the future (the clock moved back since): each file set aside now
    // is kept and named where the box says, and the copies made before it go first.
    void setAsideAfterTheClockMovedBack() {
        QTemporaryDir dir;
        const QString profile = dir.filePath("Ann.qnt");
        QStringList future;
        for (int i = 1; i <= 5; ++i) {
            future << dir.filePath(QString("Ann.2030010%1-120000.qnb").arg(i));
            PutFile(future.last(), "future " + QByteArray::number(i));
        }
        QStringList told;
        StatsRecorder recorder([&](const QString& text) { told << text; }, [] { return kStart; });
        QStringList made;
        for (int i = 6; i <= 8; ++i) {
            PutFile(StatsRecorder::StatsPath(profile), "damaged " + QByteArray::number(i));
            recorder.PlayerLoaded(profile, "Ann", 5000, 0);
            made << recorder.SetAsideCopies().last();
            QCOMPARE(FileBytes(made.last()), "damaged " + QByteArray::number(i));
            QVERIFY(told.last().contains('"' + QFileInfo(made.last()).fileName() + '"'));
            QCOMPARE(recorder.SetAsideCopies(), future.mid(i - 5) + made);
        }
    }

    // A name as long as a profile's can be still has set-aside copies, with the name cut.
    void setAsideLongestName() {
        QTemporaryDir dir;
        const QString name(251, QLatin1Char('n'));
        const QString profile = dir.filePath(name + ".qnt");
        PutFile(StatsRecorder::StatsPath(profile), "damaged");
        QStringList told;
        StatsRecorder recorder([&](const QString& text) { told << text; }, [] { return kStart; });
        recorder.PlayerLoaded(profile, name, 5000, 0);
        QCOMPARE(recorder.SetAsideCopies().size(), 1);
        QCOMPARE(FileBytes(recorder.SetAsideCopies()[0]), QByteArray("damaged"));
        QVERIFY(told.value(0).contains("set aside as"));
        PlayerLock lock;
        QCOMPARE(PlayerFiles::OfProfile(profile).Delete(lock), PlayerFiles::Deletion::Deleted);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }

    // A file far larger than any statistics the game writes is set aside unread: 40 MB of
    // blank lines costs no memory to speak of.
    void hugeStatsFileSetAside() {
        QTemporaryDir dir;
        const QString profile = dir.filePath("Ann.qnt");
        {
            QFile file(StatsRecorder::StatsPath(profile));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write("Quintrel statistics 1\r\n") > 0);
            const QByteArray blanks(1 << 20, '\n');
            for (int i = 0; i < 40; ++i)
                QCOMPARE(file.write(blanks), qint64(blanks.size()));
        }
        struct rusage before {};
        ::getrusage(RUSAGE_SELF, &before);
        QStringList told;
        StatsRecorder recorder([&](const QString& text) { told << text; }, [] { return kStart; });
        recorder.PlayerLoaded(profile, "Ann", 5000, 0);
        struct rusage after {};
        ::getrusage(RUSAGE_SELF, &after);
        QVERIFY2(after.ru_maxrss - before.ru_maxrss < 8 * 1024,
                 qPrintable(QString("peak grew by %1 kB").arg(after.ru_maxrss - before.ru_maxrss)));
        QCOMPARE(told.size(), 1);
        QCOMPARE(QFileInfo(dir.filePath("Ann.20261216-052000.qnb")).size(), qint64(23 + 40 * (1 << 20)));
    }

    // Files of a later version of the game are neither read, set aside nor written; the
    // player is told once, and play goes on.
    void laterVersionLeftAlone_data() {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("told");
        QTest::newRow("statistics") << "qns"
                                    << QByteArray("Quintrel statistics 2\r\nhands=0 0 0 7\r\nend\r\n")
                                    << "The statistics of Ann were written by a later version of the game. "
                                       "They are left as they are and not kept this time.";
        QTest::newRow("history") << "qnh" << QByteArray("Quintrel history 12\r\nsome,thing,new\r\n")
                                 << "The hand history of Ann was written by a later version of the game. "
                                    "It is left as it is and not kept this time.";
    }
    void laterVersionLeftAlone() {
        QFETCH(QString, which);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, told);
        Fixture f;
        const QString path =
            which == "qns" ? StatsRecorder::StatsPath(f.profile) : StatsRecorder::HistoryPath(f.profile);
        PutFile(path, bytes);
        f.recorder.PlayerLoaded(f.profile, "Ann", 5000, 0);
        f.table.Play(kJacksHand + ";loan;" + kFlushHand);
        f.recorder.PlayerReset(5000, 0);
        f.recorder.LoansSettled(1, 0, 6000, false);
        QCOMPARE(FileBytes(path), bytes);
        QCOMPARE(f.told, QStringList{told});
        QCOMPARE(f.recorder.SetAsideCopies(), QStringList());
        QCOMPARE(f.recorder.Lifetime().hands, std::int64_t(2));
        // The other file goes on as usual.
        if (which == "qns")
            QCOMPARE(f.recorder.RecentHands(10).size(), std::size_t(2));
        else
            QCOMPARE(ParseStats(FileBytes(StatsRecorder::StatsPath(f.profile)))->hands, std::int64_t(2));
    }

    // A pipe, a device or a link where the statistics or the history belong never holds
    // the game up and is never written through: the player is told, naming the file.
    void nonRegularFilesRefused_data() {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("kind");
        for (const char* which : {"qns", "qnh"})
            for (const char* kind : {"pipe", "device", "link"})
                QTest::newRow(qPrintable(QString("%1 %2").arg(which, kind)))
                    << QString(which) << QString(kind);
    }
    void nonRegularFilesRefused() {
        QFETCH(QString, which);
        QFETCH(QString, kind);
        Fixture f;
        const QString path =
            which == "qns" ? StatsRecorder::StatsPath(f.profile) : StatsRecorder::HistoryPath(f.profile);
        const QString outside = f.dir.filePath("outside.txt");
        PutFile(outside, "theirs");
        if (kind == "pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == "device")
            QVERIFY(QFile::link("/dev/zero", path));
        else
            QVERIFY(QFile::link(outside, path));
        f.recorder.PlayerLoaded(f.profile, "Ann", 5000, 0);
        f.table.Play(kJacksHand + ";" + kFlushHand);
        QCOMPARE(FileBytes(outside), QByteArray("theirs"));
        if (which == "qnh" || kind != "link") {
            QCOMPARE(f.told.size(), 1);
            QVERIFY2(f.told[0].contains("\"" + path + "\""), qPrintable(f.told[0]));
        }
        const QFileInfo entry(path);
        if (kind == "link" && which == "qns") {
            // Statistics read through a link; what is no statistics file is set aside
            // (the link itself), and the new statistics are a file of their own.
            QCOMPARE(f.recorder.SetAsideCopies().size(), 1);
            QVERIFY(QFileInfo(f.recorder.SetAsideCopies()[0]).isSymLink());
            QVERIFY(!entry.isSymLink());
            QCOMPARE(ParseStats(FileBytes(path))->hands, std::int64_t(2));
        } else {
            QVERIFY(entry.isSymLink() || !entry.isFile());
            QCOMPARE(f.recorder.SetAsideCopies(), QStringList());
        }
        QCOMPARE(f.recorder.Lifetime().hands, std::int64_t(2));
    }

    // An append that runs out of room half-way leaves the history as it was: the disk
    // filling up is played by a file size limit (SIGXFSZ ignored), under which the kernel
    // takes the first bytes of a write and refuses the rest, as a full disk does. The
    // hands that could not be written wait and go in, whole and in order, with the first
    // hand once there is room again; one message names the file.
    void appendCutShortByAFullDisk_data() { AddBehindRows(); }
    void appendCutShortByAFullDisk() {
        QFETCH(bool, behind);
        Fixture f(behind);
        const QString path = StatsRecorder::HistoryPath(f.profile);
        // A history larger than the statistics file, so that only its appends meet the limit.
        MadeHistory made(3);
        QByteArray past = StatsRecorder::HistoryTitle() + "\r\n";
        std::vector<HandRecord> wanted;
        for (int i = 0; i < 20; ++i) {
            wanted.push_back(made.Next());
            past += CsvLine(wanted.back()) + "\r\n";
        }
        PutFile(path, past);
        f.recorder.PlayerLoaded(f.profile, "Ann", 5000, 0);

        struct FileSizeLimit {
            rlimit before{};
            void (*handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
            explicit FileSizeLimit(rlim_t bytes) {
                ::getrlimit(RLIMIT_FSIZE, &before);
                rlimit limit = before;
                limit.rlim_cur = bytes;
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            ~FileSizeLimit() {
                ::setrlimit(RLIMIT_FSIZE, &before);
                std::signal(SIGXFSZ, handler);
            }
        };
        {
            const FileSizeLimit limit(rlim_t(past.size()) + 50);
            f.table.Play(kNothingHand + ";" + kJacksHand);
            f.recorder.RecentHands(1); // waits for the writes
        }
        QCOMPARE(FileBytes(path), past);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(f.told.size(), 1);
        QVERIFY2(f.told[0].startsWith("File too large.\n\n" + path + "\n") &&
                     f.told[0].contains("The hand history of Ann could not be saved."),
                 qPrintable(f.told[0]));

        f.table.Play(kTripsHand);
        const std::vector<HandRecord> hands = f.recorder.RecentHands(100);
        QCOMPARE(hands.size(), wanted.size() + 3);
        QVERIFY(std::equal(wanted.begin(), wanted.end(), hands.begin()));
        const int categories[] = {kNothing, kJacksOrBetter, kThreeOfAKind};
        for (int i = 0; i < 3; ++i)
            QCOMPARE(hands[wanted.size() + std::size_t(i)].category, categories[i]);
        QCOMPARE(WholeLines(FileBytes(path)).size(), qsizetype(wanted.size() + 4)); // the title, no torn line
        QCOMPARE(f.told.size(), 1);
    }

    // A history cut in the middle of a line while the game runs: the next hand starts a
    // line of its own, and only the cut line is lost.
    void historyCutMidLineWhilePlaying() {
        Fixture f;
        const QString path = StatsRecorder::HistoryPath(f.profile);
        f.table.Play(kNothingHand + ";" + kJacksHand);
        const QByteArray whole = FileBytes(path);
        QVERIFY(::truncate(QFile::encodeName(path).constData(), whole.size() - 30) == 0);
        f.table.Play(kTripsHand);
        const std::vector<HandRecord> hands = f.recorder.RecentHands(100);
        QCOMPARE(hands.size(), std::size_t(2));
        QCOMPARE(hands[0].category, kNothing);
        QCOMPARE(hands[1].category, kThreeOfAKind);
        QVERIFY(FileBytes(path).startsWith(whole.left(whole.size() - 30) + "\r\n"));
        QVERIFY(f.told.isEmpty());
    }

    // A history that cannot be written is told once, on the table's thread; the figures
    // go on being kept.
    void unwritableHistoryToldOnce_data() { AddBehindRows(); }
    void unwritableHistoryToldOnce() {
        QFETCH(bool, behind);
        Fixture f(behind);
        QVERIFY(QDir().mkdir(StatsRecorder::HistoryPath(f.profile)));
        f.table.Play(kNothingHand + ";" + kJacksHand + ";" + kTripsHand);
        // Reading the history waits for the writes given and tells their failures.
        QVERIFY(f.recorder.RecentHands(10).empty());
        QCoreApplication::sendPostedEvents();
        QVERIFY(!f.toldElsewhere);
        // One box: the system's word, the file's path, the remedy, and what came of it.
        QCOMPARE(f.told.size(), 1);
        QVERIFY2(
            f.told.first().startsWith("Is a directory.\n\n" + StatsRecorder::HistoryPath(f.profile) + "\n") &&
                f.told.first().endsWith(
                    "\n\nThe hand history of Ann could not be saved. The hands not saved are kept and "
                    "written with the next hand, if the file then takes them. The game goes on."),
            qPrintable(f.told.first()));
        const auto saved = ParseStats(FileBytes(StatsRecorder::StatsPath(f.profile)));
        QVERIFY(saved);
        QCOMPARE(saved->hands, std::int64_t(3));
    }

    // The hands written behind play reach the history in the order played, and a closing
    // leaves its figures on the disk before it returns.
    void writtenBehindInOrder() {
        Fixture f(true);
        f.table.Play(kNothingHand + ";" + kJacksHand + ";loan;" + kTripsHand + ";" + kFlushHand);
        f.recorder.LoansSettled(1, 0, 10000, false);
        const auto saved = ParseStats(FileBytes(StatsRecorder::StatsPath(f.profile)));
        QVERIFY(saved);
        QCOMPARE(saved->hands, std::int64_t(4));
        QCOMPARE(saved->loansRepaid, std::int64_t(1));
        std::vector<std::int32_t> stakes;
        for (const HandRecord& hand : f.recorder.RecentHands(10))
            stakes.push_back(hand.stake);
        QCOMPARE(stakes, (std::vector<std::int32_t>{250, 100, 500, 1000}));
        QCOMPARE(f.told, QStringList());
    }

    // Any name the profile's file can carry, the statistics' files can carry too.
    void longestNameSaves() {
        QTemporaryDir dir;
        const QString name(251, QLatin1Char('n'));
        const QString profile = dir.filePath(name + ".qnt");
        PutFile(profile, "[Name]\r\n" + name.toLatin1() + "\r\n[Money]\r\n5000\r\n[Loans]\r\n0\r\n");
        QStringList told;
        StatsRecorder recorder([&](const QString& text) { told << text; });
        ScriptedTable table{recorder};
        recorder.PlayerLoaded(profile, name, 5000, 0);
        table.Play(kJacksHand + ";" + kTripsHand);
        QCOMPARE(told, QStringList());
        QCOMPARE(ParseStats(FileBytes(StatsRecorder::StatsPath(profile)))->hands, std::int64_t(2));
        QCOMPARE(recorder.RecentHands(10).size(), std::size_t(2));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 3);
    }

    // A reset gives fresh cash but keeps the player's record: the figures and the history
    // go on, each marking the reset; a hand open across it is not recorded.
    void resetKeepsTheRecord_data() { AddBehindRows(); }
    void resetKeepsTheRecord() {
        QFETCH(bool, behind);
        Fixture f(behind);
        f.table.Play(kJacksHand + ";loan;" + kFlushHand);
        // The practice progress is the player's own work: a reset keeps it.
        const QString progress = practice::ProgressFile::PathFor(f.profile);
        PutFile(progress, "quintrel-practice 1\r\n");
        f.recorder.HandDealt(Deal("2s 5h 9d Jc Kh"), 250);
        f.recorder.PlayerReset(5000, 0);
        f.recorder.HandDrawn(Deal("2s 5h 9d Jc Kh"), Holds("11111"), kNothing, 0);
        f.recorder.HandCompleted(0, 4750, 0);
        f.table.Play(kTripsHand);
        QCOMPARE(f.recorder.Lifetime().hands, std::int64_t(3));
        QCOMPARE(f.recorder.Lifetime().loansTaken, std::int64_t(1));
        QCOMPARE(f.recorder.Lifetime().resets, std::int64_t(1));
        QCOMPARE(f.recorder.Session().resets, std::int64_t(1));
        QCOMPARE(f.recorder.RecentHands(10).size(), std::size_t(3));
        const auto saved = ParseStats(FileBytes(StatsRecorder::StatsPath(f.profile)));
        QVERIFY(saved);
        QCOMPARE(saved->resets, std::int64_t(1));
        QCOMPARE(saved->lastReset, f.recorder.Lifetime().lastReset);
        QVERIFY(saved->lastReset.isValid());
        const QList<QByteArray> lines = FileBytes(StatsRecorder::HistoryPath(f.profile)).split('\n');
        QCOMPARE(lines.size(), 6); // the title, three hands, the reset, and after the last line end
        QCOMPARE(lines[3], ResetLine(saved->lastReset, 5000, 0) + "\r");
        QCOMPARE(FileBytes(progress), QByteArray("quintrel-practice 1\r\n"));
        QCOMPARE(f.told, QStringList());
    }

    // Clearing takes the figures and the history, in memory and on disk; the copies set
    // aside and the profile stay, and play is recorded afresh.
    void clearPlayer_data() { AddBehindRows(); }
    void clearPlayer() {
        QFETCH(bool, behind);
        Fixture f(behind);
        f.table.Play(kJacksHand + ";loan;" + kFlushHand);
        const QString aside = f.dir.filePath("Ann.20261216-050000.qnb");
        PutFile(aside, "old");
        QVERIFY(f.recorder.ClearPlayer());
        for (const QString& path :
             {StatsRecorder::StatsPath(f.profile), StatsRecorder::HistoryPath(f.profile)})
            QVERIFY2(!QFile::exists(path), qPrintable(path));
        QCOMPARE(FileBytes(aside), QByteArray("old"));
        QVERIFY(QFile::exists(f.profile));
        QVERIFY(f.recorder.Session() == PlayerStats{});
        QVERIFY(f.recorder.Lifetime() == PlayerStats{});
        QVERIFY(f.recorder.RecentHands(10).empty());
        f.table.Play(kTripsHand);
        QCOMPARE(f.recorder.Lifetime().hands, std::int64_t(1));
        QCOMPARE(f.recorder.RecentHands(10).size(), std::size_t(1));
        QCOMPARE(f.told, QStringList());
    }

    // The judge's figures are the engine's exact values of the best and the chosen hold,
    // in dollars at the stake; held position 1 is the lowest bit of the engine's holds.
    void holdJudge_data() {
        QTest::addColumn<QString>("dealt");
        QTest::addColumn<QString>("held");
        QTest::addColumn<int>("stake");
        QTest::newRow("royal kept") << "Ah Kh Qh Jh Th"
                                    << "11111" << 50;
        QTest::newRow("high pair kept") << "Js Jh 3d 7c 9s"
                                        << "11000" << 100;
        QTest::newRow("low cards kept") << "Js Jh 3d 7c 9s"
                                        << "00011" << 100;
        QTest::newRow("everything thrown") << "2s 5h 9d Jc Kh"
                                           << "00000" << 250;
        QTest::newRow("one card") << "2s 5h 9d Jc Kh"
                                  << "00001" << 7;
    }
    void holdJudge() {
        QFETCH(QString, dealt);
        QFETCH(QString, held);
        QFETCH(int, stake);
        strategy::AnalyzerCache analyzers;
        HoldJudge judge(analyzers);
        const auto advice = judge(Deal(dealt), Holds(held), stake);
        QVERIFY(advice);
        const strategy::Analyzer engine(strategy::QuintrelPayTable(), stake, strategy::DrawRule::Game);
        const auto ranked = engine.RankedHolds(Deal(dealt));
        const strategy::HoldMask mask = Mask(held);
        const auto chosen =
            std::find_if(ranked.begin(), ranked.end(), [&](const auto& h) { return h.held == mask; });
        QCOMPARE(advice->best, ranked.front().amount.Value());
        QCOMPARE(advice->chosen, chosen->amount.Value());
        QCOMPARE(advice->chosenIsBest, chosen->amount == ranked.front().amount);
        if (dealt.startsWith("Ah"))
            QCOMPARE(advice->chosen, 1000000.0);
        // Asked again (its analyzer now kept), the same answer.
        const auto again = judge(Deal(dealt), Holds(held), stake);
        QCOMPARE(again->chosen, advice->chosen);
    }

    // The judge keeps the analyzers of the last stakes played (here a cache of three), the
    // least recently played let go first; a stake let go is made again and judges as before.
    void holdJudgeKeepsTheLastStakes() {
        strategy::AnalyzerCache analyzers(3);
        HoldJudge judge(analyzers);
        const HandCards cards = Deal("Js Jh 3d 7c 9s");
        const HandHolds pair = Holds("11000");
        const auto first = judge(cards, pair, 100);
        QVERIFY(first);
        const strategy::Analyzer engine(strategy::QuintrelPayTable(), 100, strategy::DrawRule::Game);
        QCOMPARE(first->chosen, engine.RankedHolds(cards).front().amount.Value()); // the pair is best
        for (int stake : {50, 150})
            judge.HandDealt(cards, stake);
        QCOMPARE(judge.StakesKept(), (std::vector<std::int32_t>{100, 50, 150}));
        judge.HandDealt(cards, 50); // played again: now the most recent
        QCOMPARE(judge.StakesKept(), (std::vector<std::int32_t>{100, 150, 50}));
        judge.HandDealt(cards, 200);
        QCOMPARE(judge.StakesKept(), (std::vector<std::int32_t>{150, 50, 200}));
        const auto again = judge(cards, pair, 100);
        QCOMPARE(judge.StakesKept(), (std::vector<std::int32_t>{50, 200, 100}));
        QCOMPARE(again->chosen, first->chosen);
        QCOMPARE(again->best, first->best);
    }

    // A closing with nothing to settle writes nothing: a player who never played keeps no
    // statistics file; loans repaid at closing are saved.
    void closingWithoutChange() {
        Fixture f;
        f.recorder.LoansSettled(0, 0, 5000, false);
        QVERIFY(!QFile::exists(StatsRecorder::StatsPath(f.profile)));
        f.recorder.LoansSettled(2, 0, 2800, false);
        QVERIFY(QFile::exists(StatsRecorder::StatsPath(f.profile)));
        QCOMPARE(f.recorder.Lifetime().loansRepaid, std::int64_t(2));
    }

    // Perfect play's shares come from the engine's exact return at the stake under the
    // game's draw, worked out on the worker's thread; nothing is answered before.
    void perfectPlayWorker() {
        PerfectPlayWorker worker;
        QVERIFY(!worker.Shares(5));
        worker.WaitIdle();
        const auto shares = worker.Shares(5);
        QVERIFY(shares);
        QVERIFY(!worker.Busy());
        const strategy::ExactFigure exact = strategy::ExactReturn(
            strategy::Analyzer(strategy::QuintrelPayTable(), 5, strategy::DrawRule::Game));
        for (std::size_t c = 0; c < shares->size(); ++c)
            QCOMPARE((*shares)[c], exact.categories[c].Value());
    }

    // The statistics window asks perfect play for every stake of the player's past at
    // once, so they are all worked out while it waits, not one for each time it opens;
    // the worker takes only stakes the table takes, so what it keeps stays bounded.
    void perfectPlayAsksEveryStake() {
        PlayerStats life;
        for (const std::int32_t stake : {50, 100, 250})
            life.handsAtStake[stake] = 2;
        life.hands = 6;
        std::vector<std::int32_t> asked;
        const auto none = [&](std::int32_t stake) {
            asked.push_back(stake);
            return std::optional<CategoryShares>();
        };
        QVERIFY(!life.PerfectShares(none));
        QCOMPARE(asked, std::vector<std::int32_t>({50, 100, 250}));

        PerfectPlayWorker worker(PerfectPlayWorker::Starting::WhenAsked);
        for (const std::int32_t stake : {0, -5, 1001, std::numeric_limits<std::int32_t>::max()})
            QVERIFY(!worker.Shares(stake));
        QVERIFY(!worker.Busy());
        QVERIFY(!worker.Shares(1000));
        QVERIFY(worker.Busy());
    }

    // A worker made to wait keeps the stakes asked for until it is started, then works
    // them; starting it again changes nothing.
    void perfectPlayWorkerStartedLater() {
        PerfectPlayWorker worker(PerfectPlayWorker::Starting::WhenAsked);
        QVERIFY(!worker.Shares(5));
        QVERIFY(worker.Busy());
        QVERIFY(!worker.Shares(5));
        worker.Start();
        worker.Start();
        worker.WaitIdle();
        QVERIFY(!worker.Busy());
        QVERIFY(worker.Shares(5));
    }
};

QTEST_GUILESS_MAIN(TestStats)
#include "test_stats.moc"

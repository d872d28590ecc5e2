// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Practice without a window: a scripted drill's score, the close calls, the costliest
// hands of a history and the progress file with its damage.
#include "dealtext.h"
#include "files.h"
#include "practice/drill.h"
#include "practice/mistakes.h"
#include "practice/progressfile.h"
#include "stats/handrecord.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <sys/stat.h>

using namespace practice;
using strategy::HoldMask;

namespace {

// A completed hand of the history with the advisor's figures.
HandRecord Played(const char* dealt, HoldMask held, double best, double chosen, int stake = 250) {
    HandRecord r;
    r.time = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    r.stake = stake;
    r.dealt = r.drawn = ::Deal(dealt);
    r.held = strategy::HoldsOfMask(held);
    r.bestValue = best;
    r.chosenValue = chosen;
    r.cash = 5000;
    return r;
}

QByteArray Lines(const std::vector<HandRecord>& hands) {
    QByteArray text;
    for (const HandRecord& hand : hands)
        text += CsvLine(hand) + "\r\n";
    return text;
}

} // namespace

class TestPractice : public QObject {
    Q_OBJECT
  private slots:
    // Two scripted hands at 250 $: the pat royal kept whole, then the same royal with the
    // ten thrown. The second is worth (1 000 000 + 8 flushes x 1 250 + 12 high pairs x
    // 250 + 3 straights x 1 000) / 48 under the game's draw, where the ten can come back.
    void scriptedDrillScore() {
        const strategy::Cards5 royal = ::Deal("Ah Kh Qh Jh Th");
        strategy::AnalyzerCache analyzers;
        Drill drill(analyzers, DrillKind::Mistakes, 0, 1, {{royal, 250, 31, 0}, {royal, 250, 15, 0}});
        QCOMPARE(drill.Left(), 2);
        QVERIFY(drill.Next());
        Check kept = drill.Judge(31);
        QVERIFY(kept.amongBest);
        QCOMPARE(kept.cost, strategy::Fraction{});
        QVERIFY(drill.Next());
        const Check thrown = drill.Judge(15);
        QVERIFY(!thrown.amongBest);
        QCOMPARE(thrown.best, HoldMask(31));
        QCOMPARE(thrown.heldValue, strategy::Fraction::Make(1'016'000, 48));
        QCOMPARE(thrown.cost, strategy::Fraction::Make(48'000'000 - 1'016'000, 48));
        QCOMPARE(thrown.ranked.size(), std::size_t(32));
        // A deal is judged once: a second check changes nothing.
        drill.Judge(0);
        QVERIFY(!drill.Next());

        const Score& s = drill.Tally();
        QCOMPARE(s.hands, 2);
        QCOMPARE(s.best, 1);
        QVERIFY(std::abs(s.AverageCost() - (1'000'000 - 1'016'000.0 / 48) / 2) < 1e-6);
        QVERIFY(std::abs(s.AveragePercent() - 100 * (1'000'000 - 1'016'000.0 / 48) / 250 / 2) < 1e-6);
        QCOMPARE(s.Grade(), std::string("E"));
    }

    void grades_data() {
        QTest::addColumn<double>("percent");
        QTest::addColumn<QString>("grade");
        QTest::newRow("perfect") << 0.0 << "A";
        QTest::newRow("just under a half") << 0.49 << "A";
        QTest::newRow("a half") << 0.5 << "B";
        QTest::newRow("two") << 2.0 << "C";
        QTest::newRow("five") << 5.0 << "D";
        QTest::newRow("six") << 6.0 << "E";
    }
    void grades() {
        QFETCH(double, percent);
        QFETCH(QString, grade);
        Score s;
        QCOMPARE(s.Grade(), std::string("-"));
        s.hands = 4;
        s.costPercent = 4 * percent;
        QCOMPARE(QString::fromStdString(s.Grade()), grade);
    }

    // Every close call dealt has its best hold within 2 % of the bet of the best hold
    // worth less, measured on the exact fractions.
    void closeCalls() {
        strategy::AnalyzerCache analyzers;
        Drill drill(analyzers, DrillKind::CloseCalls, 250, 7);
        for (int n = 0; n < 6; ++n) {
            const auto deal = drill.Next();
            QVERIFY(deal);
            QVERIFY(drill.LastTries() < Drill::kCloseTries);
            const Check check = drill.Judge(0);
            const double best = check.ranked.front().amount.Value();
            double next = 0;
            for (const auto& hold : check.ranked)
                if (hold.amount.Value() < best) {
                    next = hold.amount.Value();
                    break;
                }
            QVERIFY2(best - next < 0.02 * 250,
                     qPrintable(CardsText(
                         {deal->cards[0], deal->cards[1], deal->cards[2], deal->cards[3], deal->cards[4]})));
        }
    }

    // The casino drills deal five different cards and judge under the 47-card draw:
    // four to the royal at 9/6 is worth (800 + 8 x 6 + 3 x 4 + 12 x 1) / 47 a coin.
    void casinoDraw() {
        strategy::AnalyzerCache analyzers;
        Drill drill(analyzers, DrillKind::NineSix, 1, 3);
        const auto deal = drill.Next();
        QVERIFY(deal);
        auto sorted = deal->cards;
        std::sort(sorted.begin(), sorted.end());
        QVERIFY(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end());
        const auto values = drill.Engine(1)->RankedHolds(::Deal("Ah Kh Qh Jh 2c"));
        const auto four =
            std::find_if(values.begin(), values.end(), [](const auto& v) { return v.held == 15; });
        QCOMPARE(four->amount, strategy::Fraction::Make(872, 47));
    }

    // The costliest hands in order, worst first, equal costs in the order played; hands
    // kept best, without figures, damaged or impossible are passed over, whatever ends
    // the history's lines.
    void costliestHands_data() {
        QTest::addColumn<QByteArray>("lineEnd");
        QTest::newRow("CR LF") << QByteArray("\r\n");
        QTest::newRow("LF") << QByteArray("\n");
        QTest::newRow("CR") << QByteArray("\r");
    }
    void costliestHands() {
        QFETCH(QByteArray, lineEnd);
        std::vector<HandRecord> hands = {
            Played("2c 3d 9h Js Qd", 0, 300, 290),  // 10
            Played("Ah Kh Qh Jh 2c", 0, 4600, 300), // 4300
            Played("2c 3d 9h Js Qd", 24, 300, 300), // best kept
            Played("Jc Jd 9h 4s 2d", 1, 375, 210),  // 165
            Played("5c 5d 9h 4s 2d", 3, 80, 70),    // 10, later
        };
        HandRecord noAdvisor = Played("2c 3d 9h Js Qd", 0, 1, 0);
        noAdvisor.bestValue.reset();
        hands.push_back(noAdvisor);
        QByteArray text = Lines(hands).replace("\r\n", lineEnd);
        // Two cards the same; stakes the table cannot take; a torn last line.
        text += CsvLine(Played("2c 3d 9h Js Qd", 0, 900, 0)).replace("9h", "2c") + lineEnd;
        for (const std::int32_t stake : {0, 1001, 2147483647}) {
            HandRecord outside = Played("Ah Kh Qh Jh 2c", 0, 9000, 0);
            outside.stake = stake;
            text += CsvLine(outside) + lineEnd;
        }
        text += CsvLine(Played("2c 3d 9h Js Kd", 0, 9000, 0)).left(60);
        QTemporaryDir dir;
        const QString path = dir.filePath("Ann.qnh");
        PutFile(path, text);

        const auto got = CostliestHands(path, 10);
        QCOMPARE(got.size(), std::size_t(4));
        const double costs[] = {4300, 165, 10, 10};
        for (std::size_t i = 0; i < got.size(); ++i)
            QCOMPARE(got[i].cost, costs[i]);
        QCOMPARE(got[0].dealt, ::Deal("Ah Kh Qh Jh 2c"));
        QCOMPARE(got[1].played, HoldMask(1));
        QCOMPARE(got[2].dealt, ::Deal("2c 3d 9h Js Qd"));
        QCOMPARE(got[3].played, HoldMask(3));
        QCOMPARE(CostliestHands(path, 2).size(), std::size_t(2));
    }

    // A long history read from its file a piece at a time gives what sorting it whole
    // gives; a pipe in its place gives nothing, at once.
    void costliestFromFile() {
        QTemporaryDir dir;
        std::vector<HandRecord> hands;
        for (int i = 0; i < 3000; ++i)
            hands.push_back(Played(i % 2 ? "Jc Jd 9h 4s 2d" : "2c 3d 9h Js Qd", HoldMask(i % 32), 1000,
                                   1000 - (i * 37) % 503));
        const QString path = dir.filePath("Ann.qnh");
        PutFile(path, Lines(hands));
        QVERIFY(QFileInfo(path).size() > 3 * 65536);

        std::vector<int> order(hands.size());
        for (int i = 0; i < int(order.size()); ++i)
            order[std::size_t(i)] = i;
        const auto cost = [](int i) { return double((i * 37) % 503); };
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return cost(a) > cost(b); });
        const auto got = CostliestHands(path, 200);
        QCOMPARE(got.size(), std::size_t(200));
        for (std::size_t i = 0; i < got.size(); ++i) {
            QCOMPARE(got[i].cost, cost(order[i]));
            QCOMPARE(got[i].played, HoldMask(order[i] % 32));
        }

        const QString fifo = dir.filePath("pipe.qnh");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(CostliestHands(fifo, 10).empty());
    }

    void progressRoundTrip() {
        QTemporaryDir dir;
        const QString profile = dir.filePath("Ann.qnt");
        QStringList told;
        const auto tell = [&told](const QString& text) { told << text; };
        Check check;
        check.amongBest = false;
        check.cost = strategy::Fraction::Make(25, 2);
        check.costPercent = 5;
        {
            ProgressFile progress(profile, tell);
            progress.Add(DrillKind::CloseCalls, check);
            check.amongBest = true;
            check.cost = {};
            check.costPercent = 0;
            progress.Add(DrillKind::CloseCalls, check);
            progress.Save();
        }
        QCOMPARE(FileBytes(ProgressFile::PathFor(profile)),
                 QByteArray("quintrel-practice 1\r\nclose 2 1 12.50 5.000\r\n"));
        // A later version's drill is kept as it stands.
        PutFile(ProgressFile::PathFor(profile),
                "quintrel-practice 1\r\nclose 2 1 12.50 5.000\r\nspeed 3 3 0 0\r\n");
        ProgressFile again(profile, tell);
        const Score s = again.For(DrillKind::CloseCalls);
        QCOMPARE(s.hands, 2);
        QCOMPARE(s.best, 1);
        QCOMPARE(s.cost, 12.5);
        QCOMPARE(again.For(DrillKind::Random), Score{});
        again.Save();
        QVERIFY(FileBytes(ProgressFile::PathFor(profile)).endsWith("speed 3 3 0 0\r\n"));
        QVERIFY(told.isEmpty());
    }

    void damagedProgress_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("words") << QByteArray("hello\r\n");
        QTest::newRow("no first line") << QByteArray("close 2 1 12.50 5.000\r\n");
        QTest::newRow("more best than hands") << QByteArray("quintrel-practice 1\r\nclose 2 3 1 1\r\n");
        QTest::newRow("negative cost") << QByteArray("quintrel-practice 1\r\nrandom 2 1 -1 1\r\n");
        QTest::newRow("a drill twice")
            << QByteArray("quintrel-practice 1\r\nrandom 2 1 1 1\r\nrandom 2 1 1 1\r\n");
        QTest::newRow("short line") << QByteArray("quintrel-practice 1\r\nrandom 2 1\r\n");
        QTest::newRow("huge") << QByteArray("quintrel-practice 1\r\n") + QByteArray(70000, ' ');
    }
    // A damaged file is set aside whole, with one message, and practice starts afresh.
    void damagedProgress() {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString profile = dir.filePath("Ann.qnt");
        PutFile(ProgressFile::PathFor(profile), bytes);
        QStringList told;
        ProgressFile progress(profile, [&told](const QString& text) { told << text; });
        QCOMPARE(told.size(), 1);
        const QStringList copies = ProgressFile::SetAsideCopies(profile);
        QCOMPARE(copies.size(), 1);
        QVERIFY2(told[0].contains("\"" + QFileInfo(copies[0]).fileName() + "\""), qPrintable(told[0]));
        QVERIFY(copies[0].endsWith(".qpb"));
        QCOMPARE(FileBytes(copies[0]), bytes);
        QVERIFY(!QFileInfo::exists(ProgressFile::PathFor(profile)));
        QCOMPARE(progress.For(DrillKind::Random), Score{});
        QVERIFY(progress.Writable());
    }

    // A later version's progress is neither set aside nor written over: one message names
    // the file, and the session's practice is not kept.
    void laterVersionLeftAlone_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("version 2") << QByteArray("quintrel-practice 2\r\nclose 2 1 12.50 5.000 x\r\n");
        QTest::newRow("version 10, larger than ours") << "quintrel-practice 10\n" + QByteArray(70000, 'z');
    }
    void laterVersionLeftAlone() {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString profile = dir.filePath("Ann.qnt");
        const QString path = ProgressFile::PathFor(profile);
        PutFile(path, bytes);
        QStringList told;
        ProgressFile progress(profile, [&told](const QString& text) { told << text; });
        QCOMPARE(told.size(), 1);
        QVERIFY2(told[0].contains("\"" + path + "\"") && told[0].contains("later version"),
                 qPrintable(told[0]));
        QVERIFY(!progress.Writable());
        Check check;
        progress.Add(DrillKind::Random, check);
        progress.Save();
        QCOMPARE(FileBytes(path), bytes);
        QVERIFY(ProgressFile::SetAsideCopies(profile).isEmpty());
    }

    // A pipe in the file's place is neither read, nor set aside, nor replaced.
    void pipeInPlace() {
        QTemporaryDir dir;
        const QString profile = dir.filePath("Ann.qnt");
        const QString path = ProgressFile::PathFor(profile);
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        QStringList told;
        ProgressFile progress(profile, [&told](const QString& text) { told << text; });
        QCOMPARE(told.size(), 1);
        QVERIFY(!progress.Writable());
        progress.Save();
        QVERIFY(QFileInfo(path).isFile() == false && QFileInfo::exists(path));
    }
};

QTEST_GUILESS_MAIN(TestPractice)
#include "test_practice.moc"

// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The quintrel-analyze command, run as a player or a script would run it.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTest>

#include <cmath>

namespace {

struct Run {
    int status = -1;
    QByteArray out, err;
};

Run Analyze(const QStringList& args) {
    QProcess process;
    process.start(QUINTREL_ANALYZE, args);
    Run run;
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.status = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

} // namespace

class TestAnalyze : public QObject {
    Q_OBJECT
  private slots:
    // Bad input: one clear line on standard error, nothing on standard output, status 2.
    void badInput_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("no such card") << QStringList{"hand", "Ah", "Kh", "Qh", "Jh", "1h"}
                                      << "no such card: 1h (rank 2-9 T J Q K A, suit c d h s, e.g. Ah)";
        QTest::newRow("no such suit") << QStringList{"hand", "Ah", "Kh", "Qh", "Jh", "Tx"}
                                      << "no such card: Tx (rank 2-9 T J Q K A, suit c d h s, e.g. Ah)";
        QTest::newRow("card twice") << QStringList{"hand", "Ah", "Kh", "Qh", "Jh", "Ah"}
                                    << "card given twice: Ah";
        QTest::newRow("four cards") << QStringList{"hand", "Ah", "Kh", "Qh", "Jh"}
                                    << "five cards needed, 4 given";
        QTest::newRow("six cards") << QStringList{"hand", "Ah", "Kh", "Qh", "Jh", "Th", "9h"}
                                   << "five cards needed, 6 given";
        QTest::newRow("bet too high")
            << QStringList{"game", "--bet", "1050"} << "the bet must be 1 to 1000 $: 1050";
        QTest::newRow("bet zero") << QStringList{"chart", "--bet", "0"} << "the bet must be 1 to 1000 $: 0";
        QTest::newRow("bet negative")
            << QStringList{"game", "--bet", "-50"} << "the bet must be 1 to 1000 $: -50";
        QTest::newRow("short is for charts")
            << QStringList{"game", "--short"} << "unknown option for game: --short";
        QTest::newRow("unknown pay table") << QStringList{"game", "--paytable", "10/7"}
                                           << "unknown pay table: 10/7 (use quintrel, 9/6 or 8/5)";
        QTest::newRow("unknown rule")
            << QStringList{"game", "--draw", "shoe"} << "unknown drawing rule: shoe (use game or deck)";
        QTest::newRow("unknown command")
            << QStringList{"play"} << "unknown command: play (use hand, chart or game)";
    }
    void badInput() {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const Run run = Analyze(args);
        QCOMPARE(run.status, 2);
        QCOMPARE(QString::fromUtf8(run.err), "quintrel-analyze: " + message + "\n");
        QCOMPARE(run.out, QByteArray());
    }

    // The 32 holds best first, as JSON: four to the royal at bet 50 under the game's
    // draw is worth (1,000,000 + 118 x 50) / 48 dollars.
    void handAsJson() {
        const Run run = Analyze({"hand", "--json", "--bet", "50", "Tc", "Jc", "Qc", "Kc", "2h"});
        QCOMPARE(run.status, 0);
        QJsonParseError error;
        const QJsonObject doc = QJsonDocument::fromJson(run.out, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(doc["draw"].toString(), QString("game"));
        const QJsonArray holds = doc["holds"].toArray();
        QCOMPARE(holds.size(), 32);
        const QJsonObject best = holds[0].toObject();
        QCOMPARE(best["held"].toArray(), (QJsonArray{"Tc", "Jc", "Qc", "Kc"}));
        QCOMPARE(best["value"].toString(), QString("83825/4"));
        QCOMPARE(best["amount"].toDouble(), 20956.25);
        QCOMPARE(best["perStake"].toString(), QString("3353/8"));
        // Best first, each value no higher than the one before.
        for (int i = 1; i < 32; ++i)
            QVERIFY(holds[i].toObject()["amount"].toDouble() <= holds[i - 1].toObject()["amount"].toDouble());
        QSet<QString> distinct;
        for (const auto& hold : holds)
            distinct << QJsonDocument(hold.toObject()["held"].toArray()).toJson();
        QCOMPARE(distinct.size(), 32);

        const Run deck = Analyze({"hand", "--json", "--paytable", "9/6", "Tc", "Jc", "Qc", "Kc", "2h"});
        const QJsonObject deckDoc = QJsonDocument::fromJson(deck.out).object();
        QCOMPARE(deckDoc["draw"].toString(), QString("deck"));
        QCOMPARE(deckDoc["holds"].toArray()[0].toObject()["perStake"].toString(), QString("925/47"));
    }

    // Many hands in one run: one answer per line, in order, a bad line answered by an
    // error in its place; any bet from 1 to 1000 $.
    void handsFromStandardInput() {
        QProcess process;
        process.start(QUINTREL_ANALYZE, {"hand", "--bet", "75", "-"});
        process.write("Tc Jc Qc Kc 2h\nAh Kh 7s 2c Zd\n  9h 9c 4d 5s 2h  \n");
        process.closeWriteChannel();
        QVERIFY(process.waitForFinished(-1));
        QCOMPARE(process.exitCode(), 2);
        const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
        QCOMPARE(lines.size(), 4); // three answers and the end of the last line
        // (1,000,000 + 118 x 75) / 48 dollars, as at 50 $ below with the bet changed.
        QCOMPARE(lines[0], QByteArray("Tc Jc Qc Kc 2h\tTc Jc Qc Kc\t21017.7083"));
        QVERIFY(lines[1].startsWith("error: no such card: Zd"));
        QVERIFY(lines[2].startsWith("9h 9c 4d 5s 2h\t9h 9c\t"));
        QVERIFY(process.readAllStandardError().startsWith("quintrel-analyze: line 2: no such card: Zd"));
    }

    // As JSON, one document per line, each naming the full chart's pick and its line.
    void handsAsJsonWithTheChartsPick() {
        QProcess process;
        process.start(QUINTREL_ANALYZE, {"hand", "--json", "--bet", "50", "-"});
        process.write("Kh Qh Qs 7d 2c\nKh Qh 8c 7d 2c\n");
        process.closeWriteChannel();
        QVERIFY(process.waitForFinished(-1));
        QCOMPARE(process.exitCode(), 0);
        const QList<QByteArray> lines = process.readAllStandardOutput().trimmed().split('\n');
        QCOMPARE(lines.size(), 2);
        const QJsonObject first = QJsonDocument::fromJson(lines[0]).object();
        const QJsonObject second = QJsonDocument::fromJson(lines[1]).object();
        QCOMPARE(first["bet"].toInt(), 50);
        // At 50 $ the chart breaks the queens for K Q suited, and both hands play one line.
        QCOMPARE(first["chartHeld"].toArray(), (QJsonArray{"Kh", "Qh"}));
        QCOMPARE(second["chartHeld"].toArray(), (QJsonArray{"Kh", "Qh"}));
        QVERIFY(first["chartLine"].toInt() >= 1);
        QCOMPARE(first["chartLine"].toInt(), second["chartLine"].toInt());
        QVERIFY(first["chartLineWords"].toString().startsWith("2 to a royal"));
    }

    // With --short the same fields name the short chart's pick: at 1000 $ the short
    // chart merges the 2-to-a-royal holds the full chart keeps apart, so its line is
    // another, and each line's words are that chart's.
    void handNamesTheShortChartsPick() {
        QStringList args{"hand", "--json", "--bet", "1000", "Js", "Ks", "7h", "8h", "9h"};
        const Run full = Analyze(args);
        const Run brief = Analyze(args << "--short");
        QCOMPARE(full.status, 0);
        QCOMPARE(brief.status, 0);
        const QJsonObject f = QJsonDocument::fromJson(full.out).object();
        const QJsonObject b = QJsonDocument::fromJson(brief.out).object();
        QCOMPARE(f["chartHeld"].toArray(), (QJsonArray{"7h", "8h", "9h"}));
        QVERIFY(b["chartLine"].toInt() >= 1 && b["chartLine"].toInt() <= 15);
        QVERIFY(b["chartLineWords"].toString() != f["chartLineWords"].toString() ||
                b["chartLine"].toInt() != f["chartLine"].toInt());
        const Run chart = Analyze({"chart", "--json", "--short", "--bet", "1000"});
        const QJsonArray lines = QJsonDocument::fromJson(chart.out).object()["lines"].toArray();
        QCOMPARE(lines[b["chartLine"].toInt() - 1].toObject()["words"].toString(),
                 b["chartLineWords"].toString());
    }

    // The chart: numbered lines ending in "draw five", its return below perfect play's
    // by the cost it reports, the short one within 15 lines.
    void chartAsJson() {
        const Run run = Analyze({"chart", "--json", "--short", "--paytable", "9/6"});
        QCOMPARE(run.status, 0);
        const QJsonObject doc = QJsonDocument::fromJson(run.out).object();
        QCOMPARE(doc["size"].toString(), QString("short"));
        QCOMPARE(doc["draw"].toString(), QString("deck"));
        const QJsonArray lines = doc["lines"].toArray();
        QVERIFY(lines.size() >= 5 && lines.size() <= 15);
        QCOMPARE(lines.last().toObject()["words"].toString(), QString("draw five"));
        QCOMPARE(lines.first().toObject()["line"].toInt(), 1);
        QCOMPARE(lines.first().toObject()["example"].toArray().size(), 5);
        QCOMPARE(doc["perfect"].toString(), QString("1653526326983/1661102543100"));
        const double cost = doc["cost"].toDouble();
        QVERIFY(cost > 0 && cost < 0.003);
        QVERIFY(std::abs(doc["perfectValue"].toDouble() - doc["returnValue"].toDouble() - cost) < 1e-12);
        QVERIFY(!doc["exceptions"].toArray().isEmpty());
        // Its rules, and the chart played with them: dearer than perfect play, cheaper
        // than the chart alone.
        const QJsonArray rules = doc["rules"].toArray();
        QVERIFY(!rules.isEmpty() && rules.size() <= 10);
        QVERIFY(rules[0].toObject()["words"].toString().startsWith("Hold "));
        QVERIFY(!rules[0].toObject()["examples"].toArray().isEmpty());
        QVERIFY(doc["rulesCost"].toDouble() > 0 && doc["rulesCost"].toDouble() < cost);
        QCOMPARE(doc["royalBets"].toDouble(), 800.0);
        QVERIFY(doc["largestLoss"].toDouble() <= 0.1);
    }

    void gameAsJson() {
        const Run run =
            Analyze({"game", "--json", "--paytable", "9/6", "--simulate", "20000", "--seed", "3"});
        QCOMPARE(run.status, 0);
        const QJsonObject doc = QJsonDocument::fromJson(run.out).object();
        const QJsonObject result = doc["results"].toArray()[0].toObject();
        QCOMPARE(result["exact"].toObject()["return"].toString(), QString("1653526326983/1661102543100"));
        QCOMPARE(result["exact"].toObject()["categories"].toArray().size(), 10);
        QCOMPARE(result["simulation"].toObject()["hands"].toInt(), 20000);
        QVERIFY(result["simulation"].toObject()["standardError"].toDouble() > 0);
    }

    void helpForPlayers() {
        const Run run = Analyze({"--help"});
        QCOMPARE(run.status, 0);
        QVERIFY(run.out.contains("quintrel-analyze hand"));
        QVERIFY(run.out.contains("--simulate HANDS"));
    }
};

QTEST_GUILESS_MAIN(TestAnalyze)
#include "test_analyze.moc"

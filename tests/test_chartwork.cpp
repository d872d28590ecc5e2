// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The background chart work: each chart kept under the table and stake it was worked
// out for, whatever the order of the asks, the polls and the cancels; the cache bounded
// by count; and the real derivation cancelled at its checkpoints.
#include "deadline.h"

#include "strategy/chartwork.h"

#include <QTest>

#include <atomic>
#include <climits>
#include <mutex>
#include <random>
#include <thread>

using namespace strategy;

namespace {

// A derivation that costs nothing: it waits for its turn (the gate), then hands back a
// small chart set for the analyzer it was given, or one damaged as `damage` says.
enum class Damage { None, OtherStake, OtherTable, FullCancelled, BriefCancelled, NoLines, ZeroDenominator };

struct FakeDerive {
    std::atomic<int> gate{INT_MAX}; // runs allowed to finish
    std::atomic<int> finished{0};
    std::atomic<Damage> damage{Damage::None};
    std::mutex stakesMutex;
    std::vector<std::int64_t> stakes; // as the runs were given them

    ChartWork::Derive Function() {
        return [this](const Analyzer& analyzer, const Progress& progress) {
            {
                const std::lock_guard lock(stakesMutex);
                stakes.push_back(analyzer.Stake());
            }
            ChartSet set;
            while (finished.load() >= gate.load()) {
                if (progress.cancel && progress.cancel->load()) {
                    set.full.cancelled = set.brief.cancelled = true;
                    return set;
                }
                std::this_thread::yield();
            }
            ++finished;
            const Damage d = damage.load();
            const std::int64_t stake =
                d == Damage::OtherStake ? analyzer.Stake() % 1000 + 1 : analyzer.Stake();
            const PayTable table = d == Damage::OtherTable
                                       ? *PayTableNamed(analyzer.Table().name == "9/6" ? "quintrel" : "9/6")
                                       : analyzer.Table();
            for (Chart* chart : {&set.full, &set.brief}) {
                chart->analyzer = std::make_shared<const Analyzer>(table, stake, analyzer.Rule());
                chart->lines.resize(d == Damage::NoLines ? 0 : 1);
                chart->chartReturn = chart->perfectReturn = chart->cardsOnlyReturn = Fraction{99, 100};
            }
            set.full.cancelled = d == Damage::FullCancelled;
            set.brief.cancelled = d == Damage::BriefCancelled;
            if (d == Damage::ZeroDenominator)
                set.brief.chartReturn = Fraction{1, 0};
            return set;
        };
    }
};

// Polls until no run goes on, as the window's timer does.
bool PollUntilIdle(ChartWork& work) {
    return QTest::qWaitFor(
        [&] {
            work.Poll();
            return !work.Running();
        },
        kDeadlineMs);
}

// Every chart kept is whole and is the one of its key.
void CheckKept(ChartWork& work) {
    QVERIFY(work.KeptNow().size() <= work.Capacity());
    for (const ChartWork::Key& key : work.KeptNow()) {
        QVERIFY(key.second >= ChartWork::kMinStake && key.second <= ChartWork::kMaxStake);
        const auto set = work.For(key.second, key.first);
        QVERIFY(set);
        QCOMPARE(set->full.analyzer->Stake(), key.second);
        QCOMPARE(set->brief.analyzer->Stake(), key.second);
        QCOMPARE(set->full.analyzer->Table().name, key.first);
        QVERIFY(ChartWork::Fits(*set, key));
    }
}

} // namespace

class TestChartWork : public QObject {
    Q_OBJECT
  private slots:
    // Two quick steps of the bet while a chart is worked out: the first stays, the last
    // waits, the one between is passed over, and each is kept under its own stake.
    void quickStepsKeepEachChartUnderItsStake() {
        FakeDerive fake;
        fake.gate = 0;
        ChartWork work(fake.Function());
        work.Want(50);
        QVERIFY(work.Running());
        work.Want(100);
        work.Want(150);
        QCOMPARE(work.RunningStake(), 50);
        fake.gate = INT_MAX;
        QVERIFY(PollUntilIdle(work));
        QCOMPARE(fake.stakes, (std::vector<std::int64_t>{50, 150}));
        QVERIFY(work.For(50));
        QVERIFY(!work.For(100));
        QVERIFY(work.For(150));
        CheckKept(work);
    }

    // A run's charts that are not whole, or not those of the key, are dropped.
    void damagedResultsAreDropped_data() {
        QTest::addColumn<int>("damage");
        QTest::newRow("another stake") << int(Damage::OtherStake);
        QTest::newRow("another table") << int(Damage::OtherTable);
        QTest::newRow("full chart cancelled") << int(Damage::FullCancelled);
        QTest::newRow("short chart cancelled") << int(Damage::BriefCancelled);
        QTest::newRow("no lines") << int(Damage::NoLines);
        QTest::newRow("return over zero") << int(Damage::ZeroDenominator);
    }
    void damagedResultsAreDropped() {
        QFETCH(int, damage);
        FakeDerive fake;
        fake.damage = static_cast<Damage>(damage);
        ChartWork work(fake.Function());
        work.Want(300);
        QVERIFY(PollUntilIdle(work));
        QVERIFY(!work.For(300));
        QVERIFY(work.KeptNow().empty());
        // Undamaged, the same stake is worked out and kept.
        fake.damage = Damage::None;
        work.Want(300);
        QVERIFY(PollUntilIdle(work));
        QVERIFY(work.For(300));
    }

    // Stakes the table cannot take and tables not known start nothing.
    void impossibleAsksStartNothing() {
        FakeDerive fake;
        ChartWork work(fake.Function());
        for (const std::int64_t stake : {std::int64_t(0), std::int64_t(-5), std::int64_t(1001),
                                         std::int64_t(2'147'483'647), std::int64_t(INT64_MIN)})
            work.Want(stake);
        work.Want(250, "no such table");
        QVERIFY(!work.Running());
        QVERIFY(fake.stakes.empty());
    }

    // Bounded by count: the least recently used let go first; a look counts as a use.
    void boundedByCount() {
        FakeDerive fake;
        ChartWork work(fake.Function(), 3);
        for (const std::int64_t stake : {10, 20, 30}) {
            work.Want(stake);
            QVERIFY(PollUntilIdle(work));
        }
        QVERIFY(work.For(10)); // 10 is now the most recent
        for (const std::int64_t stake : {40, 50}) {
            work.Want(stake);
            QVERIFY(PollUntilIdle(work));
        }
        const std::vector<ChartWork::Key> kept{{"quintrel", 10}, {"quintrel", 40}, {"quintrel", 50}};
        QCOMPARE(work.KeptNow(), kept);
        CheckKept(work);
    }

    // Random asks, polls, finished runs and cancels (the work given up with a run
    // going): whatever the order, every chart kept is the one of its key and no run is
    // given a stake the table cannot take.
    void randomAsksPollsAndCancels() {
        std::mt19937 random(20261218);
        const std::int64_t stakes[] = {0, -1, 1, 5, 50, 51, 250, 999, 1000, 1001, 2'147'483'647};
        const char* tables[] = {"quintrel", "9/6", "8/5", "none"};
        for (int round = 0; round < 40; ++round) {
            FakeDerive fake;
            fake.gate = 0;
            auto work = std::make_unique<ChartWork>(fake.Function(), 1 + random() % 4);
            const int steps = 5 + static_cast<int>(random() % 30);
            for (int step = 0; step < steps; ++step) {
                switch (random() % 5) {
                case 0:
                case 1:
                    work->Want(stakes[random() % std::size(stakes)], tables[random() % std::size(tables)]);
                    break;
                case 2:
                    work->Poll();
                    break;
                case 3:
                    // Lets one more run finish, in its own time, as a worker would.
                    fake.gate = fake.finished.load() + 1;
                    break;
                default:
                    CheckKept(*work);
                }
                if (QTest::currentTestFailed())
                    return;
            }
            // Given up part-way: the run going is cancelled and waited for.
            if (random() % 2) {
                work.reset();
                continue;
            }
            fake.gate = INT_MAX;
            QVERIFY(PollUntilIdle(*work));
            CheckKept(*work);
            {
                const std::lock_guard lock(fake.stakesMutex);
                for (const std::int64_t stake : fake.stakes)
                    QVERIFY2(stake >= 1 && stake <= 1000, qPrintable(QString::number(stake)));
            }
        }
    }

    // The real derivation cancelled at each of its checkpoints (the progress reports):
    // the charts come back either whole, or marked cancelled both; never half of them
    // unmarked.
    void realDerivationCancelledAtItsCheckpoints_data() {
        QTest::addColumn<double>("at");
        QTest::newRow("first report") << 0.0;
        QTest::newRow("during the values") << 0.25;
        QTest::newRow("after the values") << 0.5;
        QTest::newRow("after the sweep") << 0.6;
        QTest::newRow("between the charts") << 0.75;
        QTest::newRow("at the end") << 1.0;
    }
    void realDerivationCancelledAtItsCheckpoints() {
        QFETCH(double, at);
        const ChartWork::Key key{"quintrel", 50};
        const Analyzer analyzer(*PayTableNamed(key.first), key.second, DrawRule::Game);
        std::atomic<bool> cancel{false};
        const ChartSet set = DeriveCharts(analyzer,
                                          {[&](double done) {
                                               if (done >= at)
                                                   cancel = true;
                                           },
                                           &cancel},
                                          2);
        QCOMPARE(set.full.cancelled, set.brief.cancelled);
        QCOMPARE(ChartWork::Fits(set, key), !set.full.cancelled);
        if (at >= 1.0)
            QVERIFY2(!set.full.cancelled, "a cancel after the work is done comes too late to matter");
        if (at <= 0.5)
            QVERIFY(set.full.cancelled);
    }
};

QTEST_MAIN(TestChartWork)
#include "test_chartwork.moc"

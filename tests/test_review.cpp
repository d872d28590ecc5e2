// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The review of the hand history over a small history recorded as play records it: the
// columns' texts, the sorts, the mistakes, damaged lines passed over, the hands added
// after each hand and the 32 holds of a hand.
#include "deadline.h"
#include "stats/statsadvice.h"
#include "statsplay.h"
#include "strategy/strategy.h"
#include "ui/review/reviewmodel.h"
#include "ui/review/reviewwindow.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using review::Column;

namespace {

// The hands played, in order; ScriptedTable's steps.
const QStringList kHands{
    "hand 100 | Ah Kh Qh Jh 2c | 11110 | Ah Kh Qh Jh Th",
    "hand 50 | 2c 3d 9h Js Qd | 00000 | 4c 5d Th Ks 7d",
    "hand 200 | Ah Kh Qh Jh 2c | 00000 | 3c 4d 5s 6h 8c",
    "hand 150 | Kc Kd 7s 2h 9c | 11000 | Kc Kd 4s 8h 3c | won",
    "hand 100 | 5s 5d 9c Jh Qc | 00111 | 2s 3d 9c Jh Qc",
};

// Lines a history can hold that are no hands; each is passed over.
const QList<QByteArray> kDamaged{
    "garbage",
    "2026-12-16T05:30:00Z,100,Ah Kh Qh Jh 2c,Ah Kh,Ah Kh 3c",                              // torn
    "2026-12-16T05:30:00Z,100,Zz Kh Qh Jh 2c,,Ah Kh Qh Jh 2c,0,Nothing,0,,0,,,5000,0,0",   // no card
    "2026-12-16T05:30:00Z,100,Ah Kh Qh Jh 2c,9s,Ah Kh Qh Jh 2c,0,Nothing,0,,0,,,5000,0,0", // held not dealt
    "2026-13-16T05:30:00Z,100,Ah Kh Qh Jh 2c,,Ah Kh Qh Jh 2c,0,Nothing,0,,0,,,5000,0,0",   // no date
    "2026-12-16T05:30:00Z,100,Ah Kh Qh Jh 2c,,Ah Kh Qh Jh 2c,12,Nothing,0,,0,,,5000,0,0",  // category
    QByteArray(5000, 'x'),
};

struct Played {
    QTemporaryDir dir;
    int minutes = 0;
    strategy::AnalyzerCache analyzers;
    HoldJudge judge{analyzers};
    StatsRecorder recorder{{}, [this] { return kStart.addSecs(60 * minutes++); }};
    ScriptedTable table{recorder};
    QString profile = dir.filePath("Ann.qnt");

    Played() {
        recorder.SetHoldAdvisor(std::ref(judge));
        recorder.SetReviewEngine([this](std::int32_t stake) { return judge.Ready(stake); });
        table.cash = 100000;
        recorder.PlayerLoaded(profile, "Ann", table.cash, 0);
        for (int i = 0; i < kHands.size(); ++i) {
            table.Play(kHands[i]);
            if (i == 2) {
                // Damage between the hands, and a reset, which is no hand either.
                QFile file(recorder.HistoryFile());
                if (!file.open(QIODevice::Append))
                    qFatal("history not writable");
                for (const QByteArray& line : kDamaged)
                    file.write(line + "\r\n");
                file.close();
                recorder.MarkReset(table.cash, 0);
            }
        }
    }

    // The cost of a hand as the advisor recorded it, in cents: both values to the cent.
    static std::int64_t CostCents(const QString& step) {
        const QStringList f = step.split(" | ");
        const HandCards dealt = Deal(f[1]);
        const HandHolds held = Holds(f[2]);
        const strategy::Analyzer engine(strategy::QuintrelPayTable(), f[0].split(' ')[1].toInt(),
                                        strategy::DrawRule::Game);
        const auto raw = engine.RawValues(dealt);
        const strategy::HoldMask mask = strategy::MaskOfHolds(held);
        const double den = double(engine.CommonDenominator());
        const double best = double(*std::max_element(raw.begin(), raw.end())) / den;
        return std::llround(best * 100) - std::llround(double(raw[mask]) / den * 100);
    }
};

QString Cell(ReviewModel& model, int row, Column column) {
    return model.data(model.index(row, static_cast<int>(column))).toString();
}

void Load(ReviewModel& model, const QString& path) {
    QSignalSpy loaded(&model, &ReviewModel::Loaded);
    model.Refresh(path);
    QVERIFY(loaded.wait(kDeadlineMs));
    QVERIFY(!model.Loading());
}

// The rows' costs in cents; -1 for none recorded.
std::vector<std::int32_t> Costs(ReviewModel& model) {
    std::vector<std::int32_t> costs;
    for (int row = 0; row < model.rowCount(); ++row)
        costs.push_back(model.Core().EntryAt(row).costCents);
    return costs;
}

} // namespace

class TestReview : public QObject {
    Q_OBJECT
  private slots:
    // Every hand a row, newest first; damaged lines and the reset passed over.
    void columnsOfTheHands() {
        Played p;
        ReviewModel model(p.recorder.reviewEngine());
        Load(model, p.recorder.HistoryFile());
        QCOMPARE(model.rowCount(), kHands.size());
        QCOMPARE(model.columnCount(), 8);
        QStringList heads;
        for (int c = 0; c < model.columnCount(); ++c)
            heads << model.headerData(c, Qt::Horizontal).toString();
        QCOMPARE(heads, QStringList({"Date", "Bet", "Hand dealt", "Hold played", "Best hold", "Cost",
                                     "Final hand", "Win"}));
        // Newest first: the third hand played (the costly one) is the third row from the end.
        const int costly = kHands.size() - 3;
        QCOMPARE(Cell(model, costly, Column::Date), QString("16 Dec 2026 05:22:00"));
        QCOMPARE(Cell(model, costly, Column::Bet), QString("200 $"));
        QCOMPARE(Cell(model, costly, Column::Dealt), QString("A♥ K♥ Q♥ J♥ 2♣"));
        QCOMPARE(Cell(model, costly, Column::Held), QString("—"));
        QCOMPARE(Cell(model, costly, Column::Final), QString("Nothing: 3♣ 4♦ 5♠ 6♥ 8♣"));
        QCOMPARE(Cell(model, costly, Column::Win), QString("0 $"));
        QCOMPARE(
            Cell(model, costly, Column::Cost),
            QString::fromStdString(DollarText(strategy::Fraction::Make(Played::CostCents(kHands[2]), 100))));
        QVERIFY(Played::CostCents(kHands[2]) > 100 * 100);
        // The best hold is worked out once the row is shown.
        QTRY_COMPARE_WITH_TIMEOUT(Cell(model, costly, Column::Best), QString("A♥ K♥ Q♥ J♥"), kDeadlineMs);
        // The kings doubled; the royal drawn.
        QCOMPARE(Cell(model, 1, Column::Win), QString("150 $ (doubled: 300 $)"));
        QCOMPARE(Cell(model, 1, Column::Held), QString("K♣ K♦"));
        QCOMPARE(Cell(model, kHands.size() - 1, Column::Final), QString("Royal Flush: A♥ K♥ Q♥ J♥ 10♥"));
        QCOMPARE(Cell(model, kHands.size() - 1, Column::Cost), QString("0.00 $"));
        for (int row = 0; row < model.rowCount(); ++row)
            QVERIFY(model.Core().Hand(row));
    }

    // By cost either way, ties in the order of play; only the mistakes on demand; a
    // column the history does not record leaves the order.
    void sortAndMistakes() {
        Played p;
        ReviewModel model(p.recorder.reviewEngine());
        Load(model, p.recorder.HistoryFile());
        std::vector<std::int32_t> expected;
        for (const QString& hand : kHands)
            expected.push_back(static_cast<std::int32_t>(Played::CostCents(hand)));
        std::vector<std::int32_t> descending = expected;
        std::sort(descending.rbegin(), descending.rend());

        model.sort(static_cast<int>(Column::Cost), Qt::DescendingOrder);
        QCOMPARE(Costs(model), descending);
        QCOMPARE(Cell(model, 0, Column::Dealt), QString("A♥ K♥ Q♥ J♥ 2♣"));
        model.sort(static_cast<int>(Column::Cost), Qt::AscendingOrder);
        QCOMPARE(Costs(model), std::vector<std::int32_t>(descending.rbegin(), descending.rend()));
        const auto before = Costs(model);
        model.sort(static_cast<int>(Column::Dealt), Qt::DescendingOrder);
        QCOMPARE(Costs(model), before);

        model.SetMistakesOnly(true);
        const auto mistakes = std::count_if(expected.begin(), expected.end(), [](auto c) { return c > 1; });
        QVERIFY(mistakes >= 2 && mistakes < kHands.size());
        QCOMPARE(model.rowCount(), int(mistakes));
        for (const std::int32_t cost : Costs(model))
            QVERIFY(cost > 1);
        model.SetMistakesOnly(false);
        QCOMPARE(model.rowCount(), kHands.size());
    }

    // The hands played while the review is open come in where the order puts them; a
    // history cleared is read again.
    void followsThePlay() {
        Played p;
        ReviewModel model(p.recorder.reviewEngine());
        Load(model, p.recorder.HistoryFile());
        model.sort(static_cast<int>(Column::Cost), Qt::DescendingOrder);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        p.table.Play(
            "hand 100 | Ah Kh Qh Th 2c | 00000 | 3c 4d 5s 6h 8c; hand 100 | 3c 4d 5s 6h 8c | 11111 | "
            "3c 4d 5s 6h 8c");
        model.Refresh(p.recorder.HistoryFile());
        QCOMPARE(model.rowCount(), kHands.size() + 2);
        QCOMPARE(inserted.size(), 2);
        const auto costs = Costs(model);
        QVERIFY(std::is_sorted(costs.rbegin(), costs.rend()));
        // Each row announced where it stands.
        for (int row = 0; row < model.rowCount(); ++row)
            QVERIFY(model.Core().Hand(row));
        QCOMPARE(Cell(model, 1, Column::Dealt), QString("A♥ K♥ Q♥ 10♥ 2♣"));

        QVERIFY(p.recorder.ClearPlayer());
        p.table.Play(kHands[1]);
        Load(model, p.recorder.HistoryFile());
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(Cell(model, 0, Column::Dealt), QString("2♣ 3♦ 9♥ J♠ Q♦"));
    }

    // The first hand after each reset is marked, in the whole history read at once and
    // in the hands added after it, a reset after the last hand waiting for the next.
    void resetsMarked() {
        Played p;
        ReviewModel model(p.recorder.reviewEngine());
        Load(model, p.recorder.HistoryFile());
        const auto marked = [&model] {
            QList<int> rows;
            for (int row = 0; row < model.rowCount(); ++row)
                if (model.AfterReset(row))
                    rows << row;
            return rows;
        };
        // The reset came after the third hand: the fourth, second row from the top.
        QCOMPARE(marked(), QList<int>{1});
        QVERIFY(Cell(model, 1, Column::Date).startsWith(QString::fromUtf8("\u21ba ")));
        QVERIFY(!Cell(model, 0, Column::Date).startsWith(QString::fromUtf8("\u21ba ")));
        QCOMPARE(model.data(model.index(1, 0), Qt::AccessibleTextRole).toString().left(15),
                 QString("After a reset: "));

        p.recorder.MarkReset(5000, 0);
        model.Refresh(p.recorder.HistoryFile());
        QCOMPARE(marked(), QList<int>{1});
        p.table.Play(kHands[1]);
        model.Refresh(p.recorder.HistoryFile());
        QCOMPARE(model.rowCount(), kHands.size() + 1);
        QCOMPARE(marked(), (QList<int>{0, 2}));
        // Sorted otherwise, the marks stay with their hands.
        model.sort(static_cast<int>(Column::Cost), Qt::DescendingOrder);
        QCOMPARE(marked().size(), 2);
    }

    // The window: the first click on Cost puts the costliest first; a history cut or
    // cleared while it is open is read again at once, without damaged rows or the old count.
    void reviewWindowFollowsTheFile() {
        Played p;
        ReviewWindow window(p.recorder, nullptr);
        window.Refresh();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, kDeadlineMs));
        QTRY_VERIFY_WITH_TIMEOUT(!window.Model().Loading(), kDeadlineMs);
        QCOMPARE(window.Model().rowCount(), kHands.size());
        const auto* heading = window.findChild<QLabel*>("heading");
        QCOMPARE(heading->text(), QString("5 hands in the history."));

        QHeaderView* header = window.View()->horizontalHeader();
        const int cost = static_cast<int>(Column::Cost);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(cost) + header->sectionSize(cost) / 2,
                                 header->height() / 2));
        QCOMPARE(window.Model().Core().SortColumn(), Column::Cost);
        QVERIFY(window.Model().Core().Descending());
        const auto costs = Costs(window.Model());
        QVERIFY(std::is_sorted(costs.rbegin(), costs.rend()));

        // Cut after its first two hands (the title line first).
        QFile file(p.recorder.HistoryFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        file.close();
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (int i = 0; i < 3; ++i)
            file.write(lines[i] + "\n");
        file.close();
        QTRY_COMPARE_WITH_TIMEOUT(heading->text(), QString("2 hands in the history."), kDeadlineMs);
        QCOMPARE(window.Model().rowCount(), 2);
        for (int row = 0; row < 2; ++row)
            for (int c = 0; c < review::kColumns; ++c)
                QVERIFY(!Cell(window.Model(), row, static_cast<Column>(c)).contains("damaged"));

        QVERIFY(p.recorder.ClearPlayer());
        QTRY_COMPARE_WITH_TIMEOUT(window.Model().rowCount(), 0, kDeadlineMs);
        QCOMPARE(heading->text(), QString("No hands in the history yet."));
    }

    // The 32 holds of a hand, best first, as the advisor lists them, the hold played marked.
    void holdsOfAHand() {
        Played p;
        ReviewModel model(p.recorder.reviewEngine());
        Load(model, p.recorder.HistoryFile());
        const struct {
            int played;              // the hand, in the order played
            strategy::HoldMask mask; // the hold played
            strategy::HoldMask best; // the best hold
        } cases[] = {{2, 0, 0b01111}, {0, 0b01111, 0b01111}, {3, 0b00011, 0b00011}};
        for (const auto& c : cases) {
            const int row = kHands.size() - 1 - c.played;
            std::optional<std::vector<Advisor::Row>> rows;
            QTRY_VERIFY_WITH_TIMEOUT((rows = model.Core().Holds(row)).has_value(), kDeadlineMs);
            QCOMPARE(rows->size(), std::size_t(32));
            QCOMPARE(rows->front().held, c.best);
            QVERIFY(rows->front().best);
            const auto chosen =
                std::count_if(rows->begin(), rows->end(), [](const auto& r) { return r.chosen; });
            QCOMPARE(chosen, 1);
            const auto mine =
                std::find_if(rows->begin(), rows->end(), [](const auto& r) { return r.chosen; });
            QCOMPARE(mine->held, c.mask);
            QCOMPARE(mine->best, c.mask == c.best);
        }
    }
};

QTEST_MAIN(TestReview)
#include "test_review.moc"

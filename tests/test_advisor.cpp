// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The strategy advisor without its window: the holds in words, the ranked holds and
// the verdict of a hand played through the table's model, the return figure's rounds,
// and the engine's draw rule against the model's own draw.
#include "deadline.h"
#include "dealtext.h"
#include "holdmarks.h"
#include "scriptedrandom.h"

#include "practice/drill.h"
#include "rules/table.h"
#include "stats/statsadvice.h"
#include "strategy/advisor.h"
#include "strategy/holdkind.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTest>

#include <cmath>

using namespace strategy;

namespace {

// A model with the advisor listening; hands are dealt from the script.
struct Game {
    // Declaration order matters here: the model is built from the generator and the advisor from
    // the cache, so each must come after what it takes. Destruction runs in reverse, so the users
    // go first.
    ScriptedRandom random{5};
    TableModel model{random};
    AnalyzerCache analyzers;
    Advisor advisor{analyzers};
    // Counts the calls of the advisor's changed callback, so a test can tell one notification from
    // several.
    int changes = 0;
    // The callback captures this, so a Game must stay where it was built; the tests keep it as a
    // local and never copy it.
    Game() {
        model.LoadPlayer(1'000'000, 0);
        model.AddListener(&advisor);
        advisor.changed = [this] { ++changes; };
    }
    // Fills the script first, then runs the click in its three steps. A failed QCOMPARE in a
    // helper returns from the helper alone, so the calling test goes on, already marked as failed.
    void Deal(const QString& cards, std::int32_t bet) {
        random.Queue(cards);
        QCOMPARE(model.BeginDealClick(bet).click, TableModel::Click::Deal);
        model.DrawCards();
        model.EndDealClick();
    }
    // Passes a bet of 0, since the stake was taken at the deal. No cards are queued, so the
    // replacements come from the generator; the tests that use this check the verdict and what is
    // shown, not the final hand.
    void Draw() {
        QCOMPARE(model.BeginDealClick(0).click, TableModel::Click::Draw);
        model.DrawCards();
        model.EndDealClick();
    }
};

} // namespace

// Qt Test runs each private slot as a test, and a slot with a matching _data function once per row
// of its table.
class TestAdvisor : public QObject {
    Q_OBJECT
  private slots:
    // A hold is written as one digit per card in dealt order: "10101" on "Ah 2c Th 7d Qh" keeps
    // the ace, the ten and the queen.
    void holdKinds_data() {
        QTest::addColumn<QString>("dealt");
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("kind");
        QTest::newRow("nothing held") << "As Kd 7c 4h 2s"
                                      << "00000"
                                      << "draw five";
        QTest::newRow("pat royal") << "Th Jh Qh Kh Ah"
                                   << "11111"
                                   << "pat royal flush";
        QTest::newRow("pat straight") << "9c Td Jh Qs Kc"
                                      << "11111"
                                      << "pat straight";
        // One rank below the royal and suited, so it must get its own name, neither "pat straight"
        // nor "pat royal flush".
        QTest::newRow("pat straight flush") << "9c Tc Jc Qc Kc"
                                            << "11111"
                                            << "pat straight flush";
        QTest::newRow("pat full house") << "9c 9d 9h Ks Kc"
                                        << "11111"
                                        << "pat full house";
        // The same cards as "high pair" further down; keeping all five instead of only the jacks
        // changes the name.
        QTest::newRow("pat high pair") << "Jc Jd 2h 5s 8c"
                                       << "11111"
                                       << "pat high pair";
        // A pair of threes pays nothing as it stands, so holding everything is named by its parts
        // and not as a pat hand.
        QTest::newRow("all five, low pair") << "3c 3d 2h 5s 8c"
                                            << "11111"
                                            << "low pair + 3 kickers";
        QTest::newRow("all five, nothing") << "3c 7d 2h 5s 9c"
                                           << "11111"
                                           << "all five, nothing";
        // An ace counts only above the king here: A 2 3 4 5 makes no straight, which also decides
        // the "2 to 5" row below.
        QTest::newRow("ace-low run is no straight") << "Ac 2d 3h 4s 5c"
                                                    << "11111"
                                                    << "all five, nothing";
        QTest::newRow("high pair") << "Jc Jd 2h 5s 8c"
                                   << "11000"
                                   << "high pair";
        // Tens are the highest low pair; the high ones start at the jacks.
        QTest::newRow("low pair") << "Tc Td 2h 5s 8c"
                                  << "11000"
                                  << "low pair";
        QTest::newRow("high pair and kicker") << "Jc Jd 2h 5s Ac"
                                              << "11001"
                                              << "high pair + kicker";
        QTest::newRow("two pair") << "Jc Jd 2h 2s 8c"
                                  << "11110"
                                  << "two pair";
        QTest::newRow("3 of a kind") << "7c 7d 7h 2s 8c"
                                     << "11100"
                                     << "3 of a kind";
        QTest::newRow("3 of a kind and kicker") << "7c 7d 7h 2s 8c"
                                                << "11101"
                                                << "3 of a kind + kicker";
        QTest::newRow("4 of a kind") << "7c 7d 7h 7s 8c"
                                     << "11110"
                                     << "4 of a kind";
        QTest::newRow("4 to a royal") << "Ah Kh Qh Jh 2c"
                                      << "11110"
                                      << "4 to a royal";
        // The held cards are neither adjacent nor in rank order, so the name must come from the
        // set of cards and not from their places.
        QTest::newRow("3 to a royal, spread") << "Ah 2c Th 7d Qh"
                                              << "10101"
                                              << "3 to a royal";
        // Suited high cards count towards a royal; the unsuited ace and king further down are just
        // "2 high cards".
        QTest::newRow("2 to a royal") << "Ah Kh 2c 7d 9s"
                                      << "11000"
                                      << "2 to a royal";
        // These four are also a flush draw and an open straight draw; the straight flush name
        // takes precedence over both.
        QTest::newRow("4 to a straight flush") << "5h 6h 7h 8h Kc"
                                               << "11110"
                                               << "4 to a straight flush";
        // 5, 7 and 9 span exactly five ranks, so a straight flush is still possible, with the 6
        // and the 8.
        QTest::newRow("3 to a straight flush, gapped") << "5h 7h 9h 2c Kc"
                                                       << "11100"
                                                       << "3 to a straight flush";
        // 2, 6, 9 and K lie too far apart for one straight, which leaves only the flush.
        QTest::newRow("4 to a flush") << "2h 6h 9h Kh Kc"
                                      << "11110"
                                      << "4 to a flush";
        // Open means that two ranks complete it: a 4 or a 9.
        QTest::newRow("4 to an open straight") << "5c 6h 7d 8s Kc"
                                               << "11110"
                                               << "4 to an open straight";
        // Only a 7 fills 5 6 8 9.
        QTest::newRow("4 to an inside straight") << "5c 6h 8d 9s Kc"
                                                 << "11110"
                                                 << "4 to an inside straight";
        // Nothing ranks above the ace, so only a ten completes it and it is named like a gap in
        // the middle.
        QTest::newRow("jack to ace is one-ended") << "Jc Qh Kd As 2c"
                                                  << "11110"
                                                  << "4 to an inside straight";
        // With no ace-low straight only a 6 completes it, hence "inside" although the four are
        // consecutive.
        QTest::newRow("2 to 5 is one-ended") << "2c 3h 4d 5s Kc"
                                             << "11110"
                                             << "4 to an inside straight";
        QTest::newRow("3 to a straight") << "5c 6h 8d Ks 2c"
                                         << "11100"
                                         << "3 to a straight";
        QTest::newRow("high card") << "Ac 6h 8d 3s 2c"
                                   << "10000"
                                   << "1 high card";
        QTest::newRow("2 high cards, unsuited") << "Ac Kh 8d 3s 2c"
                                                << "11000"
                                                << "2 high cards";
        QTest::newRow("ten is low") << "Tc 6h 8d 3s 2c"
                                    << "10000"
                                    << "1 low card";
        // Ace, 6 and 2 fit into no straight and share no suit, so the hold is described by
        // counting its high and low cards.
        QTest::newRow("mixed") << "Ac 6h 2d 3s 9c"
                               << "11100"
                               << "1 high + 2 low cards";
    }
    void holdKinds() {
        QFETCH(QString, dealt);
        QFETCH(QString, held);
        QFETCH(QString, kind);
        QCOMPARE(QString::fromStdString(HoldKind(Deal(dealt), Mask(held))), kind);
    }

    // Held cards are listed in dealt order with suit signs, and an empty hold gives a dash instead
    // of an empty text.
    void heldCardsAndDollars() {
        QCOMPARE(QString::fromStdString(HeldCardsText(Deal("Th 2c Qs 7d Ac"), Mask("10101"))),
                 QString("10♥ Q♠ A♣"));
        QCOMPARE(QString::fromStdString(HeldCardsText(Deal("Th 2c Qs 7d Ac"), 0)), QString("—"));
        QCOMPARE(QString::fromStdString(DollarText(Fraction::Make(1000000, 1))), QString("1 000 000.00 $"));
        // 2/3 is 0.666..., rounded to the nearest cent and not cut off at 0.66.
        QCOMPARE(QString::fromStdString(DollarText(Fraction::Make(2, 3))), QString("0.67 $"));
        // (300 000 - 1) / 2 = 149 999.5: the fraction must survive beside a large whole part.
        QCOMPARE(QString::fromStdString(DollarText(Fraction::Make(100000 * 3 - 1, 2))),
                 QString("149 999.50 $"));
        // 1/200 is exactly half a cent, and the half goes up.
        QCOMPARE(QString::fromStdString(DollarText(Fraction::Make(1, 200))), QString("0.01 $"));
        QCOMPARE(QString::fromStdString(DollarText(Fraction::Make(0, 1))), QString("0.00 $"));
    }

    // The first row is the best hold for the hand and the bet, and the best hold changes
    // with the bet: the royal pays the same 1,000,000 $ at any bet.
    void bestHoldAtTheStake_data() {
        QTest::addColumn<QString>("dealt");
        QTest::addColumn<int>("bet");
        QTest::addColumn<QString>("best");
        QTest::addColumn<QString>("kind");
        QTest::newRow("dealt royal") << "Ah Kh Qh Jh Th" << 250 << "11111"
                                     << "pat royal flush";
        QTest::newRow("4 to a royal at 50") << "Ah Kh Qh Jh 2c" << 50 << "11110"
                                            << "4 to a royal";
        // This hand comes twice with only the bet changed. At 50 $ the fixed royal is worth 20 000
        // times the bet, at 1000 $ only 1000 times, so the choice moves from the royal draw to the
        // pair of aces.
        QTest::newRow("3 to a royal beats aces at 50") << "Ah Kh Qh As 2c" << 50 << "11100"
                                                       << "3 to a royal";
        QTest::newRow("aces beat 3 to a royal at 1000") << "Ah Kh Qh As 2c" << 1000 << "10010"
                                                        << "high pair";
        // Dropping the nine gives up a sure straight flush for a chance at the ace of hearts,
        // which pays only while the royal is large against the bet.
        QTest::newRow("straight flush broken at 50") << "Kh Qh Jh Th 9h" << 50 << "11110"
                                                     << "4 to a royal";
        QTest::newRow("straight flush kept at 1000") << "Kh Qh Jh Th 9h" << 1000 << "11111"
                                                     << "pat straight flush";
    }
    // Deals through the model, so the advisor must learn of the hand and its bet as a listener;
    // nothing is passed to it directly.
    void bestHoldAtTheStake() {
        QFETCH(QString, dealt);
        QFETCH(int, bet);
        QFETCH(QString, best);
        QFETCH(QString, kind);
        Game game;
        game.Deal(dealt, bet);
        QVERIFY(game.advisor.Holding());
        QCOMPARE(game.advisor.Stake(), std::int64_t(bet));
        const auto rows = game.advisor.Rows();
        // Five cards, each kept or thrown, give 2^5 = 32 holds, the empty one included.
        QCOMPARE(rows.size(), std::size_t{32});
        QCOMPARE(rows.front().held, Mask(best));
        QCOMPARE(QString::fromStdString(rows.front().kind), kind);
        QCOMPARE(game.advisor.BestHold(), Mask(best));
        // Best first, and exactly the rows worth the best value are marked best.
        for (std::size_t i = 1; i < rows.size(); ++i) {
            // The order allows equal neighbours, while the best mark is checked on the fractions
            // themselves, so rounding to double cannot make two close values look tied.
            QVERIFY(rows[i - 1].value.Value() >= rows[i].value.Value());
            QCOMPARE(rows[i].best, rows[i].value == rows.front().value);
        }
        // The loop above starts at the second row, so the first needs its own check.
        QVERIFY(rows.front().best);
        // Nothing is held yet: the "draw five" row is the chosen one.
        for (const auto& row : rows)
            QCOMPARE(row.chosen, row.held == 0);
    }

    // Ties: every hold as good as the first is marked, and keeping any of them costs 0.
    void equallyBestHoldsAreAllMarked() {
        Game game;
        // Four of a kind: whether the kicker is kept or drawn again, it pays the same.
        game.Deal("7c 7d 7h 7s 2c", 250);
        const auto rows = game.advisor.Rows();
        QVERIFY(rows[0].best && rows[1].best);
        QVERIFY(!rows[2].best);
        // Also fixes the order among equals: keeping all five comes before throwing the kicker.
        QCOMPARE(rows[0].held, Mask("11111"));
        QCOMPARE(rows[1].held, Mask("11110"));
        game.model.SetHolds({1, 1, 1, 1, 0});
        // The chosen hold is the second row here, so a cost of 0 shows that it is measured by
        // value and not by place in the list.
        QCOMPARE(game.advisor.Judge()->cost, Fraction::Make(0, 1));
    }

    // Follows two hands from deal to draw: Judge rates the holds while the hand is open, and
    // LastVerdict keeps the result once it is drawn.
    void marksVerdictAndHolds() {
        Game game;
        game.Deal("Ah Kh Qh Jh 2c", 50);
        QCOMPARE(game.changes, 1);
        // Holds follow the model, click by click.
        game.model.ToggleHold(0);
        game.model.ToggleHold(4);
        // One change for the deal and one for each of the two toggles.
        QCOMPARE(game.changes, 3);
        auto chosen = [&] {
            for (const auto& row : game.advisor.Rows())
                if (row.chosen)
                    return row.held;
            // Masks run from 0 to 31, so 99 equals no hold, and a list without a chosen row fails
            // whichever comparison uses it.
            return HoldMask(99);
        };
        // Places 0 and 4 are held: the ace of hearts and the useless deuce.
        QCOMPARE(chosen(), Mask("10001"));
        auto verdict = game.advisor.Judge();
        QVERIFY(verdict->cost.num > 0);
        // The difference as an exact fraction: a/b - c/d = (ad - cb) / bd. For 5/2 and 1/3 that is
        // (15 - 2) / 6 = 13/6.
        QCOMPARE(verdict->cost, Fraction::Make(verdict->best.value.num * verdict->chosen.value.den -
                                                   verdict->chosen.value.num * verdict->best.value.den,
                                               verdict->best.value.den * verdict->chosen.value.den));
        // Judging an open hand must not yet leave a verdict behind; that comes with the draw.
        QVERIFY(!game.advisor.LastVerdict());

        // The best hold set at once: one change, and the verdict costs nothing.
        QVERIFY(game.model.SetHolds({1, 1, 1, 1, 0}));
        QCOMPARE(chosen(), Mask("11110"));
        QCOMPARE(game.advisor.Judge()->cost, Fraction::Make(0, 1));
        game.Draw();
        QVERIFY(!game.advisor.Holding());
        const auto last = game.advisor.LastVerdict();
        QVERIFY(last);
        QCOMPARE(last->chosen.held, Mask("11110"));
        QCOMPARE(QString::fromStdString(VerdictText(*last, true)),
                 "You kept the best hold: 4 to a royal, worth " +
                     QString::fromStdString(DollarText(last->best.value)) + ".");
        // Holds cannot be set between hands.
        QVERIFY(!game.model.SetHolds({1, 1, 1, 1, 1}));

        // A worse hold drawn: the cost is the difference of the two values, kept between hands.
        game.Deal("Ah Kh Qh Jh 2c", 50);
        // A new deal drops the verdict of the hand before it.
        QVERIFY(!game.advisor.LastVerdict());
        game.model.SetHolds({1, 1, 0, 0, 0});
        game.Draw();
        const auto worse = game.advisor.LastVerdict();
        QCOMPARE(worse->chosen.kind, std::string("2 to a royal"));
        // Keeping four wins the royal with one card in 48, which alone is worth 1 000 000 / 48,
        // about 20 833 $; two royal cards keep very little of that.
        QVERIFY(worse->cost.Value() > 10000); // a royal draw of 4 thrown away at 50 $
        // The cost is converted once from its fraction while the other side subtracts two rounded
        // doubles, so a small tolerance is needed.
        QCOMPARE(std::abs(worse->cost.Value() - (worse->best.value.Value() - worse->chosen.value.Value())) <
                     1e-6,
                 true);
        const QString text = QString::fromStdString(VerdictText(*worse, true));
        QVERIFY2(text.startsWith("You held 2 to a royal, worth ") &&
                     text.contains("for the best, 4 to a royal") &&
                     text.endsWith("it cost " + QString::fromStdString(DollarText(worse->cost)) + "."),
                 qPrintable(text));
        // Unlike the verdict, the warning names the cards of both holds, because the player can
        // still change the hold.
        const QString warning = QString::fromStdString(WarningText(*worse));
        QVERIFY2(warning.startsWith("The best hold is 4 to a royal (A♥ K♥ Q♥ J♥), worth ") &&
                     warning.contains("Yours, 2 to a royal (A♥ K♥), is worth ") &&
                     warning.endsWith("Draw anyway?"),
                 qPrintable(warning));
    }

    // When the holds are shown, for a royal dealt at 250 $: keeping four of it costs
    // 1 000 000 - 1 016 000 / 48 = 978 833.33 $ (391 533.33 % of the bet).
    void whenShown_data() {
        // One row is a display mode, its threshold, a hold and whether it is revealed, then what
        // is expected before and after the draw. The hold is a mask with the first card in the
        // lowest bit: 15 = 1 + 2 + 4 + 8 keeps the first four and throws the ten, 31 keeps all
        // five.
        QTest::addColumn<int>("shows");
        QTest::addColumn<double>("amount");
        QTest::addColumn<bool>("percent");
        QTest::addColumn<int>("held");
        QTest::addColumn<bool>("reveal");
        QTest::addColumn<bool>("whileHolding");
        QTest::addColumn<bool>("afterDraw");
        const int deal = int(Advisor::Shows::AtDeal);
        const int hold = int(Advisor::Shows::AfterHold);
        const int mistakes = int(Advisor::Shows::Mistakes);
        QTest::newRow("at the deal") << deal << 0.0 << false << 15 << false << true << true;
        QTest::newRow("after I hold") << hold << 0.0 << false << 15 << false << false << true;
        QTest::newRow("after I hold, revealed") << hold << 0.0 << false << 15 << true << true << true;
        // The cost and the threshold are both 0 here, and nothing shows: a hold without any cost
        // is no mistake.
        QTest::newRow("mistakes, best kept") << mistakes << 0.0 << false << 31 << false << false << false;
        // The two dollar rows enclose the cost of 978 833.33 $: a threshold of 978 833 lets it
        // show, 978 834 does not.
        QTest::newRow("mistakes, under the dollars")
            << mistakes << 978833.0 << false << 15 << false << false << true;
        QTest::newRow("mistakes, over the dollars")
            << mistakes << 978834.0 << false << 15 << false << false << false;
        // The same cost against the 250 $ bet: 978 833.33 / 250 = 3915.3333, or 391 533.33 %,
        // between the thresholds of these two rows.
        QTest::newRow("mistakes, under the percent")
            << mistakes << 391533.0 << true << 15 << false << false << true;
        QTest::newRow("mistakes, over the percent")
            << mistakes << 391534.0 << true << 15 << false << false << false;
        // Revealing overrides the threshold, and for the rest of the hand: the row above with the
        // same figures stays hidden after the draw.
        QTest::newRow("mistakes, revealed") << mistakes << 391534.0 << true << 15 << true << true << true;
    }
    void whenShown() {
        QFETCH(int, shows);
        QFETCH(double, amount);
        QFETCH(bool, percent);
        QFETCH(int, held);
        QFETCH(bool, reveal);
        QFETCH(bool, whileHolding);
        QFETCH(bool, afterDraw);
        Game game;
        game.advisor.SetShows(Advisor::Shows(shows), {amount, percent});
        // Before the first deal there is nothing to show, even in the mode that shows at the deal.
        QVERIFY(!game.advisor.Shown());
        game.Deal("AH KH QH JH TH", 250);
        QVERIFY(game.model.SetHolds(HoldsOfMask(HoldMask(held))));
        if (reveal) {
            // Read after the deal and the holds have been reported, so that the difference is due
            // to Reveal alone.
            const int before = game.changes;
            game.advisor.Reveal();
            QCOMPARE(game.changes, before + 1);
        }
        QCOMPARE(game.advisor.Shown(), whileHolding);
        game.Draw();
        QCOMPARE(game.advisor.Shown(), afterDraw);
        // The next deal starts hidden again, unless shown at the deal.
        game.Deal("2C 5D 8H JS KD", 250);
        // Neither a reveal nor the result of the last hand may carry over to a new deal.
        QCOMPARE(game.advisor.Shown(), shows == int(Advisor::Shows::AtDeal));
    }

    // One engine per stake, kept.
    void analyzersPerStake() {
        AnalyzerCache analyzers;
        Advisor advisor(analyzers);
        const auto a = advisor.AnalyzerFor(50);
        const auto b = advisor.AnalyzerFor(1000);
        QCOMPARE(a->Stake(), std::int64_t{50});
        QCOMPARE(b->Stake(), std::int64_t{1000});
        // The first analyzer is still held in a, so an equal address means the very same object
        // and not a new one in its old place.
        QCOMPARE(advisor.AnalyzerFor(50).get(), a.get());
        QCOMPARE(a->Rule(), DrawRule::Game);
    }

    // The advisor, the statistics' judge and a practice drill at the game's table take
    // one analyzer per stake from the one cache, which keeps only its last few: a casino
    // drill's engine at the same stake is another, and a third stake lets the least
    // recently used go.
    void usersShareTheCachesAnalyzers() {
        // Room for only two analyzers, so that the third combination of stake and rule forces one
        // out.
        AnalyzerCache analyzers(2);
        Advisor advisor(analyzers);
        HoldJudge judge(analyzers);
        practice::Drill drill(analyzers, practice::DrillKind::Random, 50, 1);
        practice::Drill casino(analyzers, practice::DrillKind::NineSix, 50, 1);
        const auto atFifty = advisor.AnalyzerFor(50);
        QCOMPARE(drill.Engine(50).get(), atFifty.get());
        judge.HandDealt(Deal("Ah Kh Qh Jh 2c"), 50);
        QCOMPARE(judge.StakesKept(), std::vector<std::int32_t>{50});
        // Three users have asked for the stake of 50 by now, and one analyzer serves them all.
        QCOMPARE(analyzers.KeptNow().size(), std::size_t{1});
        // Mask 15 keeps the four royal cards, the best hold at 50 $; judging it must add no
        // analyzer.
        QVERIFY(judge(Deal("Ah Kh Qh Jh 2c"), HoldsOfMask(15), 50)->chosenIsBest);
        QCOMPARE(analyzers.KeptNow().size(), std::size_t{1});

        const auto casinoAtFifty = casino.Engine(50);
        QVERIFY(casinoAtFifty.get() != atFifty.get());
        QCOMPARE(casinoAtFifty->Rule(), DrawRule::Deck);
        // This call is more than a check: it makes the game's analyzer the most recently used, so
        // the stake of 100 below pushes out the casino's. Without it the game's own would go.
        QCOMPARE(advisor.AnalyzerFor(50).get(), atFifty.get()); // the game's at 50 used last
        judge.HandDealt(Deal("Ah Kh Qh Jh 2c"), 100);
        using Kept = AnalyzerCache::Kept;
        QCOMPARE(analyzers.KeptNow(),
                 (std::vector<Kept>{{"quintrel", 50, DrawRule::Game}, {"quintrel", 100, DrawRule::Game}}));
        QCOMPARE(advisor.AnalyzerFor(100).get(), drill.Engine(100).get());
        // The old casino engine is still held by this test, so a different address shows that the
        // cache had let it go.
        QVERIFY(casino.Engine(50).get() != casinoAtFifty.get()); // made again
    }

    // The engine's game rule against the model's own draw of five discards: the final
    // categories seen over many seeded draws agree with the exact odds, and visibly not
    // with the odds of a 47-card deck.
    void drawRuleMatchesTheModelsDraw() {
        // Throwing four aces sets the two rules far apart: a deck without the discards has no ace
        // left to draw, so its odds differ clearly from the game's.
        const Cards5 dealt = Deal("As Ah Ad Ac Ks");
        const auto odds = Analyzer(QuintrelPayTable(), 50, DrawRule::Game).CategoryOdds(dealt, 0);
        const auto deckOdds = Analyzer(QuintrelPayTable(), 50, DrawRule::Deck).CategoryOdds(dealt, 0);
        // One generator serves all the tables, so its sequence runs on; a new one with the same
        // seed in each round would repeat one draw.
        ScriptedRandom random(2027);
        constexpr int kDraws = 300'000;
        std::array<int, 10> seen{};
        for (int n = 0; n < kDraws; ++n) {
            // A fresh table each time, so that the scripted deal meets no card standing.
            TableModel model(random);
            model.LoadPlayer(50, 0);
            // Card codes start at 1 while the script counts from 0, hence the subtraction.
            for (const std::uint8_t code : dealt)
                random.script.push_back(code - 1);
            model.BeginDealClick(50);
            model.DrawCards();
            model.EndDealClick();
            // The second click is the draw. No hold was set, so all five cards are replaced,
            // matching the mask 0 given to the odds, and the script is used up, so the new cards
            // are random.
            model.BeginDealClick(50);
            model.DrawCards();
            // The result of the draw is the hand's category, used directly as an index and so
            // matched with the odds by the same number.
            ++seen[model.EndDealClick()];
        }
        int compared = 0;
        bool deckRejected = false;
        for (int category = 0; category < 10; ++category) {
            const double p = odds[category].Value();
            const double expected = p * kDraws;
            // The spread of a binomial count, sqrt(n p (1 - p)). For p = 0.2 that is 60 000
            // expected and a deviation of about 219, so the check below allows some 1095 either
            // way.
            const double sd = std::sqrt(expected * (1 - p));
            // Skips categories rarer than 1 in 15 000 (20 / 300 000), whose few hits do not follow
            // the normal curve well enough for this test.
            if (expected < 20)
                continue;
            ++compared;
            QVERIFY2(std::abs(seen[category] - expected) < 5 * sd,
                     qPrintable(QString("category %1: %2 seen, %3 expected")
                                    .arg(category)
                                    .arg(seen[category])
                                    .arg(expected)));
            // One category far off the deck's odds is enough. The limit of 8 deviations is wider
            // than the 5 above, so chance alone will hardly pass for a difference between the
            // rules.
            deckRejected =
                deckRejected || std::abs(seen[category] - deckOdds[category].Value() * kDraws) > 8 * sd;
        }
        // Guards against an empty success: if too many categories were skipped as rare, the loop
        // would prove little.
        QVERIFY(compared >= 6);
        QVERIFY(deckRejected);
    }
};

// Builds a main without a GUI application, so no display is needed. The class with Q_OBJECT is
// defined in a .cpp file, so its generated moc code has to be included after it.
QTEST_GUILESS_MAIN(TestAdvisor)
#include "test_advisor.moc"

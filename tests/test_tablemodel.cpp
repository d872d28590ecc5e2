// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The table's game without any window: the hand cycle, the refusals, the draw rule,
// the double-up, the bank and the settlement at closing, and the events announced.
#include "recordinglistener.h"
#include "scriptedrandom.h"

#include "rules/table.h"

#include <QTest>

#include <limits>

namespace {

// The largest amount the model's figures can hold. Rows near it check that sums stop there instead
// of wrapping round to a negative number.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// One table with a scripted source of cards and a recorder of events. The model is built from
// `random`, and members are constructed in declaration order, so `random` must stay declared
// before `model`. Each test makes its own Game, so no cash, cards or events carry over from one
// test to the next.
struct Game {
    ScriptedRandom random;
    TableModel model{random};
    RecordingListener recorder;

    explicit Game(std::int32_t cash = 5000, std::int32_t loans = 0) {
        model.LoadPlayer(cash, loans);
        model.AddListener(&recorder);
    }
    // One Deal click as the table makes it; the category after a draw.
    HandCategory Click(std::int32_t bet, const QString& cards = QString()) {
        // The cards must be queued before the click begins, since DrawCards takes them from the
        // script. Without cards in the script the draws come from the seeded generator, which the
        // long-run and fixed-seed tests rely on.
        random.Queue(cards);
        const TableModel::ClickStart start = model.BeginDealClick(bet);
        // A refused click ends here with no card drawn and no EndDealClick. The caller gets
        // kNothing, the same value as for a losing hand, so a test about refusals has to look at
        // BeginDealClick's own result.
        if (start.click == TableModel::Click::NoBet || start.click == TableModel::Click::ShortOfCash)
            return kNothing;
        model.DrawCards();
        return model.EndDealClick();
    }
    // A whole hand: deal, hold the given positions, draw, pay (no double-up).
    HandCategory Hand(std::int32_t bet, const QString& dealt, QList<int> holds, const QString& drawn) {
        // The first click takes the stake and deals. The second, after the holds, draws and fixes
        // the win, which reaches the cash only in CompleteHand.
        Click(bet, dealt);
        for (int p : holds)
            model.ToggleHold(p);
        const HandCategory category = Click(bet, drawn);
        model.CompleteHand();
        return category;
    }
    // Plays a hand that wins `win` (jacks at that stake, every card held) and leaves the
    // win waiting to be paid; the stake comes out of the cash. Heard by no one.
    void WinWaiting(std::int32_t win) {
        // Silencing the recorder lets the caller's first recorded event be the one under test,
        // such as "doubled" in doubleUp.
        model.RemoveListener(&recorder);
        // Jacks or better pays the stake once, so staking `win` produces exactly that win. The
        // cash must be at least `win`, or the deal is refused.
        Click(win, "KS KH 7D 9C 2S");
        // With all five cards held the draw click replaces nothing, and the pair of kings survives
        // it.
        QVERIFY(model.SetHolds({1, 1, 1, 1, 1}));
        QCOMPARE(Click(win), kJacksOrBetter);
        QCOMPARE(model.Win(), win);
        model.AddListener(&recorder);
    }
};

} // namespace

class TestTableModel : public QObject {
    Q_OBJECT
  private slots:
    // Each row starts from 5000, loses the stake at the deal and then gains the win. A full house
    // at 250 gives 5000 - 250 + 8 * 250 = 6750. The two royal rows show a flat 1000000 whatever
    // the stake: 4750 or 4950 is left after the deal, and the same amount is added to both. A pair
    // of tens pays nothing, which marks the lower edge of the paying pairs.
    void payTable_data() {
        QTest::addColumn<QString>("cards");
        QTest::addColumn<int>("bet");
        QTest::addColumn<int>("category");
        QTest::addColumn<int>("cash");
        QTest::newRow("nothing") << "2S 4H 7D 9C KS" << 250 << 0 << 4750;
        QTest::newRow("pair of tens") << "TS TH 7D 9C 2S" << 250 << 0 << 4750;
        QTest::newRow("pair of kings") << "KS KH 7D 9C 2S" << 250 << 1 << 5000;
        QTest::newRow("two pair") << "5S 5H 9D 9C AS" << 250 << 2 << 5250;
        QTest::newRow("trips") << "4S 4H 4D 9C KS" << 250 << 3 << 5500;
        QTest::newRow("straight") << "TS JH QD KC AS" << 250 << 4 << 5750;
        QTest::newRow("flush") << "2H 7H 9H JH KH" << 250 << 5 << 6000;
        QTest::newRow("full house") << "3S 3H 3D 9C 9S" << 250 << 6 << 6750;
        QTest::newRow("quads") << "KS KH KD KC 2S" << 250 << 7 << 11000;
        QTest::newRow("straight flush") << "9C TC JC QC KC" << 250 << 8 << 17250;
        QTest::newRow("royal at 250") << "TS JS QS KS AS" << 250 << 9 << 1004750;
        QTest::newRow("royal at 50") << "TS JS QS KS AS" << 50 << 9 << 1004950;
    }
    void payTable() {
        QFETCH(QString, cards);
        QFETCH(int, bet);
        QFETCH(int, category);
        QFETCH(int, cash);
        Game g;
        QCOMPARE(g.Hand(bet, cards, {0, 1, 2, 3, 4}, ""), category);
        QCOMPARE(g.model.Cash(), cash);
        // Paying the hand returns the step to 0, so the next click is a deal again and not a draw.
        QCOMPARE(g.model.DealStep(), std::uint8_t{0});
        // The whole script was used up by the deal, so the draw with every card held asked for no
        // further card.
        QVERIFY(g.random.script.empty());
        QCOMPARE(g.recorder.events.last(),
                 QString("completed win %1 cash %2 loans 0").arg(g.model.Win()).arg(cash));
    }

    void handCycle() {
        Game g;
        g.random.Queue("2S 4H 7D 9C KS");
        const TableModel::ClickStart start = g.model.BeginDealClick(250);
        QCOMPARE(start.click, TableModel::Click::Deal);
        // The stake leaves the cash at the deal.
        QCOMPARE(g.model.Cash(), 4750);
        QCOMPARE(g.model.Stake(), 250);
        QCOMPARE(g.model.DealStep(), std::uint8_t{1});
        QCOMPARE(g.model.Tag(), 1);
        // BeginDealClick only settles the stake and the state; the cards change here, and
        // EndDealClick closes the click. Click() bundles the same three calls, spelled out here so
        // the state between them can be checked.
        g.model.DrawCards();
        QCOMPARE(g.model.EndDealClick(), kNothing);
        QVERIFY(g.model.HandOpen());
        g.model.ToggleHold(0);
        g.model.ToggleHold(4);
        // Toggled on and off again: the position ends up not held, yet both changes are announced,
        // as the "H-H-H" and the second "H---H" events below show.
        g.model.ToggleHold(2);
        g.model.ToggleHold(2);
        // The draw pays on the stake taken at the deal, whatever bet the click brings.
        QCOMPARE(g.Click(1000, "KH 7S 8C"), kJacksOrBetter);
        QCOMPARE(g.model.Win(), 250);
        // The win is known but not yet in the cash. It waits for CompleteHand, which leaves room
        // for a double-up in between.
        QCOMPARE(g.model.Cash(), 4750);
        QVERIFY(!g.model.HandOpen());
        g.model.CompleteHand();
        QCOMPARE(g.model.Cash(), 5000);
        QCOMPARE(g.recorder.events,
                 (QStringList{"dealt 2S 4H 7D 9C KS stake 250", "holds H----", "holds H---H", "holds H-H-H",
                              "holds H---H", "drawn 2S KH 7S 8C KS category 1 win 250",
                              "completed win 250 cash 5000 loans 0"}));
        // Between hands a hold still toggles (no effect on play) but announces nothing;
        // the next deal clears it.
        QVERIFY(g.model.ToggleHold(1));
        QCOMPARE(g.recorder.events.size(), 7);
        g.Click(250, "2S 4H 7D 9C KS");
        QCOMPARE(g.model.Held(), HandHolds{});
    }

    // The bet is checked before the cash, so a bet of 0 with no cash gives the "without bet" text.
    // Only a bet above the cash is short: 500 out of 500 is dealt, 500 out of 499 is not.
    void refusals_data() {
        QTest::addColumn<int>("cash");
        QTest::addColumn<int>("bet");
        QTest::addColumn<int>("click");
        QTest::addColumn<QString>("text");
        QTest::newRow("no bet") << 300 << 0 << int(TableModel::Click::NoBet) << "You cannot play without bet";
        QTest::newRow("no bet, no cash")
            << 0 << 0 << int(TableModel::Click::NoBet) << "You cannot play without bet";
        QTest::newRow("above the cash")
            << 50 << 250 << int(TableModel::Click::ShortOfCash) << "You don't have 250 $.";
        QTest::newRow("one above") << 499 << 500 << int(TableModel::Click::ShortOfCash)
                                   << "You don't have 500 $.";
        QTest::newRow("all the cash") << 500 << 500 << int(TableModel::Click::Deal) << "";
    }
    void refusals() {
        QFETCH(int, cash);
        QFETCH(int, bet);
        QFETCH(int, click);
        QFETCH(QString, text);
        // The extra 99 is the stake of the hand played next, so exactly `cash` is left when the
        // click under test comes, with a win of 99 still unpaid.
        Game g(cash + 99);
        g.WinWaiting(99);
        // All five positions are held after WinWaiting, so these toggles release 1, 3 and 4. The
        // mixed pattern makes the later clearing of the holds visible.
        for (int p : {1, 3, 4})
            QVERIFY(g.model.ToggleHold(p));
        QCOMPARE(g.model.Held(), (HandHolds{1, 0, 1, 0, 0}));
        g.recorder.events.clear();
        const TableModel::ClickStart start = g.model.BeginDealClick(bet);
        QCOMPARE(int(start.click), click);
        QCOMPARE(start.refusal, text);
        // Refused or not: Win 0, Tag 1, the holds cleared.
        QCOMPARE(g.model.Win(), 0);
        QCOMPARE(g.model.Tag(), 1);
        QCOMPARE(g.model.Held(), HandHolds{});
        const bool dealt = start.click == TableModel::Click::Deal;
        QCOMPARE(int(g.model.DealStep()), dealt ? 1 : 0);
        // The waiting win of 99 is dropped, not paid: the cash is `cash` after a refusal and `cash
        // - bet` after a deal. A caller that wants the win paid must call CompleteHand before the
        // next click.
        QCOMPARE(g.model.Cash(), dealt ? cash - bet : cash);
        // BeginDealClick is silent even when it deals; "dealt" is heard only once the click has
        // been completed.
        QVERIFY(g.recorder.events.isEmpty());
    }

    void holdsOnlyAfterTheFirstDealClick() {
        Game g;
        QVERIFY(!g.model.ToggleHold(0));
        QCOMPARE(g.model.Held(), HandHolds{});
        g.model.BeginDealClick(0); // refused, yet Tag is 1 from now on
        QVERIFY(g.model.ToggleHold(0));
        QCOMPARE(g.model.Held(), (HandHolds{1, 0, 0, 0, 0}));
        // Positions run from 0 to 4. One outside that range is refused with false.
        QVERIFY(!g.model.ToggleHold(5));
        QVERIFY(!g.model.ToggleHold(-1));
    }

    void drawRedrawsAgainstTheCardsStanding() {
        Game g;
        // Leaves 2S 3S 4S 5S 6S standing. With nothing held, each position draws its own old card
        // again and may keep it, so the draw ends with the same five cards.
        g.Hand(250, "2S 3S 4S 5S 6S", {}, "2S 3S 4S 5S 6S");
        g.random.script.clear();
        // The deal of the next hand: position 1 draws 3S (standing at 2), then its own
        // old 2S, which it may keep; position 2 draws 2S (now at 1), then 3S; position 3
        // 5S, then 4S; position 4 4S, 6S (still standing at 5), then 5S; position 5 9S.
        g.random.Queue("3S 2S 2S 3S 5S 4S 4S 6S 5S 9S");
        g.model.BeginDealClick(250);
        g.model.DrawCards();
        QCOMPARE(Cards(g.model.hand().Cards), QString("2S 3S 4S 5S 9S"));
        // Exactly the draws the rule needs were taken.
        QVERIFY(g.random.script.empty());
        // The draw replaces only what is not held; held cards also block.
        g.model.EndDealClick();
        g.model.ToggleHold(0);
        // Position 1 is held and takes nothing from the script. Position 2 then rejects 2S, which
        // is held, and 9S, which still stands at position 5, and accepts 2H.
        g.random.Queue("2S 9S 2H");
        g.model.BeginDealClick(250);
        g.model.DrawPosition(0);
        g.model.DrawPosition(1);
        QCOMPARE(Cards(g.model.hand().Cards), QString("2S 2H 4S 5S 9S"));
        QVERIFY(g.random.script.empty());
    }

    void drawsNeverRepeatAStandingCard() {
        // Enough cash for every round: 1000 stakes of 50 cost at most 50000, so no click is
        // refused. Even a royal in every round would add 1000000000, which stays below the 32-bit
        // limit.
        Game g(100000000);
        g.model.RemoveListener(&g.recorder);
        for (int round = 0; round < 1000; ++round) {
            // A copy taken before the deal, because positions are replaced one after another and
            // the old cards further right still block. In the first round nothing stands yet, and
            // the value 0 excuses those positions.
            const HandCards before = g.model.hand().Cards;
            g.Click(50);
            const HandCards dealt = g.model.hand().Cards;
            // Position i never takes a card that a later position held just before.
            for (int i = 0; i < 5; ++i)
                for (int j = i + 1; j < 5; ++j)
                    QVERIFY(dealt[i] != before[j] || before[j] == 0);
            // Every third round holds one card. As 3 and 5 share no factor, the held position
            // moves through all five: 0, 3, 1, 4, 2 in rounds 0, 3, 6, 9 and 12.
            if (round % 3 == 0)
                g.model.ToggleHold(round % 5);
            g.Click(50);
            g.model.CompleteHand();
            const HandCards drawn = g.model.hand().Cards;
            for (int i = 0; i < 5; ++i) {
                QVERIFY(drawn[i] >= 1 && drawn[i] <= 52);
                for (int j = i + 1; j < 5; ++j)
                    QVERIFY2(drawn[i] != drawn[j], qPrintable(QString("round %1").arg(round)));
            }
        }
    }

    // A fixed seed gives fixed hands: any change to the order or number of draws, at the
    // deal or at the draw, shows here. A card thrown away may come back (KC).
    void seededHandsAreFixed() {
        Game g;
        g.Click(250);
        QCOMPARE(Cards(g.model.hand().Cards), QString("9H KC QD TC AS"));
        // Holding positions 0 and 3 keeps 9H and TC. KC leaves position 2 when 7S replaces it, so
        // by the time position 5 draws, KC no longer stands and may be taken.
        g.model.ToggleHold(0);
        g.model.ToggleHold(3);
        g.Click(250);
        QCOMPARE(Cards(g.model.hand().Cards), QString("9H 7S 3H TC KC"));
    }

    // A last card of 9 or higher doubles the win, 8 or lower loses it, and the ace counts as high.
    // Near the limit the doubled win stops at the maximum.
    void doubleUp_data() {
        QTest::addColumn<int>("win");
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("after");
        QTest::newRow("9 doubles") << 500 << "9D" << 1000;
        QTest::newRow("8 loses") << 500 << "8S" << 0;
        QTest::newRow("ace wins") << 250 << "AC" << 500;
        QTest::newRow("king wins") << 250 << "KH" << 500;
        QTest::newRow("2 loses") << 250 << "2H" << 0;
        QTest::newRow("royal doubled") << 1000000 << "TS" << 2000000;
        QTest::newRow("saturates") << kMax - 5 << "QS" << kMax;
    }
    void doubleUp() {
        QFETCH(int, win);
        QFETCH(QString, last);
        QFETCH(int, after);
        // The cash equals the stake, so it is 0 once the hand is dealt. The cash after
        // CompleteHand is then exactly what the double-up left.
        Game g(win);
        g.WinWaiting(win);
        QCOMPARE(g.model.PlayDoubleUp(Card(last)), after != 0);
        QCOMPARE(g.model.Win(), after);
        g.model.CompleteHand();
        QCOMPARE(g.model.Cash(), after);
        QCOMPARE(g.recorder.events.first(), QString("doubled %1 -> %2").arg(win).arg(after));
    }

    // The cash runs 5000 - 100 + 200 = 5100 over the doubled hand, and 5100 - 100 + 100 = 5100
    // over the declined one. Declining leaves the win to be paid in full by CompleteHand.
    void eventsOfADoubledHand() {
        Game g;
        g.model.AnnouncePlayerLoaded("/p/Ann.qnt", "Ann");
        g.Click(100, "KS KH 7D 9C 2S");
        g.model.ToggleHold(0);
        g.model.ToggleHold(1);
        g.Click(100, "3C 4D 5H");
        g.model.OfferDoubleUp();
        g.model.PlayDoubleUp(Card("JD"));
        g.model.CompleteHand();
        g.Click(100, "KS KH 7D 9C 2S");
        g.Click(100, "KD KC 3H 4H 5H");
        g.model.OfferDoubleUp();
        g.model.DeclineDoubleUp();
        g.model.CompleteHand();
        QCOMPARE(g.recorder.events,
                 (QStringList{"loaded /p/Ann.qnt Ann 5000 0", "dealt KS KH 7D 9C 2S stake 100", "holds H----",
                              "holds HH---", "drawn KS KH 3C 4D 5H category 1 win 100", "offered 100",
                              "doubled 100 -> 200", "completed win 200 cash 5100 loans 0",
                              "dealt KS KH 7D 9C 2S stake 100", "drawn KD KC 3H 4H 5H category 1 win 100",
                              "offered 100", "declined 100", "completed win 100 cash 5100 loans 0"}));
        // A listener removed hears nothing more, one added twice hears once.
        g.model.AddListener(&g.recorder);
        g.recorder.events.clear();
        g.model.TakeLoan();
        // One removal is enough although the recorder was added twice, so the reset that follows
        // must leave no event.
        g.model.RemoveListener(&g.recorder);
        g.model.ResetPlayer(5000, 0);
        QCOMPARE(g.recorder.events, QStringList{"loan cash 6100 loans 1"});
    }

    // Loading a player takes the profile's figures as they are and is no event of play
    // (the table announces the player when the game starts); Reset Player is heard with
    // the fresh figures, and a hand open across it keeps its stake and is paid as usual.
    void playerLoadedAndReset() {
        Game g(300, 3);
        // Extreme figures are stored unchanged: neither negative cash nor a huge loan count is
        // corrected on loading.
        g.model.LoadPlayer(std::numeric_limits<std::int32_t>::min(), kMax);
        QCOMPARE(g.model.Cash(), std::numeric_limits<std::int32_t>::min());
        QCOMPARE(g.model.Loans(), kMax);
        QVERIFY(!g.model.MayBorrow());
        g.model.LoadPlayer(300, 3);
        QVERIFY(g.recorder.events.isEmpty());
        g.Click(250, "KS KH 7D 9C 2S");
        // The stake of 250 came out of the old cash of 300. The reset replaces the cash but not
        // the open hand, so the win is added to the fresh 5000 and gives 5250.
        g.model.ResetPlayer(5000, 0);
        QCOMPARE(g.model.Cash(), 5000);
        QCOMPARE(g.model.Loans(), 0);
        QVERIFY(g.model.HandOpen());
        QCOMPARE(g.model.Stake(), 250);
        // Setting all holds at once is announced as a single "holds HHHHH", unlike toggling, which
        // announces each change.
        QVERIFY(g.model.SetHolds({1, 1, 1, 1, 1}));
        QCOMPARE(g.Click(1000), kJacksOrBetter);
        g.model.CompleteHand();
        QCOMPARE(g.recorder.events, (QStringList{"dealt KS KH 7D 9C 2S stake 250", "reset 5000 0",
                                                 "holds HHHHH", "drawn KS KH 7D 9C 2S category 1 win 250",
                                                 "completed win 250 cash 5250 loans 0"}));
    }

    // The bank lends while fewer than three loans are open. Larger counts read from a profile are
    // refused in the same way.
    void bankLends_data() {
        QTest::addColumn<int>("loans");
        QTest::addColumn<bool>("lends");
        QTest::newRow("none") << 0 << true;
        QTest::newRow("two") << 2 << true;
        QTest::newRow("three") << 3 << false;
        QTest::newRow("hand-edited 99") << 99 << false;
        QTest::newRow("at the limit") << kMax << false;
    }
    void bankLends() {
        QFETCH(int, loans);
        QFETCH(bool, lends);
        Game g(100, loans);
        QCOMPARE(g.model.MayBorrow(), lends);
    }

    void loansAndCashSaturate() {
        Game g(kMax - 10, kMax);
        // TakeLoan does not apply the limit itself: it still adds 1000 to the cash with the count
        // at its maximum. Whoever offers a loan has to ask MayBorrow first. Both figures stop at
        // the maximum here.
        g.model.TakeLoan();
        QCOMPARE(g.model.Loans(), kMax);
        QCOMPARE(g.model.Cash(), kMax);
        Game h(100, 2);
        h.model.TakeLoan();
        QCOMPARE(h.model.Loans(), 3);
        QCOMPARE(h.model.Cash(), 1100);
        QCOMPARE(h.recorder.events, QStringList{"loan cash 1100 loans 3"});
    }

    // Each loan costs 1100 to return. With one or two loans the cash must exceed the sum returned,
    // so 2200 repays one of two loans and 2201 repays both. With three loans an exact 1100 is
    // taken too, and anything less is bankruptcy, which sets the cash to 0 and keeps the loans. At
    // 3300 the return comes in two steps, 2200 and then 1100, with two messages; at 3301 it is
    // one. Other counts, such as 0 or 99, are left untouched.
    void settleLoans_data() {
        QTest::addColumn<int>("loans");
        QTest::addColumn<int>("cash");
        QTest::addColumn<int>("loansAfter");
        QTest::addColumn<int>("cashAfter");
        QTest::addColumn<QStringList>("messages");
        const QString r1 = "1100 $ has been returned to the bank.";
        const QString r2 = "2200 $ has been returned to the bank.";
        const QString r3 = "3300 $ has been returned to the bank.";
        const QString bankrupt = "You're in bankrupt.Reset your player";
        QTest::newRow("one at 1100") << 1 << 1100 << 1 << 1100 << QStringList{};
        QTest::newRow("one at 1101") << 1 << 1101 << 0 << 1 << QStringList{r1};
        QTest::newRow("two at 1100") << 2 << 1100 << 2 << 1100 << QStringList{};
        QTest::newRow("two at 1101") << 2 << 1101 << 1 << 1 << QStringList{r1};
        QTest::newRow("two at 2200") << 2 << 2200 << 1 << 1100 << QStringList{r1};
        QTest::newRow("two at 2201") << 2 << 2201 << 0 << 1 << QStringList{r2};
        QTest::newRow("two at 3500") << 2 << 3500 << 0 << 1300 << QStringList{r2};
        QTest::newRow("three at the lowest cash")
            << 3 << std::numeric_limits<int>::min() << 3 << 0 << QStringList{bankrupt};
        QTest::newRow("three at -1") << 3 << -1 << 3 << 0 << QStringList{bankrupt};
        QTest::newRow("three at 500") << 3 << 500 << 3 << 0 << QStringList{bankrupt};
        QTest::newRow("three at 1099") << 3 << 1099 << 3 << 0 << QStringList{bankrupt};
        QTest::newRow("three at 1100") << 3 << 1100 << 2 << 0 << QStringList{r1};
        QTest::newRow("three at 2200") << 3 << 2200 << 2 << 1100 << QStringList{r1};
        QTest::newRow("three at 2201") << 3 << 2201 << 1 << 1 << QStringList{r2};
        QTest::newRow("three at 3000") << 3 << 3000 << 1 << 800 << QStringList{r2};
        QTest::newRow("three at 3300") << 3 << 3300 << 0 << 0 << QStringList{r2, r1};
        QTest::newRow("three at 3301") << 3 << 3301 << 0 << 1 << QStringList{r3};
        QTest::newRow("three at 4500") << 3 << 4500 << 0 << 1200 << QStringList{r3};
        QTest::newRow("none") << 0 << 50 << 0 << 50 << QStringList{};
        QTest::newRow("hand-edited 99") << 99 << 500000 << 99 << 500000 << QStringList{};
    }
    void settleLoans() {
        QFETCH(int, loans);
        QFETCH(int, cash);
        QFETCH(int, loansAfter);
        QFETCH(int, cashAfter);
        QFETCH(QStringList, messages);
        Game g(cash, loans);
        QCOMPARE(g.model.SettleLoans(), messages);
        QCOMPARE(g.model.Loans(), loansAfter);
        QCOMPARE(g.model.Cash(), cashAfter);
        // Settling announces exactly one event, even when nothing was returned, and that event
        // carries the loan count before and after. Bankruptcy only adds a suffix to it.
        QCOMPARE(g.recorder.events,
                 QStringList{
                     QString("settled %1 -> %2 cash %3%4")
                         .arg(loans)
                         .arg(loansAfter)
                         .arg(cashAfter)
                         .arg(messages.contains("You're in bankrupt.Reset your player") ? " bankrupt" : "")});
    }
};

// Supplies a main() with a core application and no GUI, so the tests run without a display. The
// moc include after it is needed because the Q_OBJECT class is defined in a source file and not in
// a header.
QTEST_GUILESS_MAIN(TestTableModel)
#include "test_tablemodel.moc"

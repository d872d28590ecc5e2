// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dealtext.h"

#include "rules/cards.h"
#include "rules/cardtext.h"
#include "rules/money.h"

#include <QString>
#include <QTest>

#include <algorithm>
#include <limits>

namespace {

// "AS KD ..." (dealtext.h: ace of the first suit run, king of the third).
Hand MakeHand(const QString& text) {
    Hand hand;
    hand.Cards = Deal(text);
    // Derive() has to follow the assignment to Cards, since the tests go on to read Ranks and
    // Suits and nothing here sets those directly.
    hand.Derive();
    return hand;
}

// The rules as written: sort, tally, then the named tests in their order.
HandCategory ByTheRules(Hand hand) {
    // The hand came in by value, so this sort leaves the caller's ranks alone. IsStraight() wants
    // ascending ranks; from here on Ranks[i] need no longer belong to Cards[i].
    std::sort(hand.Ranks.begin(), hand.Ranks.end());
    // A royal also passes both the flush and the straight test, so it has to be picked out before
    // they are combined below.
    if (IsSuitedRun(hand, 10))
        return kRoyalFlush;
    const bool flush = IsFlush(hand.Suits);
    const bool straight = IsStraight(hand.Ranks);
    // Must precede the separate flush and straight returns: 2D 3D 4D 5D 6D passes both tests and
    // would otherwise come back as a plain flush, 5 instead of 8.
    if (flush && straight)
        return kStraightFlush;
    const RankCounts c = CountRanks(hand.Ranks);
    if (IsFourOfAKind(c))
        return kFourOfAKind;
    if (IsFullHouse(c))
        return kFullHouse;
    if (flush)
        return kFlush;
    if (straight)
        return kStraight;
    if (IsThreeOfAKind(c))
        return kThreeOfAKind;
    if (IsTwoPair(c))
        return kTwoPair;
    if (IsJacksOrBetter(c))
        return kJacksOrBetter;
    return kNothing;
}

// Gives the card codes as numbers for failure messages, in the order dealt, so that a failing hand
// can be rebuilt: Ah Kh 2s Tc Kd reads "14 26 2 49 39".
QString Describe(const Hand& hand) {
    QStringList parts;
    for (auto c : hand.Cards)
        parts << QString::number(c);
    return parts.join(' ');
}

} // namespace

// Qt Test runs each private slot as a test, except boundaryHands_data(), whose rows feed
// boundaryHands() one at a time. The class has no fields, so no slot depends on another having
// run.
class TestCards : public QObject {
    Q_OBJECT
  private slots:
    // A code is suit * 13 + value, with suits 0 to 3 and values 1 to 13. Codes 13 and 14 lie on
    // either side of a suit boundary, where an off-by-one would show: 13 is still suit 0, 14 is
    // value 1 of suit 1.
    void faceValueSuitAndRank() {
        QCOMPARE(CardValue(1), 1);
        QCOMPARE(CardValue(11), 11);
        QCOMPARE(CardValue(13), 13);
        QCOMPARE(CardValue(14), 1);
        QCOMPARE(CardValue(52), 13);
        QCOMPARE(CardSuit(13), 0);
        QCOMPARE(CardSuit(14), 1);
        QCOMPARE(CardSuit(40), 3);
        // The rank differs from the value only for the ace: 27 = 2 * 13 + 1 has value 1 but rank
        // 14, while 28, the next card, has rank 2.
        QCOMPARE(CardRank(27), 14);
        QCOMPARE(CardRank(28), 2);
    }

    void boundaryHands_data() {
        // Column names and types must match the QFETCH lines in boundaryHands(). The category is
        // the evaluator's number, 0 for nothing up to 9 for a royal; pays is the whole payout, not
        // a multiple of the bet.
        QTest::addColumn<QString>("cards");
        QTest::addColumn<int>("bet");
        QTest::addColumn<int>("category");
        QTest::addColumn<int>("pays");
        // The royal pays the same 1000000 at bet 50 and at bet 1000. The other paying rows scale
        // with the bet, as in 50 * 100 = 5000 for a straight flush.
        QTest::newRow("royal at bet 50") << "TS JS QS KS AS" << 50 << 9 << 1000000;
        QTest::newRow("royal unsorted at bet 1000") << "AH KH TH QH JH" << 1000 << 9 << 1000000;
        QTest::newRow("2-6 suited") << "2D 3D 4D 5D 6D" << 100 << 8 << 5000;
        QTest::newRow("9-K suited") << "KC 9C QC TC JC" << 100 << 8 << 5000;
        // The ace ranks 14, so the sorted ranks are 2 3 4 5 14: no run and no pair, hence nothing.
        // In one suit, as in the next row, the flush is all that remains.
        QTest::newRow("A-2-3-4-5 mixed") << "AS 2H 3D 4C 5S" << 100 << 0 << 0;
        QTest::newRow("A-2-3-4-5 suited is a flush") << "AS 2S 3S 4S 5S" << 100 << 5 << 500;
        QTest::newRow("T-A mixed") << "TS JH QD KC AS" << 100 << 4 << 400;
        QTest::newRow("2-6 mixed") << "2S 3H 4D 5C 6S" << 50 << 4 << 200;
        QTest::newRow("K-A-2-3-4 does not wrap") << "KS AH 2D 3C 4S" << 50 << 0 << 0;
        QTest::newRow("plain flush") << "2H 7H 9H JH KH" << 200 << 5 << 1000;
        QTest::newRow("quads") << "KS KH KD KC 2S" << 100 << 7 << 2500;
        QTest::newRow("full house") << "3S 3H 3D 9C 9S" << 100 << 6 << 800;
        QTest::newRow("trips") << "4S 4H 4D 9C KS" << 100 << 3 << 300;
        QTest::newRow("two pair") << "5S 5H 9D 9C AS" << 100 << 2 << 200;
        // This row and the two after it fix the limit for a paying pair: jacks (11) and aces (14)
        // return the bet, tens (10) return nothing.
        QTest::newRow("pair of jacks") << "JS JH 2D 5C 9S" << 250 << 1 << 250;
        QTest::newRow("pair of aces") << "AS AH 2D 5C 9S" << 250 << 1 << 250;
        QTest::newRow("pair of tens") << "TS TH 2D 5C 9S" << 250 << 0 << 0;
        // The jacks limit applies to a single pair only; two pair pays 2 * 50 = 100 however low
        // the ranks are.
        QTest::newRow("low two pair with jacks absent") << "2S 2H 3D 3C 9S" << 50 << 2 << 100;
        QTest::newRow("nothing") << "2S 4H 7D 9C KS" << 250 << 0 << 0;
    }
    void boundaryHands() {
        QFETCH(QString, cards);
        QFETCH(int, bet);
        QFETCH(int, category);
        QFETCH(int, pays);
        Hand hand = MakeHand(cards);
        QCOMPARE(hand.EvaluateHand(), category);
        // A mismatch in the line above ends the slot, so Payout() is reached only with a category
        // the evaluator also gave.
        QCOMPARE(Payout(category, bet), pays);
    }

    void evaluateSortsRanksOnlyAndIsRepeatable() {
        Hand hand = MakeHand("KS 2H KD 9C 5S");
        // Copies taken before the evaluation, to compare with afterwards. The ranks go from 13 2
        // 13 9 5 to 2 5 9 13 13, while cards and suits must keep the dealt order.
        const auto cards = hand.Cards;
        const auto suits = hand.Suits;
        QCOMPARE(hand.EvaluateHand(), 1);
        QVERIFY(std::is_sorted(hand.Ranks.begin(), hand.Ranks.end()));
        QCOMPARE(hand.Ranks[0], std::int8_t{2});
        QCOMPARE(hand.Ranks[4], std::int8_t{13});
        QVERIFY(hand.Cards == cards);
        QVERIFY(hand.Suits == suits);
        // The second call starts from ranks that are already sorted and must still find the pair
        // of kings.
        QCOMPARE(hand.EvaluateHand(), 1);
    }

    // The individual tests on their own, with ranks given sorted as they expect.
    void namedTests() {
        using Ranks = std::array<std::int8_t, 5>;
        QVERIFY(IsFlush({2, 2, 2, 2, 2}));
        // The odd suit stands last here and first in the next check, so a comparison that skips
        // either end of the array is caught.
        QVERIFY(!IsFlush({2, 2, 2, 2, 3}));
        QVERIFY(!IsFlush({0, 1, 1, 1, 1}));
        QVERIFY(IsStraight(Ranks{2, 3, 4, 5, 6}));
        QVERIFY(IsStraight(Ranks{10, 11, 12, 13, 14}));
        QVERIFY(!IsStraight(Ranks{2, 3, 4, 5, 14}));
        QVERIFY(!IsStraight(Ranks{2, 3, 4, 5, 5}));

        // The three 3s count as a triple and not also as a pair: pairs stays 1 and pairRank names
        // the 9s.
        const RankCounts fullHouse = CountRanks({3, 3, 3, 9, 9});
        QCOMPARE(fullHouse.pairs, 1);
        QCOMPARE(fullHouse.pairRank, 9);
        QCOMPARE(fullHouse.triples, 1);
        QVERIFY(IsFullHouse(fullHouse) && !IsThreeOfAKind(fullHouse) && !IsJacksOrBetter(fullHouse));
        // With two pairs pairRank holds the higher, 12. That is above the jacks limit, so
        // IsJacksOrBetter() must turn the hand down for its second pair, not for its rank.
        const RankCounts twoPair = CountRanks({5, 5, 9, 12, 12});
        QCOMPARE(twoPair.pairs, 2);
        QCOMPARE(twoPair.pairRank, 12);
        QVERIFY(IsTwoPair(twoPair) && !IsJacksOrBetter(twoPair));
        QVERIFY(IsFourOfAKind(CountRanks({2, 13, 13, 13, 13})));
        QVERIFY(IsThreeOfAKind(CountRanks({4, 9, 9, 9, 13})));
        QVERIFY(IsJacksOrBetter(CountRanks({2, 5, 9, 11, 11})));
        QVERIFY(!IsJacksOrBetter(CountRanks({2, 5, 9, 10, 10})));
        QCOMPARE(CountRanks({2, 4, 7, 9, 13}).pairRank, 0);

        Hand royal = MakeHand("TS JS QS KS AS");
        QVERIFY(IsSuitedRun(royal, 10));
        // The second argument is the rank the run starts from, so a run from 10 to the ace is not
        // one from 9.
        QVERIFY(!IsSuitedRun(royal, 9));
        Hand offsuit = MakeHand("TS JS QS KS AH");
        QVERIFY(!IsSuitedRun(offsuit, 10));
    }

    // Every hand, its cards in a different order from hand to hand as a deal gives them:
    // the evaluator agrees with the named tests applied in the rules' order, sorts the
    // ranks and leaves the cards and suits alone.
    void everyHandAgreesWithTheRules() {
        // Each row lists which of the five ascending codes goes to each position. The first hand,
        // 1 2 3 4 5, is dealt as 5 4 3 2 1; the second, 1 2 3 4 6, as 3 6 1 4 2.
        static constexpr int kOrders[4][5] = {
            {4, 3, 2, 1, 0}, {2, 4, 0, 3, 1}, {1, 0, 4, 2, 3}, {0, 1, 2, 3, 4}};
        qint64 total = 0;
        Hand hand;
        // Each inner loop starts one above the outer, so the codes are strictly ascending and
        // every set of five comes up once.
        for (int a = 1; a <= 52; ++a)
            for (int b = a + 1; b <= 52; ++b)
                for (int c = b + 1; c <= 52; ++c)
                    for (int d = c + 1; d <= 52; ++d)
                        for (int e = d + 1; e <= 52; ++e) {
                            const int codes[5] = {a, b, c, d, e};
                            const int* order = kOrders[total % 4];
                            for (int i = 0; i < 5; ++i)
                                hand.Cards[i] = static_cast<std::uint8_t>(codes[order[i]]);
                            // The same Hand is reused throughout, so Derive() must replace the
                            // ranks that the previous evaluation left sorted.
                            hand.Derive();
                            // The copy belongs between Derive() and EvaluateHand(), which sorts in
                            // place; later it would hold the changed ranks and the comparison
                            // below would prove nothing.
                            const Hand before = hand;
                            const HandCategory expected = ByTheRules(hand);
                            const HandCategory category = hand.EvaluateHand();
                            if (category != expected)
                                QFAIL(qPrintable(QString("hand %1: evaluated %2, the rules say %3")
                                                     .arg(Describe(hand))
                                                     .arg(category)
                                                     .arg(expected)));
                            // Sorted order alone would also pass for ranks overwritten with other
                            // values; the permutation check requires the same five ranks as
                            // before.
                            if (!std::is_sorted(hand.Ranks.begin(), hand.Ranks.end()) ||
                                !std::is_permutation(hand.Ranks.begin(), hand.Ranks.end(),
                                                     before.Ranks.begin()) ||
                                hand.Cards != before.Cards || hand.Suits != before.Suits)
                                QFAIL(qPrintable("hand " + Describe(hand) +
                                                 ": more changed than the ranks' order"));
                            ++total;
                        }
        // 52 choose 5, which shows that the loops skipped no hand.
        QCOMPARE(total, qint64{2598960});
    }

    // The card notation: "Ah" names the ace of the second run. Read in either case (as the
    // strategy command reads it) or exactly (as the history is read); every code written
    // and read back, plain and in Qt's strings.
    void cardNotation() {
        QCOMPARE(CardFromLetters("Ah", LetterCase::Either), 1 + 13);
        QCOMPARE(CardFromLetters("2s", LetterCase::Either), 2);
        QCOMPARE(CardFromLetters("Tc", LetterCase::Either), 3 * 13 + 10);
        QCOMPARE(CardFromLetters("kd", LetterCase::Either), 2 * 13 + 13);
        // Zero is the answer for text that names no card, and is itself no card code. The ace is
        // written A, not 1, and the ten T, not 10.
        for (const char* bad : {"1h", "Ax", "A", "Ahh", "", "10h"})
            QVERIFY2(CardFromLetters(bad, LetterCase::Either) == 0, bad);
        for (int code = 1; code <= 52; ++code)
            QCOMPARE(CardFromLetters(CardLetters(code), LetterCase::Either), code);

        // Without a LetterCase argument the rank must be a capital and the suit a small letter:
        // "ah" fails on the rank, "AH" on the suit, "kD" on both.
        for (const char* otherCase : {"ah", "AH", "kD", "tc"}) {
            QVERIFY2(CardFromLetters(otherCase) == 0, otherCase);
            QVERIFY2(CardFromText(QString(otherCase)) == 0, otherCase);
            QVERIFY2(CardFromText(QString(otherCase), LetterCase::Either) != 0, otherCase);
        }
        for (int code = 1; code <= 52; ++code) {
            QCOMPARE(CardText(code), QString::fromStdString(CardLetters(code)));
            QCOMPARE(CardFromText(CardText(code)), code);
        }
        // Only two Latin letters name a card: not a character whose low byte is one.
        QCOMPARE(CardFromText(QString("A") + QChar(0x0168)), 0);
        // U+2665 is the heart sign that CardSign() writes; CardFromText() takes the letter only.
        QCOMPARE(CardFromText(QString("A") + QChar(0x2665)), 0);
        // The numbers just outside 1 to 52 on both sides, and a negative one, give a placeholder
        // text.
        for (int notACard : {0, 53, -1})
            QCOMPARE(CardText(notACard), QString("??"));
        QCOMPARE(CardsText({14, 26, 2, 49, 39}), QString("Ah Kh 2s Tc Kd"));

        // The sign form writes the ten as "10", unlike the T of the letter form. 38 = 2 * 13 + 12
        // is the queen of the third run.
        QCOMPARE(QString::fromStdString(CardSign(14)), QString("A♥"));
        QCOMPARE(QString::fromStdString(CardSign(10)), QString("10♠"));
        QCOMPARE(QString::fromStdString(CardSign(38)), QString("Q♦"));
        QCOMPARE(QString::fromStdString(CardSign(52)), QString("K♣"));
        QCOMPARE(QString::fromStdString(CardSign(0)), QString("??"));
    }

    void payTableNames() {
        // The first name belongs to category 1, hence the index category - 1 below; category 0 has
        // no name in this list.
        const char* expected[] = {"Jacks or Better", "Two Pair",       "Three of a Kind",
                                  "Straight",        "Flush",          "Full House",
                                  "Four of a Kind",  "Straight Flush", "Royal Flush"};
        for (int category = 1; category <= 9; ++category)
            QCOMPARE(PayRowName(category), expected[category - 1]);
        QCOMPARE(Payout(0, 1000), 0);
        QCOMPARE(Payout(8, 1000), 50000);
        // The royal's amount does not depend on the bet, not even on a bet of 0.
        QCOMPARE(Payout(9, 0), 1000000);
    }

    void cashSaturates() {
        const auto max = std::numeric_limits<std::int32_t>::max();
        const auto min = std::numeric_limits<std::int32_t>::min();
        // The true sum lies 999995 above the 32-bit maximum. Plain signed addition would overflow,
        // which C++ leaves undefined; the result must stop at the limit, as it must at the lower
        // limit in the next check.
        QCOMPARE(SaturatingAdd(max - 5, 1000000), max);
        QCOMPARE(SaturatingAdd(min + 5, -1000), min);
        QCOMPARE(SaturatingAdd(4750, 250), 5000);
        // 3000000000 does not fit in 32 signed bits, whose maximum is 2147483647.
        QCOMPARE(SaturatingMul(1500000000, 2), max);
        QCOMPARE(SaturatingMul(1000000, 2), 2000000);
    }

    // Every five-card hand once. The expected counts are worked out by counting,
    // for these rules (ace always high, so nine runs of five: 2-6 .. T-A):
    //   royal flush      4 suits                                   =       4
    //   straight flush   8 runs below the royal x 4 suits          =      32
    //   four of a kind   13 ranks x 48 kickers                     =     624
    //   full house       13 x C(4,3) x 12 x C(4,2)                 =   3,744
    //   flush            C(13,5) x 4 - 9 runs x 4 suits            =   5,112
    //   straight         9 runs x (4^5 - 4 one-suit colourings)    =   9,180
    //   three of a kind  13 x 4 x C(12,2) x 4^2                    =  54,912
    //   two pair         C(13,2) x 6 x 6 x 11 x 4                  = 123,552
    //   jacks or better  4 ranks (J Q K A) x 6 x C(12,3) x 4^3     = 337,920
    //   nothing          pairs 2..10: 9 x 6 x 220 x 64 = 760,320, plus
    //                    no pair, no run: (1287 - 9) x 1020 = 1,303,560 = 2,063,880
    void exhaustiveCounts() {
        // Indexed by category, so the order is the reverse of the table above: nothing comes
        // first, the royal last. The ten counts add up to 2598960.
        const qint64 expected[10] = {2063880, 337920, 123552, 54912, 9180, 5112, 3744, 624, 32, 4};
        qint64 counts[10] = {};
        qint64 total = 0;
        Hand hand;
        for (int a = 1; a <= 52; ++a)
            for (int b = a + 1; b <= 52; ++b)
                for (int c = b + 1; c <= 52; ++c)
                    for (int d = c + 1; d <= 52; ++d)
                        for (int e = d + 1; e <= 52; ++e) {
                            hand.Cards = {std::uint8_t(a), std::uint8_t(b), std::uint8_t(c), std::uint8_t(d),
                                          std::uint8_t(e)};
                            hand.Derive();
                            const int category = hand.EvaluateHand();
                            // Checked before the category is used as an index into counts; QFAIL
                            // leaves the slot, so the increment is not reached.
                            if (category < 0 || category > 9)
                                QFAIL(qPrintable("category out of range for " + Describe(hand)));
                            ++counts[category];
                            ++total;
                        }
        QCOMPARE(total, qint64{2598960});
        for (int category = 0; category <= 9; ++category) {
            // QCOMPARE ends the slot at the first mismatch and does not say which category it was,
            // so the warning gives the number first.
            if (counts[category] != expected[category])
                qWarning("category %d: counted %lld, expected %lld", category, counts[category],
                         expected[category]);
            QCOMPARE(counts[category], expected[category]);
        }
    }
};

// Supplies main() with a QCoreApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestCards)
#include "test_cards.moc"

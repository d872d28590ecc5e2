// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dealtext.h"

#include "strategy/analyzercache.h"
#include "strategy/strategy.h"

#include <QTest>

#include <algorithm>
#include <barrier>
#include <bit>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

using namespace strategy;

namespace {

QByteArray Describe(const Cards5& cards) {
    return CardsText(cards).toLatin1() + ' ';
}

Cards5 RandomDeal(std::mt19937_64& gen) {
    std::vector<int> deck(52);
    for (int i = 0; i < 52; ++i)
        deck[i] = i + 1;
    std::shuffle(deck.begin(), deck.end(), gen);
    return {std::uint8_t(deck[0]), std::uint8_t(deck[1]), std::uint8_t(deck[2]), std::uint8_t(deck[3]),
            std::uint8_t(deck[4])};
}

HoldValue Find(const std::vector<HoldValue>& holds, HoldMask held) {
    for (const auto& h : holds)
        if (h.held == held)
            return h;
    return {};
}

Fraction Sum(const Fraction& a, const Fraction& b) {
    return Fraction::Make(a.num * b.den + b.num * a.den, a.den * b.den);
}

// Every final hand, classified once straight from the pay table's rule, in the order
// of five nested loops over the codes.
struct AllHands {
    std::vector<std::uint8_t> category;
    explicit AllHands(Classifier classify) {
        category.reserve(2598960);
        for (int a = 1; a <= 52; ++a)
            for (int b = a + 1; b <= 52; ++b)
                for (int c = b + 1; c <= 52; ++c)
                    for (int d = c + 1; d <= 52; ++d)
                        for (int e = d + 1; e <= 52; ++e)
                            category.push_back(static_cast<std::uint8_t>(
                                classify({std::uint8_t(a), std::uint8_t(b), std::uint8_t(c), std::uint8_t(d),
                                          std::uint8_t(e)})));
    }
};

// Plain enumeration of the 47-card draw for all 32 holds at once: a final hand comes
// from exactly one hold, the dealt cards it contains, when its other cards were not
// dealt. Returns the total pay and the number of final hands of each hold.
void EnumerateDeck(const AllHands& all, const PayTable& table, std::int64_t stake, const Cards5& dealt,
                   std::array<std::int64_t, 32>& pay, std::array<std::int64_t, 32>& count) {
    pay.fill(0);
    count.fill(0);
    std::array<int, 53> position{};
    position.fill(-1);
    for (int i = 0; i < 5; ++i)
        position[dealt[i]] = i;
    std::size_t n = 0;
    for (int a = 1; a <= 52; ++a)
        for (int b = a + 1; b <= 52; ++b)
            for (int c = b + 1; c <= 52; ++c)
                for (int d = c + 1; d <= 52; ++d)
                    for (int e = d + 1; e <= 52; ++e) {
                        unsigned held = 0;
                        for (int x : {a, b, c, d, e})
                            if (position[x] >= 0)
                                held |= 1u << position[x];
                        pay[held] += table.Pay(all.category[n++], stake);
                        ++count[held];
                    }
}

// The game's draw followed literally: position by position, every code 1..52 that
// differs from the four cards standing in the other positions is equally likely.
// Returns the expected pay of the hand as it ends, unreduced.
Fraction DrawLiterally(const PayTable& table, std::int64_t stake, Cards5 cards, HoldMask held, int from) {
    int p = from;
    while (p < 5 && (held & (1u << p)))
        ++p;
    if (p == 5)
        return {table.Pay(table.classify(cards), stake), 1};
    Int128 num = 0, den = 0;
    int accepted = 0;
    for (int code = 1; code <= 52; ++code) {
        bool clash = false;
        for (int j = 0; j < 5; ++j)
            clash = clash || (j != p && cards[j] == code);
        if (clash)
            continue;
        ++accepted;
        Cards5 next = cards;
        next[p] = static_cast<std::uint8_t>(code);
        const Fraction v = DrawLiterally(table, stake, next, held, p + 1);
        if (den == 0 || den == v.den) {
            den = v.den;
            num += v.num;
        } else {
            const Fraction both = Sum({num, den}, v);
            num = both.num;
            den = both.den;
        }
    }
    return {num, den * accepted};
}

// The game's draw as the table's model makes it: positions 1..5 in order, each not held
// drawn by the rules' DrawCard from random 0..51.
void DealCardsAsWritten(Cards5& cards, HoldMask held, std::mt19937& gen) {
    std::uniform_int_distribution<int> random(0, 51);
    const HandHolds holds = HoldsOfMask(held);
    for (int position = 0; position < 5; ++position)
        if (!holds[static_cast<std::size_t>(position)])
            DrawCard(cards, position, [&] { return random(gen); });
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

} // namespace

class TestStrategy : public QObject {
    Q_OBJECT
  private slots:
    // Published figures of the casino's 9/6 table, with the 47-card draw.
    void casinoTableFigures() {
        const Analyzer nineSix(NineSixPayTable(), 1, DrawRule::Deck);
        const auto holds = nineSix.RankedHolds(Deal("Tc Jc Qc Kc 2h"));
        QCOMPARE(QString::fromStdString(Find(holds, 0b01111).perStake.ToString()), QString("925/47"));
        QCOMPARE(holds.front().held, HoldMask(0b01111));

        const ExactFigure figure = ExactReturn(nineSix);
        QCOMPARE(QString::fromStdString(figure.returnPerStake.ToString()),
                 QString("1653526326983/1661102543100"));
        QCOMPARE(figure.deals, std::int64_t{2598960});
        // The category probabilities add up to one and pay exactly the return.
        Fraction total, paid;
        for (int cat = 0; cat < 10; ++cat) {
            total = Sum(total, figure.categories[cat]);
            paid = Sum(paid, Fraction::Make(figure.categories[cat].num * NineSixPayTable().Pay(cat, 1),
                                            figure.categories[cat].den));
        }
        QCOMPARE(total, Fraction::Make(1, 1));
        QCOMPARE(paid, figure.returnPerStake);
        // 8/5 pays less for flushes and full houses, so it returns less.
        const ExactFigure eightFive = ExactReturn(Analyzer(EightFivePayTable(), 1, DrawRule::Deck));
        QVERIFY(eightFive.returnPerStake.Value() < figure.returnPerStake.Value() - 0.01);
    }

    // The table method against plain enumeration of every 47-card draw, all 32 holds.
    void deckRuleMatchesEnumeration_data() {
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("stake");
        QTest::newRow("quintrel at 550") << 0 << 550;
        QTest::newRow("9/6 per coin") << 1 << 1;
    }
    void deckRuleMatchesEnumeration() {
        QFETCH(int, table);
        QFETCH(int, stake);
        const PayTable pays = table == 0 ? QuintrelPayTable() : NineSixPayTable();
        const Analyzer analyzer(pays, stake, DrawRule::Deck);
        const AllHands all(pays.classify);
        std::mt19937_64 gen(1000 + table);
        const int hands = kSanitized ? 8 : 100; // the enumeration walks all 2,598,960 hands per deal
        for (int n = 0; n < hands; ++n) {
            const Cards5 dealt = RandomDeal(gen);
            std::array<std::int64_t, 32> pay{}, count{};
            EnumerateDeck(all, pays, stake, dealt, pay, count);
            const auto ranked = analyzer.RankedHolds(dealt);
            for (int m = 0; m < 32; ++m) {
                const int k = 5 - std::popcount(unsigned(m));
                const std::int64_t draws[6] = {1, 47, 1081, 16215, 178365, 1533939};
                QCOMPARE(count[m], draws[k]);
                QVERIFY2(Find(ranked, HoldMask(m)).amount == Fraction::Make(pay[m], count[m]),
                         Describe(dealt) + QByteArray::number(m));
            }
        }
    }

    // The game's rule against every draw sequence followed literally, for holds with up
    // to three cards replaced, and against the deck rule where they must differ.
    void gameRuleMatchesLiteralDraws() {
        const PayTable pays = QuintrelPayTable();
        const Analyzer analyzer(pays, 250, DrawRule::Game);
        std::mt19937_64 gen(7);
        std::vector<Cards5> deals = {Deal("Kc Kd Ks Kh 2c"), Deal("Ts Js Qs Ks 2s"), Deal("2h 3h 4h 5h Ah")};
        for (int n = 0; n < (kSanitized ? 2 : 12); ++n)
            deals.push_back(RandomDeal(gen));
        for (const Cards5& dealt : deals) {
            const auto ranked = analyzer.RankedHolds(dealt);
            for (int m = 0; m < 32; ++m) {
                if (std::popcount(unsigned(m)) < 2)
                    continue;
                const Fraction drawn = DrawLiterally(pays, 250, dealt, HoldMask(m), 0);
                const Fraction literal = Fraction::Make(drawn.num, drawn.den);
                QVERIFY2(Find(ranked, HoldMask(m)).amount == literal,
                         Describe(dealt) + QByteArray::number(m) + " literal " +
                             QByteArray::fromStdString(literal.ToString()));
            }
        }
    }

    // Counts done by hand for the game's table.
    void gameTableByHand() {
        for (std::int64_t bet : {50, 550, 1000}) {
            // Four to the royal: of 48 equally likely cards (the thrown 2h among them)
            // the ace of clubs pays 1,000,000, the nine 50 bets, seven clubs 5 bets
            // each, six aces and nines 4 bets, nine jacks, queens and kings 1 bet.
            const Analyzer game(QuintrelPayTable(), bet, DrawRule::Game);
            const auto holds = game.RankedHolds(Deal("Tc Jc Qc Kc 2h"));
            QCOMPARE(Find(holds, 0b01111).amount, Fraction::Make(1000000 + 118 * bet, 48));
            QCOMPARE(Find(holds, 0b01111).perStake, Fraction::Make(1000000 + 118 * bet, 48 * bet));
            const Analyzer deck(QuintrelPayTable(), bet, DrawRule::Deck);
            QCOMPARE(Find(deck.RankedHolds(Deal("Tc Jc Qc Kc 2h")), 0b01111).amount,
                     Fraction::Make(1000000 + 118 * bet, 47));
            // A dealt royal kept whole pays the flat million whatever the bet.
            const auto royal = game.RankedHolds(Deal("As Ks Qs Js Ts"));
            QCOMPARE(royal.front().held, HoldMask(31));
            QCOMPARE(royal.front().amount, Fraction::Make(1000000, 1));
        }
        // The ace is always high: ace to five pays nothing here, a straight in 9/6.
        const Cards5 wheel = Deal("Ah 2d 3c 4s 5h");
        QCOMPARE(Find(Analyzer(QuintrelPayTable(), 50, DrawRule::Game).RankedHolds(wheel), 31).amount,
                 Fraction::Make(0, 1));
        QCOMPARE(Find(Analyzer(NineSixPayTable(), 1, DrawRule::Deck).RankedHolds(wheel), 31).amount,
                 Fraction::Make(4, 1));

        // Three kings kept, the fourth thrown with a deuce. The king can only come back
        // if it is not still standing when the other position draws: thrown from the
        // left position it returns in 2 x 47 + 1 of the 48 x 48 sequences, from the
        // right position in 47 + 1. A deck never gives it back.
        const Analyzer game(QuintrelPayTable(), 250, DrawRule::Game);
        QCOMPARE(game.CategoryOdds(Deal("Kc Kd Ks Kh 2c"), 0b00111)[kFourOfAKind], Fraction::Make(95, 2304));
        QCOMPARE(game.CategoryOdds(Deal("Kc Kd Ks 2c Kh"), 0b00111)[kFourOfAKind], Fraction::Make(48, 2304));
        QCOMPARE(Analyzer(QuintrelPayTable(), 250, DrawRule::Deck)
                     .CategoryOdds(Deal("Kc Kd Ks Kh 2c"), 0b00111)[kFourOfAKind],
                 Fraction::Make(0, 1));
    }

    // For every hold the category probabilities add up to one and pay its value.
    void oddsAgreeWithValues() {
        std::mt19937_64 gen(11);
        for (DrawRule rule : {DrawRule::Game, DrawRule::Deck}) {
            const Analyzer analyzer(QuintrelPayTable(), 300, rule);
            for (int n = 0; n < 20; ++n) {
                const Cards5 dealt = RandomDeal(gen);
                for (const HoldValue& hold : analyzer.RankedHolds(dealt)) {
                    const auto odds = analyzer.CategoryOdds(dealt, hold.held);
                    Fraction total, paid;
                    for (int cat = 0; cat < 10; ++cat) {
                        total = Sum(total, odds[cat]);
                        paid = Sum(paid, Fraction::Make(odds[cat].num * analyzer.Table().Pay(cat, 300),
                                                        odds[cat].den));
                    }
                    QCOMPARE(total, Fraction::Make(1, 1));
                    QCOMPARE(paid, hold.amount);
                }
            }
        }
    }

    // Renaming the suits changes no value.
    void suitPermutationKeepsValues() {
        std::mt19937_64 gen(5);
        const std::array<int, 4> rename = {2, 0, 3, 1};
        for (DrawRule rule : {DrawRule::Game, DrawRule::Deck})
            for (const PayTable& table : {QuintrelPayTable(), NineSixPayTable()}) {
                const Analyzer analyzer(table, 100, rule);
                for (int n = 0; n < 200; ++n) {
                    const Cards5 dealt = RandomDeal(gen);
                    Cards5 renamed = dealt;
                    for (auto& c : renamed)
                        c = static_cast<std::uint8_t>(rename[CardSuit(c)] * 13 + CardValue(c));
                    QVERIFY2(analyzer.RawValues(dealt) == analyzer.RawValues(renamed), Describe(dealt));
                }
            }
    }

    // Holds of equal value: the one keeping more cards shows first.
    void tiesShowMoreCardsFirst() {
        for (DrawRule rule : {DrawRule::Game, DrawRule::Deck}) {
            const Analyzer analyzer(QuintrelPayTable(), 50, rule);
            const Cards5 quads = Deal("As Ah Ad Ac Ks");
            const auto ranked = analyzer.RankedHolds(quads);
            QCOMPARE(ranked[0].held, HoldMask(31));
            QCOMPARE(ranked[1].held, HoldMask(15));
            QCOMPARE(ranked[0].amount, ranked[1].amount);
            QCOMPARE(analyzer.BestHold(quads), HoldMask(31));
        }
        QVERIFY(ShowsBefore({0b00011, {}, {}}, {0b00101, {}, {}}));
        QVERIFY(ShowsBefore({0b00111, {}, {}}, {0b00011, {}, {}}));
        QVERIFY(!ShowsBefore({0b00101, {}, {}}, {0b00011, {}, {}}));
    }

    // The engine's draw routine gives the very cards of the game's as written, from the
    // same random numbers; and five cards drawn that way land in each category as often
    // as the exact odds say (and visibly not as the deck's odds say).
    void drawFollowsTheGame() {
        std::mt19937 a(2024), b(2024);
        std::uniform_int_distribution<int> random(0, 51);
        Cards5 written{}, engine{};
        for (int n = 0; n < 20000; ++n) {
            const HoldMask held = n % 2 ? HoldMask(n % 32) : 0;
            DealCardsAsWritten(written, held, a);
            DrawLikeTheGame(engine, held, [&] { return random(b); });
            QCOMPARE(engine, written);
        }

        const Cards5 dealt = Deal("As Ah Ad Ac Ks");
        const auto odds = Analyzer(QuintrelPayTable(), 50, DrawRule::Game).CategoryOdds(dealt, 0);
        const auto deckOdds = Analyzer(QuintrelPayTable(), 50, DrawRule::Deck).CategoryOdds(dealt, 0);
        const int draws = kSanitized ? 100000 : 400000;
        std::array<int, 10> seen{};
        std::mt19937 gen(99);
        for (int n = 0; n < draws; ++n) {
            Cards5 cards = dealt;
            DealCardsAsWritten(cards, 0, gen);
            ++seen[ClassifyGame(cards)];
        }
        bool deckRejected = false;
        for (int cat = 0; cat < 10; ++cat) {
            const double expected = odds[cat].Value() * draws;
            const double sd = std::sqrt(expected * (1 - odds[cat].Value()));
            if (expected < 20)
                continue;
            QVERIFY2(std::abs(seen[cat] - expected) < 5 * sd,
                     qPrintable(
                         QString("category %1: %2 seen, %3 expected").arg(cat).arg(seen[cat]).arg(expected)));
            const double deckExpected = deckOdds[cat].Value() * draws;
            deckRejected = deckRejected || std::abs(seen[cat] - deckExpected) > 8 * sd;
        }
        QVERIFY(deckRejected);
    }

    // The simulator fed fresh uniform deals agrees with the exact figure.
    void simulatorAgreesWithExact_data() {
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("rule");
        QTest::newRow("9/6, deck") << 1 << int(DrawRule::Deck);
        QTest::newRow("quintrel at 1000, game's rule") << 0 << int(DrawRule::Game);
    }
    void simulatorAgreesWithExact() {
        QFETCH(int, table);
        QFETCH(int, rule);
        const Analyzer analyzer(table == 0 ? QuintrelPayTable() : NineSixPayTable(), table == 0 ? 1000 : 1,
                                DrawRule(rule));
        const ExactFigure exact = ExactReturn(analyzer);
        const SimulatedFigure sim =
            SimulateReturn(analyzer, kSanitized ? 100000 : 400000, 42, Dealing::Fresh);
        QCOMPARE(sim.hands, kSanitized ? 100000 : 400000);
        QVERIFY(sim.standardError > 0.001 && sim.standardError < 0.05);
        QVERIFY2(std::abs(sim.meanReturn - exact.returnPerStake.Value()) < 4 * sim.standardError,
                 qPrintable(QString("simulated %1 +- %2, exact %3")
                                .arg(sim.meanReturn)
                                .arg(sim.standardError)
                                .arg(exact.returnPerStake.Value())));
    }

    // The simulation depends on the seed alone, not on how many threads run it.
    void simulatorIsReproducible() {
        const Analyzer analyzer(QuintrelPayTable(), 250, DrawRule::Game);
        const SimulatedFigure one = SimulateReturn(analyzer, 20000, 3, Dealing::Game, {}, 1);
        const SimulatedFigure two = SimulateReturn(analyzer, 20000, 3, Dealing::Game, {}, 2);
        const SimulatedFigure other = SimulateReturn(analyzer, 20000, 4, Dealing::Game, {}, 2);
        QCOMPARE(one.meanReturn, two.meanReturn);
        QCOMPARE(one.categories, two.categories);
        QVERIFY(one.categories != other.categories);
        QCOMPARE(one.hands, std::int64_t{20000});
    }

    // The cache keeps the analyzers of the last tables, stakes and rules asked for, the
    // least recently used let go first. One let go still serves whoever holds it, and is
    // made anew (worth the same) when asked for again.
    void analyzerCacheKeepsTheLastUsed() {
        AnalyzerCache cache(2);
        const Cards5 dealt = Deal("Ah Kh Qh Jh 2c");
        const auto game50 = cache.Get(QuintrelPayTable(), 50, DrawRule::Game);
        const auto deck50 = cache.Get(QuintrelPayTable(), 50, DrawRule::Deck);
        QVERIFY(game50.get() != deck50.get());
        QCOMPARE(deck50->Rule(), DrawRule::Deck);
        QCOMPARE(cache.Get(QuintrelPayTable(), 50, DrawRule::Game).get(),
                 game50.get()); // now the most recent
        cache.Prepare(NineSixPayTable(), 50, DrawRule::Deck);
        using Kept = AnalyzerCache::Kept;
        QCOMPARE(cache.KeptNow(),
                 (std::vector<Kept>{{"quintrel", 50, DrawRule::Game}, {"9/6", 50, DrawRule::Deck}}));
        const auto nineSix = cache.Get(NineSixPayTable(), 50, DrawRule::Deck);
        QCOMPARE(nineSix->Table().name, std::string("9/6"));
        QCOMPARE(nineSix->Stake(), std::int64_t{50});

        const auto before = game50->RawValues(dealt);
        QCOMPARE(cache.Get(QuintrelPayTable(), 100, DrawRule::Game)->Stake(), std::int64_t{100});
        QCOMPARE(cache.KeptNow(),
                 (std::vector<Kept>{{"9/6", 50, DrawRule::Deck}, {"quintrel", 100, DrawRule::Game}}));
        QCOMPARE(game50->RawValues(dealt), before);
        const auto again = cache.Get(QuintrelPayTable(), 50, DrawRule::Game);
        QVERIFY(again.get() != game50.get());
        QCOMPARE(again->RawValues(dealt), before);
        QCOMPARE(cache.KeptNow().size(), std::size_t{2});
    }

    // Many threads at once: one analyzer made for one key, and the bound kept.
    void analyzerCacheSharedAcrossThreads() {
        AnalyzerCache cache(3);
        constexpr int kThreads = 6;
        std::array<std::shared_ptr<const Analyzer>, kThreads> same{}, own{};
        std::barrier start(kThreads);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                start.arrive_and_wait();
                same[t] = cache.Get(QuintrelPayTable(), 250, DrawRule::Game);
                start.arrive_and_wait();
                if (t % 2)
                    cache.Prepare(QuintrelPayTable(), 60 + t, DrawRule::Game);
                own[t] = cache.Get(QuintrelPayTable(), 60 + t, DrawRule::Game);
            });
        for (auto& thread : threads)
            thread.join();
        for (int t = 0; t < kThreads; ++t) {
            QCOMPARE(same[t].get(), same[0].get());
            QCOMPARE(own[t]->Stake(), std::int64_t{60 + t});
        }
        QCOMPARE(same[0]->Stake(), std::int64_t{250});
        QCOMPARE(cache.KeptNow().size(), std::size_t{3});
    }

    void longRunsCanBeCancelled() {
        const Analyzer analyzer(NineSixPayTable(), 1, DrawRule::Deck);
        std::atomic<bool> cancel{true};
        const ExactFigure exact = ExactReturn(analyzer, {{}, &cancel});
        QVERIFY(exact.cancelled);
        const SimulatedFigure sim = SimulateReturn(analyzer, 1000000, 1, Dealing::Game, {{}, &cancel});
        QVERIFY(sim.cancelled);
        QVERIFY(sim.hands < 1000000);

        double last = -1;
        cancel = false;
        ExactReturn(analyzer, {[&](double done) { last = done; }, &cancel});
        QCOMPARE(last, 1.0);
    }
};

QTEST_GUILESS_MAIN(TestStrategy)
#include "test_strategy.moc"

// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Strategy charts: the kinds of holds, the chart's picks, and its exact return checked
// against deals played one by one with the engine's exact values.
#include "dealtext.h"

#include "strategy/advisor.h"
#include "strategy/chart.h"
#include "strategy/holdkind.h"
#include "strategy/tables.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

using namespace strategy;

namespace {

HoldMask Mask(const char* marks) {
    HoldMask m = 0;
    for (int i = 0; i < 5; ++i)
        if (marks[i] == 'x')
            m |= HoldMask(1u << i);
    return m;
}

QByteArray Describe(const Cards5& cards) {
    return CardsText(cards).toLatin1() + ' ';
}

// Charts take a few seconds each: derived once per table, bet and rule.
const ChartSet& Charts(const PayTable& table, std::int64_t bet, DrawRule rule) {
    static std::map<std::tuple<std::string, std::int64_t, int>, ChartSet> cache;
    auto key = std::make_tuple(table.name, bet, int(rule));
    auto found = cache.find(key);
    if (found == cache.end())
        found = cache.emplace(key, DeriveCharts(Analyzer(table, bet, rule))).first;
    return found->second;
}

int LineOf(const Chart& chart, const std::string& words) {
    for (int k = 0; k < ChartKindCount(); ++k)
        if (ChartKind(k).words == words)
            return chart.lineOfKind[k];
    return -2;
}

} // namespace

class TestChart : public QObject {
    Q_OBJECT
  private slots:
    // What a player sees in the held cards.
    void kinds_data() {
        QTest::addColumn<QString>("cards");
        QTest::addColumn<QString>("held");
        QTest::addColumn<bool>("aceLow");
        QTest::addColumn<QString>("kind");
        QTest::newRow("pat royal") << "Ah Kh Qh Jh Th"
                                   << "xxxxx" << false << "royal flush";
        QTest::newRow("pat wheel, game") << "Ah 2c 3d 4s 5h"
                                         << "xxxxx" << false << "";
        QTest::newRow("pat wheel, casino") << "Ah 2c 3d 4s 5h"
                                           << "xxxxx" << true << "straight";
        QTest::newRow("four of a kind") << "9h 9c 9d 9s 2h"
                                        << "xxxx." << false << "4 of a kind";
        QTest::newRow("pair with kicker") << "9h 9c Ad 5s 2h"
                                          << "xxx.." << false << "";
        QTest::newRow("high pair") << "Jh Jc 8d 5s 2h"
                                   << "xx..." << false << "high pair";
        QTest::newRow("low pair") << "Th Tc 8d 5s 2h"
                                  << "xx..." << false << "low pair";
        QTest::newRow("two pair") << "Th Tc 8d 8s 2h"
                                  << "xxxx." << false << "two pair";
        QTest::newRow("4 to a royal") << "Ah Kh Qh Th 2c"
                                      << "xxxx." << false << "4 to a royal";
        QTest::newRow("3 to a royal") << "Kh Qh Jh 3c 2c"
                                      << "xxx.." << false << "3 to a royal: K Q J";
        QTest::newRow("K Q suited") << "Kh Qh 7d 3c 2c"
                                    << "xx..." << false << "2 to a royal: K Q";
        QTest::newRow("J 10 suited") << "Jh Th 7d 3c 2c"
                                     << "xx..." << false << "2 to a royal: J 10";
        QTest::newRow("open SF") << "5h 6h 7h 8h Kc"
                                 << "xxxx." << false << "4 to a straight flush, open";
        QTest::newRow("inside SF") << "5h 6h 8h 9h Kc"
                                   << "xxxx." << false << "4 to a straight flush, inside";
        QTest::newRow("A 2 3 4 suited, game") << "Ah 2h 3h 4h Kc"
                                              << "xxxx." << false << "4 to a flush, 1 high card";
        QTest::newRow("A 2 3 4 suited, casino") << "Ah 2h 3h 4h Kc"
                                                << "xxxx." << true << "4 to a straight flush, inside";
        QTest::newRow("3 SF, 3 ways") << "5h 6h 7h Kc 2d"
                                      << "xxx.." << false << "3 to a straight flush, 3 ways, no high card";
        QTest::newRow("3 SF, 1 way, 2 high")
            << "9h Jh Kh 3c 2d"
            << "xxx.." << false << "3 to a straight flush, 1 way, 2 high cards";
        QTest::newRow("4 to a flush") << "Ah 9h 6h 2h Kc"
                                      << "xxxx." << false << "4 to a flush, 1 high card";
        QTest::newRow("3 to a flush") << "Ah Qh 2h 7c 8d"
                                      << "xxx.." << false << "3 to a flush, 2 high cards";
        QTest::newRow("open straight") << "5h 6c 7h 8d Kc"
                                       << "xxxx." << false << "4 to an open straight, no high card";
        QTest::newRow("J Q K A unsuited") << "Jh Qc Kh Ad 2c"
                                          << "xxxx." << false << "4 to an inside straight, 4 high cards";
        QTest::newRow("2 3 4 5, game") << "2h 3c 4h 5d Kc"
                                       << "xxxx." << false << "4 to an inside straight, no high card";
        QTest::newRow("2 3 4 5, casino") << "2h 3c 4h 5d Kc"
                                         << "xxxx." << true << "4 to an open straight, no high card";
        QTest::newRow("K Q J unsuited") << "Kh Qc Jh 5d 2c"
                                        << "xxx.." << false << "3 high cards: K Q J";
        QTest::newRow("Q J unsuited") << "Kh Qc Jh 5d 2c"
                                      << ".xx.." << false << "2 high cards: Q J";
        QTest::newRow("ace alone") << "Ah Qc Jh 5d 2c"
                                   << "x...." << false << "1 high card: A";
        QTest::newRow("ten alone") << "Th Qc Jh 5d 2c"
                                   << "x...." << false << "a 10";
        QTest::newRow("two low cards") << "9h 7c Jh 5d 2c"
                                       << "x...x" << false << "";
        QTest::newRow("nothing held") << "9h 7c Jh 5d 2c"
                                      << "....." << false << "draw five";
    }
    void kinds() {
        QFETCH(QString, cards);
        QFETCH(QString, held);
        QFETCH(bool, aceLow);
        QFETCH(QString, kind);
        const int k = ChartKindOf(Deal(qPrintable(cards)), Mask(qPrintable(held)), aceLow);
        QCOMPARE(QString::fromStdString(k < 0 ? std::string() : ChartKind(k).words), kind);
    }

    // Every kind has its own words, and each hold of a deal is of at most one kind.
    void kindsAreDistinct() {
        QSet<QString> words;
        for (int k = 0; k < ChartKindCount(); ++k)
            words << QString::fromStdString(ChartKind(k).words);
        QCOMPARE(words.size(), ChartKindCount());
    }

    // The shape of every chart: within its size, each kind on one line at most, "draw
    // five" last, no chart better than perfect play, the full chart no worse than the
    // short one, and the largest loss each states (checked deal by deal below) within its
    // bound, also at the bets where squeezing into the short chart's lines once broke it
    // and at small bets, where the flat royal is worth up to a million bets.
    void shape_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<qint64>("bet");
        QTest::newRow("quintrel 50") << "quintrel" << qint64(50);
        QTest::newRow("quintrel 1000") << "quintrel" << qint64(1000);
        QTest::newRow("quintrel 2") << "quintrel" << qint64(2);
        QTest::newRow("quintrel 5") << "quintrel" << qint64(5);
        QTest::newRow("quintrel 137") << "quintrel" << qint64(137);
        QTest::newRow("quintrel 150") << "quintrel" << qint64(150);
        QTest::newRow("quintrel 175") << "quintrel" << qint64(175);
        QTest::newRow("quintrel 200") << "quintrel" << qint64(200);
        QTest::newRow("quintrel 400") << "quintrel" << qint64(400);
        QTest::newRow("9/6") << "9/6" << qint64(1);
    }
    void shape() {
        QFETCH(QString, table);
        QFETCH(qint64, bet);
        const PayTable pays = *PayTableNamed(table.toStdString());
        const ChartSet& set = Charts(pays, bet, pays.defaultRule);
        for (const Chart* chart : {&set.full, &set.brief}) {
            const int cap = chart->size == ChartSize::Full ? kFullChartLines : kShortChartLines;
            QVERIFY2(int(chart->lines.size()) <= cap, qPrintable(QString::number(chart->lines.size())));
            QCOMPARE(chart->lines.back().kinds, std::vector<int>{DrawFiveKind()});
            std::vector<int> seen;
            for (std::size_t l = 0; l < chart->lines.size(); ++l)
                for (int k : chart->lines[l].kinds) {
                    QCOMPARE(chart->lineOfKind[k], int(l));
                    seen.push_back(k);
                }
            std::sort(seen.begin(), seen.end());
            QVERIFY(std::adjacent_find(seen.begin(), seen.end()) == seen.end());
            QVERIFY(chart->Cost() >= 0);
            QVERIFY(chart->PerfectValue() >= chart->cardsOnlyReturn.Value());
            QVERIFY(chart->cardsOnlyReturn.Value() >= chart->ReturnValue());
            const double bound = chart->size == ChartSize::Full ? kFullChartBound : kShortChartBound;
            QVERIFY2(chart->largestLoss <= bound + 1e-12, qPrintable(QString::number(chart->largestLoss)));
        }
        QVERIFY(set.full.ReturnValue() >= set.brief.ReturnValue());
        QCOMPARE(set.full.perfectReturn, set.brief.perfectReturn);
    }

    // Every deal of every class, played by both charts: no pick loses more than the
    // chart's bound against the best hold of the cards kept in every order, the charts
    // state their largest loss, the full chart meets its cost target, and the chart
    // played with its rules returns exactly what it states.
    void boundOnEveryDeal_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<qint64>("bet");
        QTest::addColumn<double>("royalBets");
        QTest::addColumn<double>("fullCostTarget"); // share of the bet
        QTest::newRow("quintrel 50") << "quintrel" << qint64(50) << 20000.0 << 5e-5;
        QTest::newRow("quintrel 250") << "quintrel" << qint64(250) << 4000.0 << 5e-5;
        QTest::newRow("quintrel 1000") << "quintrel" << qint64(1000) << 1000.0 << 5e-5;
        QTest::newRow("9/6") << "9/6" << qint64(1) << 800.0 << 1e-5;
    }
    void boundOnEveryDeal() {
        QFETCH(QString, table);
        QFETCH(qint64, bet);
        QFETCH(double, royalBets);
        QFETCH(double, fullCostTarget);
        const PayTable pays = *PayTableNamed(table.toStdString());
        const Analyzer analyzer(pays, bet, pays.defaultRule);
        const ChartSet& set = Charts(pays, bet, pays.defaultRule);
        const double perBet =
            double(OrdersCounted(analyzer.Rule())) * double(analyzer.CommonDenominator()) * double(bet);
        struct Tally {
            const Chart* chart;
            double bound;
            double largest = 0;
            Cards5 worst{};
            Int128 withRules = 0;
        };
        std::array<Tally, 2> tallies{Tally{&set.full, kFullChartBound}, Tally{&set.brief, kShortChartBound}};
        for (const DealClass& dc : DealClasses()) {
            Cards5 cards{};
            for (int j = 0; j < 5; ++j)
                cards[j] = static_cast<std::uint8_t>(dc.card[j] + 1);
            const ClassValues cv = ValuesOfClass(analyzer, dc);
            const std::int64_t best = *std::max_element(cv.hold.begin(), cv.hold.end());
            for (Tally& t : tallies) {
                const double loss = double(best - cv.hold[ChartLineFor(*t.chart, cards).held]) / perBet;
                if (loss > t.largest) {
                    t.largest = loss;
                    t.worst = cards;
                }
                t.withRules += Int128{cv.hold[ChartWithRulesFor(*t.chart, cards).held]} * dc.deals;
            }
        }
        for (const Tally& t : tallies) {
            QVERIFY2(t.largest <= t.bound + 1e-12, Describe(t.worst) + QByteArray::number(t.largest));
            QVERIFY(std::abs(t.largest - t.chart->largestLoss) < 1e-9);
            QCOMPARE(t.chart->royalBets, royalBets);
            QCOMPARE(Fraction::Make(t.withRules, Int128{2598960} * OrdersCounted(analyzer.Rule()) *
                                                     analyzer.CommonDenominator() * bet),
                     t.chart->rulesReturn);
            QVERIFY(t.chart->rulesReturn.Value() >= t.chart->ReturnValue());
            QVERIFY(t.chart->rules.size() <= std::size_t(kChartRules));
        }
        QVERIFY2(set.full.Cost() <= fullCostTarget, qPrintable(QString::number(set.full.Cost())));
    }

    // Rules a learner would remember from a chart that saves lines by breaking them: on
    // each of these deals both charts keep the best hold the exact values name.
    void rulesALearnerKeeps_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<qint64>("bet");
        QTest::addColumn<QString>("cards");
        QTest::addColumn<QString>("held");
        QTest::newRow("straight flush, not 3 to a royal") << "quintrel" << qint64(50) << "8s 9s Ts Js Qs"
                                                          << "xxxxx";
        QTest::newRow("4 to a straight flush, not the queens")
            << "quintrel" << qint64(1000) << "9s Ts Js Qs Qh"
            << "xxxx.";
        QTest::newRow("4 to a straight flush, not the queens, 9/6") << "9/6" << qint64(1) << "9s Ts Js Qs Qh"
                                                                    << "xxxx.";
        QTest::newRow("4 to a straight flush, not the jacks, 150")
            << "quintrel" << qint64(150) << "8s 9s Ts Js Jh"
            << "xxxx.";
        QTest::newRow("3 to a royal, not the straight") << "quintrel" << qint64(250) << "Js Qs Ks Th 9d"
                                                        << "xxx..";
        QTest::newRow("A Q suited, not K 10 suited") << "quintrel" << qint64(250) << "As Qs Kh Th 3c"
                                                     << "xx...";
    }
    void rulesALearnerKeeps() {
        QFETCH(QString, table);
        QFETCH(qint64, bet);
        QFETCH(QString, cards);
        QFETCH(QString, held);
        const PayTable pays = *PayTableNamed(table.toStdString());
        const Cards5 deal = Deal(qPrintable(cards));
        QCOMPARE(Analyzer(pays, bet, pays.defaultRule).BestHold(deal), Mask(qPrintable(held)));
        const ChartSet& set = Charts(pays, bet, pays.defaultRule);
        QCOMPARE(ChartLineFor(set.full, deal).held, Mask(qPrintable(held)));
        QCOMPARE(ChartLineFor(set.brief, deal).held, Mask(qPrintable(held)));
    }

    // A rule reads as advice, and its examples are the deals it changes: with the rules
    // the chart keeps what the example shows, without them something else.
    void rulesAreAdviceWithExamples() {
        for (const Chart* chart : {&Charts(QuintrelPayTable(), 250, DrawRule::Game).brief,
                                   &Charts(NineSixPayTable(), 1, DrawRule::Deck).full}) {
            QVERIFY(!chart->rules.empty());
            for (const ChartRule& rule : chart->rules) {
                QVERIFY2(rule.words.starts_with("Hold ") &&
                             rule.words.find(" rather than ") != std::string::npos,
                         rule.words.c_str());
                QVERIFY(rule.gain > 0);
                QVERIFY(!rule.examples.empty());
                QCOMPARE(rule.examples.size(), rule.exampleHeld.size());
                const Cards5& example = rule.examples.front();
                const RulePick pick = ChartWithRulesFor(*chart, example);
                QCOMPARE(pick.chart.line, rule.line);
                QVERIFY2(pick.rule >= 0 && pick.held != pick.chart.held,
                         Describe(example) + rule.words.c_str());
                // The same deal in another order and other suits is the same case.
                const Cards5 moved{example[3], example[0], example[4], example[1], example[2]};
                Cards5 resuited = moved;
                for (auto& code : resuited)
                    code = static_cast<std::uint8_t>((CardSuit(code) + 1) % 4 * 13 + CardValue(code));
                const RulePick again = ChartWithRulesFor(*chart, resuited);
                QCOMPARE(again.rule, pick.rule);
                const auto heldRanks = [](const Cards5& cards, HoldMask held) {
                    std::vector<int> ranks;
                    for (int i = 0; i < 5; ++i)
                        if (held & (1u << i))
                            ranks.push_back(CardRank(cards[i]));
                    std::sort(ranks.begin(), ranks.end());
                    return ranks;
                };
                QCOMPARE(heldRanks(resuited, again.held), heldRanks(example, pick.held));
            }
        }
    }

    // The chart's perfect-play figure is the engine's own, to the last digit.
    void perfectReturnIsTheEngines() {
        const Analyzer analyzer(QuintrelPayTable(), 137, DrawRule::Game);
        QCOMPARE(Charts(QuintrelPayTable(), 137, DrawRule::Game).full.perfectReturn,
                 ExactReturn(analyzer).returnPerStake);
        const Analyzer casino(NineSixPayTable(), 1, DrawRule::Deck);
        QCOMPARE(Charts(NineSixPayTable(), 1, DrawRule::Deck).full.perfectReturn,
                 ExactReturn(casino).returnPerStake);
    }

    // With the 47-card draw the order of the cards does not count: playing the chart on
    // one deal of every suit class, weighted by the deals it stands for, with each
    // pick's exact value, gives the chart's return exactly.
    void deckReturnPlayedDealByDeal() {
        const Analyzer analyzer(NineSixPayTable(), 1, DrawRule::Deck);
        for (const Chart* chart : {&Charts(NineSixPayTable(), 1, DrawRule::Deck).full,
                                   &Charts(NineSixPayTable(), 1, DrawRule::Deck).brief}) {
            Int128 sum = 0;
            std::int64_t deals = 0;
            for (const DealClass& dc : DealClasses()) {
                Cards5 cards{};
                for (int j = 0; j < 5; ++j)
                    cards[j] = static_cast<std::uint8_t>(dc.card[j] + 1);
                sum += Int128{analyzer.RawValues(cards)[ChartLineFor(*chart, cards).held]} * dc.deals;
                deals += dc.deals;
            }
            QCOMPARE(deals, std::int64_t{2598960});
            QCOMPARE(Fraction::Make(sum, Int128{deals} * analyzer.CommonDenominator()), chart->chartReturn);
        }
    }

    // Under the game's draw a hold's value depends on where its discards lie. For a
    // sample of deals in all 120 orders: the chart picks the same cards in every order,
    // and their exact values, order by order, add up to what the derivation counted.
    void gameRuleOrdersPlayedOneByOne() {
        const Analyzer analyzer(QuintrelPayTable(), 250, DrawRule::Game);
        const Chart& chart = Charts(QuintrelPayTable(), 250, DrawRule::Game).full;
        const auto& classes = DealClasses();
        int checked = 0;
        for (std::size_t i = 0; i < classes.size(); i += 997) {
            std::array<int, 5> order{0, 1, 2, 3, 4};
            Cards5 sorted{};
            for (int j = 0; j < 5; ++j)
                sorted[j] = static_cast<std::uint8_t>(classes[i].card[j] + 1);
            const ChartPick sortedPick = ChartLineFor(chart, sorted);
            std::int64_t played = 0;
            do {
                Cards5 cards{};
                for (int j = 0; j < 5; ++j)
                    cards[order[j]] = sorted[j];
                const ChartPick pick = ChartLineFor(chart, cards);
                QCOMPARE(pick.line, sortedPick.line);
                HoldMask same = 0;
                for (int j = 0; j < 5; ++j)
                    if (sortedPick.held & (1u << j))
                        same |= HoldMask(1u << order[j]);
                QVERIFY2(pick.held == same, Describe(cards));
                played += analyzer.RawValues(cards)[pick.held];
            } while (std::next_permutation(order.begin(), order.end()));
            QCOMPARE(played, ValuesOfClass(analyzer, classes[i]).hold[sortedPick.held]);
            ++checked;
        }
        QCOMPARE(checked, int((classes.size() + 996) / 997));
    }

    // The chart's return against deals as the table deals them, in table order, each
    // played by the chart and valued exactly: the sample's mean lies within four
    // standard errors of the derived figure.
    void gameReturnAgainstSampledDeals() {
        const Analyzer analyzer(QuintrelPayTable(), 250, DrawRule::Game);
        const Chart& chart = Charts(QuintrelPayTable(), 250, DrawRule::Game).brief;
        Rng rng(7);
        const int n = 60000;
        double sum = 0, squares = 0;
        for (int h = 0; h < n; ++h) {
            Cards5 cards{};
            for (int i = 0; i < 5; ++i) {
                bool clash = true;
                while (clash) {
                    cards[i] = static_cast<std::uint8_t>(rng.Card() + 1);
                    clash = std::find(cards.begin(), cards.begin() + i, cards[i]) != cards.begin() + i;
                }
            }
            const double v = static_cast<double>(analyzer.RawValues(cards)[ChartLineFor(chart, cards).held]) /
                             static_cast<double>(analyzer.CommonDenominator() * 250);
            sum += v;
            squares += v * v;
        }
        const double mean = sum / n;
        const double se = std::sqrt((squares / n - mean * mean) / n);
        QVERIFY2(std::abs(mean - chart.ReturnValue()) < 4 * se,
                 qPrintable(QString("%1 vs %2 (se %3)").arg(mean).arg(chart.ReturnValue()).arg(se)));
        // The figure is sharp enough to tell the chart from perfect play's own return.
        QVERIFY(se < 0.01);
    }

    // Each line's example is played on that line, keeping the cards shown.
    void examplesLandOnTheirLines() {
        for (const Chart* chart : {&Charts(QuintrelPayTable(), 250, DrawRule::Game).full,
                                   &Charts(QuintrelPayTable(), 250, DrawRule::Game).brief,
                                   &Charts(NineSixPayTable(), 1, DrawRule::Deck).full}) {
            for (std::size_t l = 0; l < chart->lines.size(); ++l) {
                const ChartLine& line = chart->lines[l];
                const ChartPick pick = ChartLineFor(*chart, line.example);
                QVERIFY2(pick.line == int(l), Describe(line.example) + line.words.c_str());
                QCOMPARE(pick.held, line.exampleHeld);
                QVERIFY(std::find(line.kinds.begin(), line.kinds.end(), pick.kind) != line.kinds.end());
            }
        }
    }

    // Where one line fits several holds: more cards, then the lower cards. A two-line
    // chart: "2 high cards: K Q, Q J or 1 high card: K", then "draw five".
    void tiesWithinALine() {
        Chart chart;
        chart.analyzer = std::make_shared<const Analyzer>(QuintrelPayTable(), 1000, DrawRule::Game);
        chart.lineOfKind.assign(ChartKindCount(), -1);
        for (int k = 0; k < ChartKindCount(); ++k) {
            const std::string& words = ChartKind(k).words;
            if (words == "2 high cards: K Q" || words == "2 high cards: Q J" || words == "1 high card: K")
                chart.lineOfKind[k] = 0;
        }
        chart.lineOfKind[DrawFiveKind()] = 1;
        chart.lines.resize(2);
        QCOMPARE(ChartLineFor(chart, Deal("Kh Qc Jd 5s 2c")).held, Mask(".xx.."));
        QCOMPARE(ChartLineFor(chart, Deal("Kh 9c Qd 5s 2c")).held, Mask("x.x.."));
        QCOMPARE(ChartLineFor(chart, Deal("Kh 9c Jd 5s 2c")).held, Mask("x...."));
        QCOMPARE(ChartLineFor(chart, Deal("Ah 9c Jd 5s 2c")).line, 1);
    }

    // Every line of a chart reads at a glance: at most three cases.
    void linesReadAtAGlance() {
        for (const Chart* chart : {&Charts(QuintrelPayTable(), 50, DrawRule::Game).brief,
                                   &Charts(QuintrelPayTable(), 250, DrawRule::Game).full,
                                   &Charts(QuintrelPayTable(), 250, DrawRule::Game).brief,
                                   &Charts(QuintrelPayTable(), 1000, DrawRule::Game).brief,
                                   &Charts(NineSixPayTable(), 1, DrawRule::Deck).full,
                                   &Charts(NineSixPayTable(), 1, DrawRule::Deck).brief})
            for (const ChartLine& line : chart->lines)
                QVERIFY2(ChartLineCases(line.kinds) <= 3, line.words.c_str());
    }

    // The royal pays a flat million: at 50 $ a hand K Q suited is worth breaking a high
    // pair for, at 1000 $ it ranks below even a low pair.
    void chartChangesWithTheBet() {
        const Chart& low = Charts(QuintrelPayTable(), 50, DrawRule::Game).full;
        const Chart& high = Charts(QuintrelPayTable(), 1000, DrawRule::Game).full;
        QVERIFY(LineOf(low, "2 to a royal: K Q") < LineOf(low, "high pair"));
        QVERIFY(LineOf(high, "2 to a royal: K Q") > LineOf(high, "low pair"));
        // On a deal with both, the chart says so.
        const Cards5 deal = Deal("Kh Qh Qs 7d 2c");
        QCOMPARE(ChartLineFor(low, deal).held, Mask("xx..."));
        QCOMPARE(ChartLineFor(high, deal).held, Mask(".xx.."));
    }

    // Two charts side by side: a chart against itself changes nothing; the 50 $ chart
    // against the 1000 $ one moves K Q suited above the high pair, which at 1000 $ costs.
    void compareTwoBets() {
        const Chart& low = Charts(QuintrelPayTable(), 50, DrawRule::Game).full;
        const Chart& high = Charts(QuintrelPayTable(), 1000, DrawRule::Game).full;
        QVERIFY(CompareCharts(high, high).empty());
        const std::vector<ChartChange> changes = CompareCharts(low, high);
        const int kq = [] {
            for (int k = 0; k < ChartKindCount(); ++k)
                if (ChartKind(k).words == "2 to a royal: K Q")
                    return k;
            return -1;
        }();
        const auto found = std::find_if(changes.begin(), changes.end(), [&](const ChartChange& c) {
            return c.mineLine >= 0 &&
                   std::count(low.lines[c.mineLine].kinds.begin(), low.lines[c.mineLine].kinds.end(), kq);
        });
        QVERIFY(found != changes.end());
        QCOMPARE(found->words, low.lines[found->mineLine].words);
        QVERIFY2(found->costAtOther > 1e-5, qPrintable(QString::number(found->costAtOther)));
        for (const ChartChange& c : changes)
            QVERIFY(c.what == ChartChange::What::Dropped ? c.otherLine >= 0 && c.mineLine < 0
                                                         : c.mineLine >= 0);
    }

    // What the advisor says: the chart's line, and on an exception, both holds and the
    // difference in dollars.
    void adviceNamesLineAndException() {
        const Chart& chart = Charts(QuintrelPayTable(), 250, DrawRule::Game).full;
        const Cards5 plain = chart.lines[0].example;
        QCOMPARE(ChartAdviceText(chart, plain), "Chart: " + ChartLineText(chart, 0) + ".");
        QVERIFY(ChartLineText(chart, 0).starts_with("line 1: "));
        QVERIFY(!chart.exceptions.empty());
        const ChartException& e = chart.exceptions[0];
        const auto raw = chart.analyzer->RawValues(e.cards);
        const HoldMask best = chart.analyzer->BestHold(e.cards);
        const std::string text = ChartAdviceText(chart, e.cards);
        QVERIFY2(text.starts_with("Chart: " + ChartLineText(chart, e.line) +
                                  ". An exception: the chart says " + HeldCardsText(e.cards, e.chartHeld) +
                                  ", the exact best is " + HeldCardsText(e.cards, best) + ", " +
                                  DollarText(Fraction::Make(raw[best] - raw[e.chartHeld],
                                                            chart.analyzer->CommonDenominator())) +
                                  " more."),
                 text.c_str());
    }

    // The costliest exceptions are real: the best hold beats the chart's on that deal.
    void exceptionsCostWhatTheySay() {
        const Analyzer analyzer(NineSixPayTable(), 1, DrawRule::Deck);
        const Chart& chart = Charts(NineSixPayTable(), 1, DrawRule::Deck).full;
        QVERIFY(!chart.exceptions.empty());
        for (const ChartException& e : chart.exceptions) {
            const auto raw = analyzer.RawValues(e.cards);
            QCOMPARE(ChartLineFor(chart, e.cards).held, e.chartHeld);
            const double cost =
                double(raw[e.bestHeld] - raw[e.chartHeld]) / double(analyzer.CommonDenominator());
            QVERIFY2(std::abs(cost - e.costPerHand) < 1e-12, Describe(e.cards));
            QVERIFY(e.costPerHand > 0);
        }
        for (std::size_t i = 1; i < chart.exceptions.size(); ++i)
            QVERIFY(chart.exceptions[i].costPerStake <= chart.exceptions[i - 1].costPerStake);
    }
};

QTEST_GUILESS_MAIN(TestChart)
#include "test_chart.moc"

// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// quintrel-analyze: the exact values of the 32 holds of a hand, the return of perfect
// play over the whole game, and strategy charts, from the command line.
#include "strategy/chart.h"
#include "strategy/strategy.h"

#include <unistd.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

using namespace strategy;

namespace {

// Answers questions about five-card draw hands from the command line: the value of each hold of a
// hand, a strategy chart, or the return of a whole game. Parse turns the arguments into one
// Options and ends the process on bad input, so the later steps work from checked settings. main
// then picks the pay table, drawing rule, unit and bet, and passes them to one Analyze function,
// which builds an Analyzer and prints text or JSON. Results go to standard output, while errors
// and the progress line go to standard error, so piped output holds results alone.
constexpr const char* kHelp = R"(Usage:
  quintrel-analyze hand [--bet N] [--paytable TABLE] [--draw RULE] [--short] [--json] CARD CARD CARD CARD CARD
  quintrel-analyze hand [--bet N] [--paytable TABLE] [--draw RULE] [--short] [--json] -
  quintrel-analyze chart [--bet N] [--paytable TABLE] [--draw RULE] [--short] [--json]
  quintrel-analyze game [--bet N | --all-bets] [--paytable TABLE] [--draw RULE]
                        [--simulate HANDS [--seed S]] [--json]
  quintrel-analyze --help

hand   Lists the 32 ways to hold the five cards, best first: the cards held (or
       "draw five"), the exact expected payout as a fraction, the same in dollars
       at the bet, and per dollar bet. Holds of equal value are equally good; they
       are listed with more cards held first, then by the leftmost card held.
game   Works out the return of perfect play over every possible deal (payout per
       dollar bet, as a fraction and a decimal) and how often each hand ends in
       each row of the pay table. With --simulate, also plays HANDS hands the way
       the game really deals and reports that long-run return with its standard
       error.

Cards are a rank 2-9, T, J, Q, K, A and a suit c, d, h, s, e.g. "Ah Kh 7s 2c Td",
given in table order, left to right: the game's draw depends on where the
thrown cards lie.

Options:
  --bet N          The bet. On the quintrel table 1 to 1000 dollars (default 250,
                   the game's opening bet; the game bets in steps of 50 and less
                   when a player is short); on the casino tables a number of
                   coins, 1 to 1000 (default 1).
  --all-bets       (game) Every bet of the quintrel table in turn (on the casino
                   tables the return per coin is the same at every bet).
  --paytable TABLE quintrel (the game's own, default): 1, 2, 3, 4, 5, 8, 25 and
                   50 times the bet, the royal flush 1,000,000 $ whatever the bet,
                   the ace always high; 9/6 or 8/5: the casino's Jacks or Better
                   tables (1 2 3 4 6 9 25 50 800 and 1 2 3 4 5 8 25 50 800 per
                   coin), the ace high or low in straights.
  --draw RULE      game: the game's own draw - each replaced card is drawn from
                   all 52 until it differs from the four cards standing in the
                   other places, so a thrown card can come back (default for the
                   quintrel table); deck: the new cards come from the 47 cards
                   not dealt (default for the casino tables).
  --simulate HANDS (game) Also simulate HANDS hands as the game deals, each
                   played with the best hold.
  --seed S         (game) Seed of the simulation (default 1).
  --short          (chart) The short chart, at most 15 lines; (hand) the JSON's
                   chartHeld, chartLine and chartLineWords name the short
                   chart's pick instead of the full chart's.
  --json           Print one JSON document instead of the text.
  --help           This text.

Exit status: 0 on success, 2 on bad input (one line on standard error).
)";

// Callers count on this not returning: Parse reads through table right after the check that it was
// found, and the value lambda has no other way out when the argument is missing. The message
// should stay on one line, as the help promises.
[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "quintrel-analyze: %s\n", message.c_str());
    std::exit(2);
}

// Filled by Parse and const from then on. A setting whose default depends on the pay table is an
// optional here, because the table may be named after it on the command line; main fills the gap.
struct Options {
    std::string command;
    std::string table = "quintrel";
    // Empty means no --bet was given: main then takes 250 on the quintrel table and 1 coin on the
    // others.
    std::optional<std::int64_t> bet;
    bool allBets = false;
    // Empty means the pay table's own defaultRule applies.
    std::optional<DrawRule> draw;
    // Zero means no simulation; Parse refuses an explicit zero, so the two cannot be confused.
    std::int64_t simulate = 0;
    std::uint64_t seed = 1;
    bool json = false;
    bool brief = false;
    bool fromInput = false; // hand -: hands on standard input
    // The words as typed, still to be turned into card codes by ParseHand. Empty when fromInput is
    // set.
    std::vector<std::string> cards;
};

// Accepts plain digits only: a sign, a space or an empty text gives nullopt, so "250" gives 250
// while "-5" and "12a" are refused. Leading zeros pass but count towards the length.
std::optional<std::int64_t> ParseNumber(const std::string& text, std::int64_t max) {
    // Eighteen digits reach at most 999,999,999,999,999,999, which fits a signed 64-bit integer,
    // so the multiplication below cannot overflow and the limit can be tested once at the end.
    if (text.empty() || text.size() > 18)
        return std::nullopt;
    std::int64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n > max)
        return std::nullopt;
    return n;
}

// Five cards in table order; the reason when they are not a hand.
std::string ParseHand(const std::vector<std::string>& words, Cards5& cards) {
    if (words.size() != 5)
        return "five cards needed, " + std::to_string(words.size()) + " given";
    // Cards are stored in the order given, because that order is the table order and bit i of a
    // hold mask refers to cards[i]. Sorting here would change which places a hold names.
    for (std::size_t i = 0; i < 5; ++i) {
        const int code = CardFromLetters(words[i], LetterCase::Either);
        if (code == 0)
            return "no such card: " + words[i] + " (rank 2-9 T J Q K A, suit c d h s, e.g. Ah)";
        // Compares card codes rather than the typed words, so two spellings of one card still
        // count as a repeat. Only the places already filled are looked at; the rest of the array
        // is not yet set.
        for (std::size_t j = 0; j < i; ++j)
            if (cards[j] == code)
                return "card given twice: " + words[i];
        cards[i] = static_cast<std::uint8_t>(code);
    }
    return {};
}

// Works in three passes: help and the command word first, then the options in any order, then the
// checks that need several options together. Checks on the bet wait until the end because the
// wording of the error depends on the pay table, which may follow --bet.
Options Parse(int argc, char** argv) {
    Options o;
    std::vector<std::string> args(argv + 1, argv + argc);
    // Looked for among all the arguments before anything is checked, so help is printed with
    // status 0 even if the rest of the line is wrong.
    for (const auto& a : args)
        if (a == "--help" || a == "-h") {
            std::fputs(kHelp, stdout);
            std::exit(0);
        }
    if (args.empty())
        Fail("say hand, chart or game (see --help)");
    o.command = args[0];
    if (o.command != "hand" && o.command != "game" && o.command != "chart")
        Fail("unknown command: " + o.command + " (use hand, chart or game)");
    // Takes the index by reference and moves it onto the value, so the loop goes on after the
    // value and does not read it as an option. With "--bet 50" at places 1 and 2, it returns "50"
    // and leaves i at 2.
    auto value = [&](std::size_t& i) -> const std::string& {
        if (i + 1 >= args.size())
            Fail(args[i] + " needs a value");
        return args[++i];
    };
    std::string betText;
    bool seedGiven = false;
    // Starts at 1 because args[0] is the command. An option that belongs to another command fails
    // its test and falls through to the "unknown option" branch, so "hand --seed 3" stops there. A
    // lone "-" does not start with two dashes and so reaches the cards of hand.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--bet")
            betText = value(i);
        else if (a == "--all-bets" && o.command == "game")
            o.allBets = true;
        else if (a == "--paytable")
            o.table = value(i);
        else if (a == "--draw") {
            const std::string& rule = value(i);
            if (rule == "game")
                o.draw = DrawRule::Game;
            else if (rule == "deck")
                o.draw = DrawRule::Deck;
            else
                Fail("unknown drawing rule: " + rule + " (use game or deck)");
        } else if (a == "--simulate" && o.command == "game") {
            const auto n = ParseNumber(value(i), 10'000'000'000);
            if (!n || *n == 0)
                Fail("--simulate needs a number of hands from 1 to 10000000000");
            o.simulate = *n;
        } else if (a == "--seed" && o.command == "game") {
            // The limit of INT64_MAX is above anything ParseNumber can return; its length of 18
            // digits is what bounds the seed. Zero is a valid seed.
            const auto n = ParseNumber(value(i), INT64_MAX);
            if (!n)
                Fail("--seed needs a whole number");
            o.seed = static_cast<std::uint64_t>(*n);
            seedGiven = true;
        } else if (a == "--json")
            o.json = true;
        else if (a == "--short" && (o.command == "chart" || o.command == "hand"))
            o.brief = true;
        else if (a.size() > 1 && a[0] == '-' && a[1] == '-')
            Fail("unknown option for " + o.command + ": " + a);
        else if (o.command == "hand")
            o.cards.push_back(a);
        else
            Fail("unexpected argument: " + a);
    }
    const auto table = PayTableNamed(o.table);
    if (!table)
        Fail("unknown pay table: " + o.table + " (use quintrel, 9/6 or 8/5)");
    const bool quintrel = table->name == "quintrel";
    if (!betText.empty()) {
        if (o.allBets)
            Fail("give either --bet or --all-bets");
        // Both units share the range 1 to 1000. A number above it comes back as nullopt, just like
        // text that is no number, so one message covers both; zero parses and needs the extra
        // test.
        const auto bet = ParseNumber(betText, 1000);
        if (quintrel && (!bet || *bet < 1))
            Fail("the bet must be 1 to 1000 $: " + betText);
        if (!quintrel && (!bet || *bet < 1))
            Fail("the bet must be 1 to 1000 coins: " + betText);
        o.bet = bet;
    }
    // A seed without a simulation would have no effect, so it is refused rather than dropped
    // silently.
    if (seedGiven && o.simulate == 0)
        Fail("--seed goes with --simulate");
    if (o.command == "hand" && o.cards.size() == 1 && o.cards[0] == "-") {
        o.fromInput = true;
        o.cards.clear();
    } else if (o.command == "hand") {
        // The hand is parsed here only for its error, so a mistyped card is reported before an
        // Analyzer or a chart is worked out. AnalyzeHand parses the same words again to get the
        // codes.
        Cards5 cards{};
        const std::string error = ParseHand(o.cards, cards);
        if (!error.empty())
            Fail(error);
    }
    return o;
}

// Gives the same words that --draw accepts, so the "draw" field of the JSON can be passed back as
// an option.
const char* RuleName(DrawRule rule) {
    return rule == DrawRule::Game ? "game" : "deck";
}

// Category 0 is a final hand that matches no row of the pay table, so it gets its name here and
// PayRowName is asked only for the paying rows.
std::string CategoryName(int category) {
    return category == 0 ? "Nothing" : PayRowName(category);
}

std::string Decimal(double v, int places) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", places, v);
    return text;
}

// Only "coin" takes a plural: 1 gives "1 coin", 5 gives "5 coins" and 250 dollars gives "250 $".
std::string BetText(std::int64_t bet, const char* unit) {
    const std::string u = unit;
    return std::to_string(bet) + " " + (u == "coin" && bet != 1 ? "coins" : u);
}

// Adds the surrounding quotes itself, so callers must not. A backslash goes before each quote and
// backslash, and other bytes are copied unchanged: a"b becomes "a\"b".
std::string JsonString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// Bit i of the mask stands for cards[i], so the output keeps table order. For Ah Kh 7s 2c Td, mask
// 3 (bits 0 and 1) gives "Ah Kh", or ["Ah","Kh"] as JSON. Callers pass 31, all five bits, to print
// the whole hand. Mask 0 gives "draw five" as text and an empty array as JSON.
std::string HeldCards(const Cards5& cards, HoldMask held, bool json) {
    std::string out;
    for (int i = 0; i < 5; ++i)
        if (held & (1u << i)) {
            if (!out.empty())
                out += json ? "," : " ";
            out += json ? JsonString(CardLetters(cards[i])) : CardLetters(cards[i]);
        }
    if (json)
        return "[" + out + "]";
    return out.empty() ? "draw five" : out;
}

// A progress line on the terminal for anything that runs over a second.
class ProgressLine {
  public:
    // The clock starts here, so create the object just before the work it reports on. Destroying
    // it wipes the line; callers therefore end its scope before they print results, or the two
    // would mix on a terminal.
    explicit ProgressLine(std::string what) : m_what(std::move(what)), m_start(Clock::now()) {}
    ~ProgressLine() {
        // Blanks 60 columns and returns to the start of the line. Keep a label with its percentage
        // within 60 characters, or its end stays on the screen.
        if (m_shown)
            std::fprintf(stderr, "\r%*s\r", 60, "");
    }
    // Takes the share done from 0 to 1, so 0.5 under "strategy chart" shows "strategy chart:  50
    // %". Nothing is written when standard error is not a terminal, which keeps logs free of
    // carriage returns.
    void operator()(double done) {
        if (!isatty(STDERR_FILENO) || Clock::now() - m_start < std::chrono::seconds(1))
            return;
        m_shown = true;
        std::fprintf(stderr, "\r%s: %3.0f %%", m_what.c_str(), done * 100);
        // The text has no newline, so it is flushed by hand.
        std::fflush(stderr);
    }

  private:
    using Clock = std::chrono::steady_clock;
    std::string m_what;
    Clock::time_point m_start;
    // Set once something has been drawn, so that short runs and redirected ones do not get the
    // blanking output either.
    bool m_shown = false;
};

// The chart's pick for a hand, as JSON fields.
std::string ChartFields(const Chart& chart, const Cards5& cards) {
    const ChartPick pick = ChartLineFor(chart, cards);
    return ",\"chartHeld\":" + HeldCards(cards, pick.held, true) +
           ",\"chartLine\":" + std::to_string(pick.line + 1) +
           ",\"chartLineWords\":" + JsonString(chart.lines[pick.line].words);
}

// Each value appears twice: as an exact fraction in a string, and as a number rounded to ten
// significant digits. The holds stay in the order RankedHolds gives, on which equalToPrevious
// depends.
std::string HandJson(const Analyzer& analyzer, const Chart& chart, const Cards5& cards, const char* unit) {
    const auto holds = analyzer.RankedHolds(cards);
    std::string out = "{\"command\":\"hand\",\"cards\":" + HeldCards(cards, 31, true) +
                      ",\"paytable\":" + JsonString(analyzer.Table().name) +
                      ",\"bet\":" + std::to_string(analyzer.Stake()) + ",\"unit\":" + JsonString(unit) +
                      ",\"draw\":\"" + RuleName(analyzer.Rule()) + "\"" + ChartFields(chart, cards) +
                      ",\"holds\":[";
    char number[64];
    for (std::size_t i = 0; i < holds.size(); ++i) {
        const HoldValue& h = holds[i];
        out += i ? ",{\"held\":" : "{\"held\":";
        out += HeldCards(cards, h.held, true);
        out += ",\"value\":\"" + h.amount.ToString() + "\",\"amount\":";
        std::snprintf(number, sizeof number, "%.10g", h.amount.Value());
        out += number;
        out += ",\"perStake\":\"" + h.perStake.ToString() + "\",\"perStakeValue\":";
        std::snprintf(number, sizeof number, "%.10g", h.perStake.Value());
        out += number;
        // Compares the exact amounts, not the rounded numbers, so two holds that merely print
        // alike are not called equal. The test on i comes first because the first hold has no
        // predecessor.
        out += i > 0 && h.amount == holds[i - 1].amount ? ",\"equalToPrevious\":true}"
                                                        : ",\"equalToPrevious\":false}";
    }
    return out + "]}";
}

// The chart for the hand's pay table, bet and rule (a second or two): the full one, or
// with --short the short one.
Chart FullChart(const Analyzer& analyzer, bool brief) {
    ProgressLine line("strategy chart");
    // Passed on with std::ref so that m_shown is set on this very object, whose destructor clears
    // the line; a copy would keep its own flag.
    ChartSet set = DeriveCharts(analyzer, {std::ref(line), nullptr});
    return brief ? std::move(set.brief) : std::move(set.full);
}

// hand -: one answer per line of standard input.
int AnalyzeHands(const Options& o, const Analyzer& analyzer, const char* unit) {
    // Worked out once, ahead of the loop, as it does not depend on the hand. The text form does
    // not use it and skips the wait.
    std::optional<Chart> chart;
    if (o.json)
        chart = FullChart(analyzer, o.brief);
    std::string line;
    int status = 0;
    long number = 0;
    std::string out;
    while (std::getline(std::cin, line)) {
        // Counts blank and bad lines too, so the number in an error matches the line in the input.
        ++number;
        std::vector<std::string> words;
        std::size_t at = 0;
        while (at < line.size()) {
            // The carriage return counts as a separator, so input with Windows line ends does not
            // leave one stuck to the last card.
            const std::size_t from = line.find_first_not_of(" \t\r", at);
            if (from == std::string::npos)
                break;
            // find_first_of gives npos for the last word, and the minimum turns that into the
            // line's length. In "Ah Kh" the second word starts at 3, at becomes 5, and substr(3,
            // 2) yields "Kh".
            at = std::min(line.size(), line.find_first_of(" \t\r", from));
            words.push_back(line.substr(from, at - from));
        }
        Cards5 cards{};
        const std::string error = ParseHand(words, cards);
        // A bad line still gets its own answer, so answers stay in step with the input, and the
        // remaining lines are worked on. The status stays 2 from then on, even if later hands are
        // good.
        if (!error.empty()) {
            std::fprintf(stderr, "quintrel-analyze: line %ld: %s\n", number, error.c_str());
            out += o.json ? "{\"line\":" + std::to_string(number) + ",\"error\":" + JsonString(error) + "}\n"
                          : "error: " + error + "\n";
            status = 2;
        } else if (o.json) {
            out += HandJson(analyzer, *chart, cards, unit) + "\n";
        } else {
            const HoldMask best = analyzer.BestHold(cards);
            // The raw values are indexed by hold mask and share one denominator, so a single
            // division gives the figure to print. This needs only the best hold, not the ranked
            // list that the JSON form builds.
            const std::int64_t raw = analyzer.RawValues(cards)[best];
            out += HeldCards(cards, 31, false) + "\t" + HeldCards(cards, best, false) + "\t" +
                   Decimal(static_cast<double>(raw) / static_cast<double>(analyzer.CommonDenominator()), 4) +
                   "\n";
        }
        // Answers are gathered and written once they pass 65,536 bytes, with the rest after the
        // last line. A program that waits for each answer before sending the next hand would
        // therefore wait until it closes the input.
        if (out.size() > 1 << 16) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return status;
}

int AnalyzeHand(const Options& o, const PayTable& table, DrawRule rule, std::int64_t bet, const char* unit) {
    const Analyzer analyzer(table, bet, rule);
    if (o.fromInput)
        return AnalyzeHands(o, analyzer, unit);
    Cards5 cards{};
    // The returned error is ignored because Parse has already stopped on any hand that fails here.
    ParseHand(o.cards, cards);
    if (o.json) {
        std::printf("%s\n", HandJson(analyzer, FullChart(analyzer, o.brief), cards, unit).c_str());
        return 0;
    }
    const auto holds = analyzer.RankedHolds(cards);
    std::printf("%s   pay table %s, bet %s, %s draw\n\n", HeldCards(cards, 31, false).c_str(),
                table.name.c_str(), BetText(bet, unit).c_str(),
                rule == DrawRule::Game ? "the game's" : "47-card deck");
    std::printf("      %-16s %-34s %14s %14s\n", "held", "exact value", unit, "per unit bet");
    for (std::size_t i = 0; i < holds.size(); ++i) {
        const HoldValue& h = holds[i];
        // Exact equality again: holds that differ beyond the four decimals shown get no "=" mark.
        const bool tie = i > 0 && h.amount == holds[i - 1].amount;
        std::printf("%3zu %c %-16s %-34s %14s %14s\n", i + 1, tie ? '=' : ' ',
                    HeldCards(cards, h.held, false).c_str(), h.amount.ToString().c_str(),
                    Decimal(h.amount.Value(), 4).c_str(), Decimal(h.perStake.Value(), 6).c_str());
    }
    std::printf("\n\"=\" marks a hold worth exactly as much as the one above it. Holds of equal value\n"
                "are equally best; they are listed with more cards held first, then by the\n"
                "leftmost card held.\n");
    return 0;
}

// A deal with its held cards in brackets: "[Qh] [Jh] 8c 5d 2s".
std::string MarkedHand(const Cards5& cards, HoldMask held) {
    std::string out;
    for (int i = 0; i < 5; ++i) {
        const std::string card = CardLetters(cards[i]);
        out += (i ? " " : "") + (held & (1u << i) ? "[" + card + "]" : card);
    }
    return out;
}

int AnalyzeChart(const Options& o, const PayTable& table, DrawRule rule, std::int64_t bet, const char* unit) {
    const Analyzer analyzer(table, bet, rule);
    // Declared outside the block because chart below refers into it, while the block ends early so
    // that the progress line is gone before the first output.
    ChartSet set;
    {
        ProgressLine line("strategy chart");
        set = DeriveCharts(analyzer, {std::ref(line), nullptr});
    }
    const Chart& chart = o.brief ? set.brief : set.full;
    const double cost = chart.Cost();
    if (o.json) {
        std::string out = "{\"command\":\"chart\",\"paytable\":" + JsonString(table.name) +
                          ",\"bet\":" + std::to_string(bet) + ",\"unit\":" + JsonString(unit) +
                          ",\"draw\":\"" + RuleName(rule) + "\",\"size\":\"" + (o.brief ? "short" : "full") +
                          "\",\"lines\":[";
        for (std::size_t l = 0; l < chart.lines.size(); ++l) {
            const ChartLine& line = chart.lines[l];
            // The std::string in the middle is needed: the conditional gives a plain character
            // pointer, and two of those cannot be joined with +.
            out += (l ? "," : "") + std::string("{\"line\":") + std::to_string(l + 1) +
                   ",\"words\":" + JsonString(line.words) +
                   ",\"example\":" + HeldCards(line.example, 31, true) +
                   ",\"exampleHeld\":" + HeldCards(line.example, line.exampleHeld, true) + "}";
        }
        char tail[512];
        // This piece closes the "lines" array at its start and opens "rules" at its end, so it
        // must stand between the two loops.
        std::snprintf(tail, sizeof tail,
                      "],\"return\":\"%s\",\"returnValue\":%.12g,\"perfect\":\"%s\",\"perfectValue\":%.12g,"
                      "\"cost\":%.12g,\"seconds\":%.3f,\"rulesReturn\":\"%s\",\"rulesReturnValue\":%.12g,"
                      "\"rulesCost\":%.12g,\"largestLoss\":%.10g,\"royalBets\":%.10g,\"rules\":[",
                      chart.chartReturn.ToString().c_str(), chart.ReturnValue(),
                      chart.perfectReturn.ToString().c_str(), chart.PerfectValue(), cost, chart.cpuSeconds,
                      chart.rulesReturn.ToString().c_str(), chart.rulesReturn.Value(), chart.RulesCost(),
                      chart.largestLoss, chart.royalBets);
        out += tail;
        for (std::size_t i = 0; i < chart.rules.size(); ++i) {
            const ChartRule& r = chart.rules[i];
            out += (i ? "," : "") + std::string("{\"line\":") + std::to_string(r.line + 1) +
                   ",\"words\":" + JsonString(r.words) + ",\"condition\":" + JsonString(r.condition) +
                   ",\"examples\":[";
            // examples and exampleHeld run in parallel: entry e of one is the hold for entry e of
            // the other.
            for (std::size_t e = 0; e < r.examples.size(); ++e)
                out += (e ? ",{\"cards\":" : "{\"cards\":") + HeldCards(r.examples[e], 31, true) +
                       ",\"held\":" + HeldCards(r.examples[e], r.exampleHeld[e], true) + "}";
            std::snprintf(tail, sizeof tail, "],\"gain\":%.10g}", r.gain);
            out += tail;
        }
        out += "],\"exceptions\":[";
        for (std::size_t i = 0; i < chart.exceptions.size(); ++i) {
            const ChartException& e = chart.exceptions[i];
            // Formats the end of the object first; the cards and holds are put in front of it
            // below. The buffer is reused for each exception, so it must be appended before the
            // next round.
            std::snprintf(tail, sizeof tail,
                          ",\"line\":%d,\"costPerHand\":%.10g,\"probability\":%.10g,\"cost\":%.10g}",
                          e.line + 1, e.costPerHand, e.probability, e.costPerStake);
            out += (i ? "," : "") + std::string("{\"cards\":") + HeldCards(e.cards, 31, true) +
                   ",\"chartHeld\":" + HeldCards(e.cards, e.chartHeld, true) +
                   ",\"bestHeld\":" + HeldCards(e.cards, e.bestHeld, true) + tail;
        }
        std::printf("%s]}\n", out.c_str());
        return 0;
    }
    std::printf("%s strategy chart: pay table %s, bet %s, %s\n", o.brief ? "Short" : "Full",
                table.name.c_str(), BetText(bet, unit).c_str(),
                rule == DrawRule::Game ? "the game's draw" : "47-card deck");
    std::printf("Play the first line that fits the deal. Where a line fits more than one hold, keep\n"
                "more cards, then the lower cards. High cards are jack to ace; \"ways\" counts the\n"
                "straights the cards fit.\n\n");
    for (std::size_t l = 0; l < chart.lines.size(); ++l)
        std::printf("%3zu  %-60s e.g. %s\n", l + 1, chart.lines[l].words.c_str(),
                    MarkedHand(chart.lines[l].example, chart.lines[l].exampleHeld).c_str());
    std::printf("\nReturn of the chart, every deal%s: %s = %s %%\n",
                rule == DrawRule::Game ? " in every order of its cards" : "",
                chart.chartReturn.ToString().c_str(), Decimal(chart.ReturnValue() * 100, 5).c_str());
    std::printf("Return of perfect play: %s %%\n", Decimal(chart.PerfectValue() * 100, 5).c_str());
    // The cost is a share of the bet, shown as a percentage and then multiplied by the bet for the
    // loss per hand. A cost of 0.0004 at a bet of 250 prints 0.04000 % and 0.1000 $ a hand.
    std::printf("Cost of the chart: %s %% of the bet, %s %s a hand\n", Decimal(cost * 100, 5).c_str(),
                Decimal(cost * static_cast<double>(bet), 4).c_str(), unit);
    std::printf("Largest loss of one deal against the best hold of its cards: %s of the bet\n",
                Decimal(chart.largestLoss, 4).c_str());
    std::printf("The royal flush pays %s bets at this bet\n", Decimal(chart.royalBets, 0).c_str());
    std::printf("Worked out in %.2f s of processor time (the full and the short chart)\n", chart.cpuSeconds);
    if (!chart.rules.empty())
        std::printf("\nRules (the first that applies on its line):\n");
    for (const ChartRule& r : chart.rules) {
        std::printf("  line %d: %s%s%s.", r.line + 1, r.words.c_str(), r.condition.empty() ? "" : " ",
                    r.condition.c_str());
        for (std::size_t e = 0; e < r.examples.size(); ++e)
            std::printf("%s%s", e ? ", " : " E.g. ", MarkedHand(r.examples[e], r.exampleHeld[e]).c_str());
        std::printf("\n");
    }
    std::printf("Return of the chart and its rules: %s %%, cost %s %% of the bet\n",
                Decimal(chart.rulesReturn.Value() * 100, 5).c_str(),
                Decimal(chart.RulesCost() * 100, 5).c_str());
    if (!chart.exceptions.empty())
        std::printf("\nCostliest exceptions (the same cards in any order and suits alike):\n");
    // The probability is turned round into a frequency: 0.0005 prints as 1 deal in 2000.
    for (const ChartException& e : chart.exceptions)
        std::printf("  %s  line %d keeps %s, best %s: %s %s a hand, 1 deal in %.0f\n",
                    HeldCards(e.cards, 31, false).c_str(), e.line + 1,
                    HeldCards(e.cards, e.chartHeld, false).c_str(),
                    HeldCards(e.cards, e.bestHeld, false).c_str(), Decimal(e.costPerHand, 4).c_str(), unit,
                    1.0 / e.probability);
    return 0;
}

// Prints one block per bet, in the order of bets. In JSON the single document is opened before the
// loop and closed after it, so every pass must leave a complete object, with a comma in front of
// all but the first.
int AnalyzeGame(const Options& o, const PayTable& table, DrawRule rule, const std::vector<std::int64_t>& bets,
                const char* unit) {
    if (o.json)
        std::printf("{\"command\":\"game\",\"paytable\":%s,\"unit\":%s,\"draw\":\"%s\",\"results\":[",
                    JsonString(table.name).c_str(), JsonString(unit).c_str(), RuleName(rule));
    for (std::size_t b = 0; b < bets.size(); ++b) {
        const std::int64_t bet = bets[b];
        // Started before the Analyzer is built, so the time shown includes its preparation; the
        // simulation comes later and reports its own seconds.
        const auto start = std::chrono::steady_clock::now();
        const Analyzer analyzer(table, bet, rule);
        ExactFigure exact;
        {
            ProgressLine line("exact return at bet " + std::to_string(bet));
            exact = ExactReturn(analyzer, {std::ref(line), nullptr});
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        SimulatedFigure sim;
        if (o.simulate > 0) {
            ProgressLine line("simulating at bet " + std::to_string(bet));
            // Each bet starts from the same seed, and Dealing::Game is passed whichever drawing
            // rule the exact figure used.
            sim = SimulateReturn(analyzer, o.simulate, o.seed, Dealing::Game, {std::ref(line), nullptr});
        }
        if (o.json) {
            std::printf("%s{\"bet\":%" PRId64
                        ",\"exact\":{\"return\":\"%s\",\"returnValue\":%.12g,\"deals\":%" PRId64
                        ",\"seconds\":%.3f,\"categories\":[",
                        b ? "," : "", bet, exact.returnPerStake.ToString().c_str(),
                        exact.returnPerStake.Value(), exact.deals, seconds);
            // Counts down from 9 so the highest category comes first and 0, "Nothing", last; the
            // first entry is therefore the one at 9, which gets no comma.
            for (int cat = 9; cat >= 0; --cat)
                std::printf("%s{\"category\":%s,\"probability\":\"%s\",\"value\":%.12g}", cat == 9 ? "" : ",",
                            JsonString(CategoryName(cat)).c_str(), exact.categories[cat].ToString().c_str(),
                            exact.categories[cat].Value());
            // Closes the categories and the "exact" object, which makes the optional "simulation"
            // its neighbour rather than part of it.
            std::printf("]}");
            if (o.simulate > 0)
                std::printf(",\"simulation\":{\"hands\":%" PRId64 ",\"seed\":%" PRIu64
                            ",\"return\":%.10g,\"standardError\":%.10g,\"seconds\":%.3f}",
                            sim.hands, o.seed, sim.meanReturn, sim.standardError, sim.seconds);
            std::printf("}");
            continue;
        }
        if (b > 0)
            std::printf("\n");
        std::printf("Pay table %s, bet %s, %s\n", table.name.c_str(), BetText(bet, unit).c_str(),
                    rule == DrawRule::Game ? "the game's draw, every deal in every order of its cards"
                                           : "47-card deck, every deal");
        std::printf("Exact return of perfect play: %s = %s (%s %%)\n",
                    exact.returnPerStake.ToString().c_str(), Decimal(exact.returnPerStake.Value(), 8).c_str(),
                    Decimal(exact.returnPerStake.Value() * 100, 4).c_str());
        std::printf("  %-16s %-40s %s\n", "final hand", "probability", "");
        for (int cat = 9; cat >= 0; --cat)
            std::printf("  %-16s %-40s %s\n", CategoryName(cat).c_str(),
                        exact.categories[cat].ToString().c_str(),
                        Decimal(exact.categories[cat].Value(), 10).c_str());
        std::printf("  worked out in %.2f s over %" PRId64 " deals\n", seconds, exact.deals);
        if (o.simulate > 0)
            std::printf("Long-run return as the game deals: %s +- %s (standard error), %" PRId64
                        " hands, seed %" PRIu64 ", %.2f s\n",
                        Decimal(sim.meanReturn, 6).c_str(), Decimal(sim.standardError, 6).c_str(), sim.hands,
                        o.seed, sim.seconds);
        // Shows each bet's result as soon as it is ready, even when the output goes to a pipe or
        // file.
        std::fflush(stdout);
    }
    if (o.json)
        std::printf("]}\n");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const Options o = Parse(argc, argv);
    // Read without a test because Parse has already looked up the same name and stopped if it was
    // unknown.
    const PayTable table = *PayTableNamed(o.table);
    const bool quintrel = table.name == "quintrel";
    const DrawRule rule = o.draw.value_or(table.defaultRule);
    const char* unit = quintrel ? "$" : "coin";
    const std::int64_t bet = o.bet.value_or(quintrel ? 250 : 1);
    if (o.command == "hand")
        return AnalyzeHand(o, table, rule, bet, unit);
    if (o.command == "chart")
        return AnalyzeChart(o, table, rule, bet, unit);
    // One bet unless --all-bets is given on the quintrel table, which replaces it with 50, 100 and
    // so on up to 1000, twenty in all. On the other tables the option leaves the default of 1
    // coin, as Parse refuses it together with --bet.
    std::vector<std::int64_t> bets{bet};
    if (o.allBets && quintrel) {
        bets.clear();
        for (std::int64_t b = 50; b <= 1000; b += 50)
            bets.push_back(b);
    }
    return AnalyzeGame(o, table, rule, bets, unit);
}

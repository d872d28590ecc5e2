// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "strategy/advisor.h"

#include "strategy/holdkind.h"

#include <algorithm>

using strategy::Fraction;
using strategy::HoldMask;

namespace {

// A hold's row: its cards and kind, its value, whether it is among the best (worth
// `best`) and whether it is the player's hold `chosen`.
Advisor::Row MakeRow(const strategy::Cards5& dealt, const strategy::HoldValue& value, const Fraction& best,
                     HoldMask chosen) {
    Advisor::Row row;
    row.held = value.held;
    row.cards = strategy::HeldCardsText(dealt, value.held);
    row.kind = strategy::HoldKind(dealt, value.held);
    row.value = value.amount;
    // Exact equality marks every hold that ties with the best, not just the first.
    row.best = value.amount == best;
    row.chosen = value.held == chosen;
    return row;
}

} // namespace

std::shared_ptr<const strategy::Analyzer> Advisor::AnalyzerFor(std::int64_t stake) {
    static const strategy::PayTable kGame = strategy::QuintrelPayTable();
    return m_analyzers.Get(kGame, stake, strategy::DrawRule::Game);
}

void Advisor::HandDealt(const HandCards& cards, std::int32_t stake) {
    // A stake of 0 or less leaves the previous hand in place; a positive m_stake is also what
    // HasHand tests.
    if (stake <= 0)
        return;
    m_dealt = cards;
    m_stake = stake;
    m_held = {};
    m_holding = true;
    m_revealed = false;
    // An empty ranking tells Analyse to work the values out again for the new cards and stake.
    m_ranked.clear();
    Changed();
}

void Advisor::SetShows(Shows shows, Threshold threshold) {
    m_shows = shows;
    m_threshold = threshold;
    Changed();
}

void Advisor::Reveal() {
    if (!HasHand() || m_revealed)
        return;
    m_revealed = true;
    Changed();
}

// Not const: under Mistakes, a drawn hand that was not revealed is judged here, which may run the
// analysis.
bool Advisor::Shown() {
    if (!HasHand())
        return false;
    switch (m_shows) {
    case Shows::AtDeal:
        return true;
    case Shows::AfterHold:
        return !m_holding || m_revealed;
    case Shows::Mistakes:
        break;
    }
    if (m_revealed)
        return true;
    if (m_holding)
        return false;
    // Judge has a value here, since HasHand was checked above.
    const double cost = Judge()->cost.Value();
    // At 1 percent and a stake of 500 the limit is 5 dollars. The cost must exceed it, so with a
    // limit of 0 a best hold still stays hidden.
    const double limit =
        m_threshold.percentOfStake ? m_threshold.amount / 100 * double(m_stake) : m_threshold.amount;
    return cost > limit;
}

void Advisor::HoldChanged(const HandHolds& held) {
    m_held = held;
    Changed();
}

void Advisor::HandDrawn(const HandCards&, const HandHolds& held, HandCategory, std::int32_t) {
    // A draw with no open hand is ignored, so a repeated one cannot alter the verdict.
    if (!m_holding)
        return;
    // The holds sent with the draw replace those gathered by HoldChanged, so the verdict judges
    // what was really drawn.
    m_held = held;
    m_holding = false;
    Changed();
}

void Advisor::Changed() {
    // An unset std::function throws when called.
    if (changed)
        changed();
}

// Ranks at most once per deal. Changes of hold reuse the list, as the values depend only on the
// cards and the stake.
void Advisor::Analyse() {
    if (m_ranked.empty() && HasHand())
        m_ranked = AnalyzerFor(m_stake)->RankedHolds(m_dealt);
}

HoldMask Advisor::HeldMask() const {
    return strategy::MaskOfHolds(m_held);
}

Advisor::Row Advisor::RowOf(HoldMask held) {
    Analyse();
    // The ranking must contain the hold asked for, because the result is used without a check
    // against the end.
    const auto found = std::find_if(m_ranked.begin(), m_ranked.end(),
                                    [&](const strategy::HoldValue& v) { return v.held == held; });
    return MakeRow(m_dealt, *found, m_ranked.front().amount, HeldMask());
}

std::vector<Advisor::Row> Advisor::Rows() {
    if (!HasHand())
        return {};
    Analyse();
    return HoldRows(m_dealt, m_ranked, HeldMask());
}

HoldMask Advisor::BestHold() {
    if (!HasHand())
        return 0;
    Analyse();
    return m_ranked.front().held;
}

std::optional<Advisor::Verdict> Advisor::Judge() {
    if (!HasHand())
        return std::nullopt;
    Verdict verdict;
    verdict.stake = m_stake;
    verdict.chosen = RowOf(HeldMask());
    verdict.best = RowOf(BestHold());
    // The cost is subtracted by cross-multiplying, without rounding: 350/1 against 30105/100 gives
    // (350 * 100 - 30105 * 1) / 100 = 4895/100, or 48.95 dollars.
    const Fraction& best = verdict.best.value;
    const Fraction& chosen = verdict.chosen.value;
    // Both values are exact fractions; the best is never below the chosen.
    verdict.cost = Fraction::Make(best.num * chosen.den - chosen.num * best.den, best.den * chosen.den);
    return verdict;
}

std::optional<Advisor::Verdict> Advisor::LastVerdict() {
    // Before the first deal m_holding is false as well; Judge then returns nullopt itself.
    if (m_holding)
        return std::nullopt;
    return Judge();
}

std::vector<Advisor::Row> HoldRows(const strategy::Cards5& dealt,
                                   const std::vector<strategy::HoldValue>& ranked, HoldMask chosen) {
    std::vector<Advisor::Row> rows;
    // The front is read only inside the loop, so an empty ranking simply gives no rows.
    for (const strategy::HoldValue& value : ranked)
        rows.push_back(MakeRow(dealt, value, ranked.front().amount, chosen));
    return rows;
}

// Adding half a unit before the division rounds half cents up: 7/3 gives (1400 + 3) / 6 = 233
// cents, "2.33 $", and 1/200 gives 400 / 400 = 1 cent.
std::string DollarText(const Fraction& amount) {
    // Rounded to the cent in exact arithmetic; values are never negative.
    const strategy::Int128 cents = (amount.num * 200 + amount.den) / (2 * amount.den);
    std::string whole = strategy::ToString(cents / 100);
    // Spaces go in from the right, so the positions still to come do not shift: "26052" has one at
    // index 2 and becomes "26 052". Stopping at 0 avoids a leading space.
    for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3)
        whole.insert(static_cast<std::size_t>(at), " ");
    // Written as two digits, so 8 cents read "08".
    const int rest = static_cast<int>(cents % 100);
    return whole + "." + char('0' + rest / 10) + char('0' + rest % 10) + " $";
}

namespace {

std::string Named(const Advisor::Row& row) {
    // With no card or all five held (mask 0 or 31) the kind alone identifies the hold.
    return row.held == 0 || row.held == 31 ? row.kind : row.kind + " (" + row.cards + ")";
}

} // namespace

std::string VerdictText(const Advisor::Verdict& verdict, bool drawn) {
    const std::string chosen = DollarText(verdict.chosen.value);
    const std::string best = DollarText(verdict.best.value);
    // Tested on the cost, not on the masks, so a hold that ties with the best counts as kept.
    const bool kept = verdict.cost.num == 0;
    if (!drawn) {
        if (kept)
            return "Your hold is a best one: " + verdict.chosen.kind + ", " + chosen + ".";
        return "Your hold: " + verdict.chosen.kind + ", " + chosen + ". Best: " + verdict.best.kind + ", " +
               best + ". The difference costs " + DollarText(verdict.cost) + ".";
    }
    if (kept)
        return "You kept the best hold: " + verdict.chosen.kind + ", worth " + chosen + ".";
    return "You held " + verdict.chosen.kind + ", worth " + chosen + " against " + best + " for the best, " +
           verdict.best.kind + ": it cost " + DollarText(verdict.cost) + ".";
}

// The cost is not looked at here; the caller decides whether the draw deserves the question.
std::string WarningText(const Advisor::Verdict& verdict) {
    return "The best hold is " + Named(verdict.best) + ", worth " + DollarText(verdict.best.value) +
           ". Yours, " + Named(verdict.chosen) + ", is worth " + DollarText(verdict.chosen.value) +
           ". Draw anyway?";
}

std::string ChartAdviceText(const strategy::Chart& chart, const strategy::Cards5& dealt) {
    const strategy::Analyzer& analyzer = *chart.analyzer;
    const strategy::ChartPick pick = strategy::ChartLineFor(chart, dealt);
    const HoldMask best = analyzer.BestHold(dealt);
    // Indexed by hold mask. The values share one denominator, so comparing the integers compares
    // the payouts.
    const auto raw = analyzer.RawValues(dealt);
    std::string text = "Chart: " + strategy::ChartLineText(chart, pick.line) + ".";
    // When the chart's pick ties with the best, nothing is added, even if the two hold different
    // cards.
    if (raw[best] > raw[pick.held])
        text += " An exception: the chart says " + strategy::HeldCardsText(dealt, pick.held) +
                ", the exact best is " + strategy::HeldCardsText(dealt, best) + ", " +
                DollarText(Fraction::Make(raw[best] - raw[pick.held], analyzer.CommonDenominator())) +
                " more.";
    return text;
}

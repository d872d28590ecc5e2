// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/drill.h"

#include <algorithm>
#include <limits>

namespace practice {

namespace {

// Deals five-card practice hands and scores the player's choice of which cards to hold. The
// drill's kind fixes the pay table, the draw rule and where hands come from: a random deal, a
// search for hands whose two best values lie close together, or a list of past hands. Next stores
// the current deal and clears the last verdict; Judge then ranks the holds for that deal, prices
// the chosen one against the best and adds the result to the score. Next must therefore run before
// Judge.
struct KindInfo {
    DrillKind kind;
    const char* name;
    const char* key;
};
constexpr KindInfo kKinds[] = {
    {DrillKind::Random, "Random deals", "random"},    {DrillKind::CloseCalls, "Close calls", "close"},
    {DrillKind::Mistakes, "My mistakes", "mistakes"}, {DrillKind::NineSix, "Casino 9/6", "9-6"},
    {DrillKind::EightFive, "Casino 8/5", "8-5"},
};

// Each DrillKind needs a row in kKinds, because the search result is dereferenced without a check
// for the end.
const KindInfo& Info(DrillKind kind) {
    return *std::find_if(std::begin(kKinds), std::end(kKinds),
                         [kind](const KindInfo& i) { return i.kind == kind; });
}

bool Casino(DrillKind kind) {
    return kind == DrillKind::NineSix || kind == DrillKind::EightFive;
}

} // namespace

strategy::PayTable DrillTable(DrillKind kind) {
    switch (kind) {
    case DrillKind::NineSix:
        return strategy::NineSixPayTable();
    case DrillKind::EightFive:
        return strategy::EightFivePayTable();
    default:
        return strategy::QuintrelPayTable();
    }
}

std::string DrillName(DrillKind kind) {
    return Info(kind).name;
}

std::string DrillKey(DrillKind kind) {
    return Info(kind).key;
}

std::optional<DrillKind> DrillFromKey(const std::string& key) {
    for (const KindInfo& info : kKinds)
        if (key == info.key)
            return info.kind;
    return std::nullopt;
}

void Score::Add(const Check& check) {
    ++hands;
    if (check.amongBest)
        ++best;
    cost += check.cost.Value();
    costPercent += check.costPercent;
}

// Each bound belongs to the worse grade: an average of exactly 0.5 is a B. The test for no hands
// comes first, as there is no average yet.
std::string Score::Grade() const {
    if (hands == 0)
        return "-";
    // A strong player gives away well under a percent of the bet a hand; a hold picked
    // at random gives away a third of it.
    const double p = AveragePercent();
    return p < 0.5 ? "A" : p < 1.5 ? "B" : p < 3 ? "C" : p < 6 ? "D" : "E";
}

// The gap between the best value and the next lower one, as a percentage of the stake. Holds tied
// for best are skipped: raw values 1000, 1000 and 990 with denominator 100 and stake 5 give 100 *
// 10 / 100 / 5 = 2.
double CloseGapPercent(const std::array<std::int64_t, 32>& raw, std::int64_t denominator,
                       std::int64_t stake) {
    const std::int64_t best = *std::max_element(raw.begin(), raw.end());
    std::int64_t next = std::numeric_limits<std::int64_t>::min();
    for (std::int64_t v : raw)
        if (v < best)
            next = std::max(next, v);
    // No value lies below the best, so all 32 holds are worth the same.
    if (next == std::numeric_limits<std::int64_t>::min())
        return 0;
    return 100.0 * double(best - next) / double(denominator) / double(stake);
}

// A stake below 1 is raised to 1, which keeps the division by it in CloseGapPercent valid.
Drill::Drill(strategy::AnalyzerCache& analyzers, DrillKind kind, std::int64_t stake, std::uint64_t seed,
             std::vector<PastHand> pastHands)
    : m_analyzers(analyzers), m_kind(kind), m_stake(std::max<std::int64_t>(1, stake)),
      m_table(DrillTable(kind)), m_rule(Casino(kind) ? strategy::DrawRule::Deck : strategy::DrawRule::Game),
      m_rng(seed), m_past(std::move(pastHands)) {}

std::shared_ptr<const strategy::Analyzer> Drill::Engine(std::int64_t stake) {
    return m_analyzers.Get(m_table, stake, m_rule);
}

// Past hands not yet dealt; -1 marks the kinds that have no fixed end.
std::int64_t Drill::Left() const {
    if (m_kind != DrillKind::Mistakes)
        return -1;
    return static_cast<std::int64_t>(m_past.size() - m_nextPast);
}

strategy::Cards5 Drill::DealCards() {
    if (Casino(m_kind)) {
        // Five different cards, every set equally likely.
        strategy::Cards5 cards{};
        for (int i = 0; i < 5; ++i) {
            int code = 0;
            // Redraws until the code differs from the i cards already placed; the slots after them
            // are still zero and stay out of the search.
            do
                code = m_rng.Card() + 1;
            while (std::find(cards.begin(), cards.begin() + i, code) != cards.begin() + i);
            cards[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(code);
        }
        return cards;
    }
    // m_standing carries over from one deal to the next, so hands that the close-call search
    // rejects also change what comes later.
    strategy::DrawLikeTheGame(m_standing, 0, [this] { return m_rng.Card(); });
    return m_standing;
}

std::optional<Deal> Drill::Next() {
    m_judged.reset();
    m_tries = 0;
    Deal deal;
    if (m_kind == DrillKind::Mistakes) {
        if (m_nextPast >= m_past.size())
            return std::nullopt;
        const PastHand& past = m_past[m_nextPast++];
        deal.cards = past.dealt;
        deal.stake = past.stake;
        deal.played = past.played;
    } else if (m_kind == DrillKind::CloseCalls) {
        const std::shared_ptr<const strategy::Analyzer> engine = Engine(m_stake);
        double closest = std::numeric_limits<double>::max();
        // Stops at the first gap under the threshold; if the tries run out, the closest hand seen
        // is dealt.
        while (m_tries < kCloseTries) {
            ++m_tries;
            const strategy::Cards5 cards = DealCards();
            const double gap =
                CloseGapPercent(engine->RawValues(cards), engine->CommonDenominator(), m_stake);
            if (gap < closest) {
                closest = gap;
                deal.cards = cards;
            }
            if (gap < 100 * kCloseShare)
                break;
        }
        deal.stake = m_stake;
    } else {
        deal.cards = DealCards();
        deal.stake = m_stake;
    }
    m_deal = deal;
    return m_deal;
}

// Repeated calls for one deal return the first verdict, even for another hold, so a hand enters
// the score only once.
Check Drill::Judge(strategy::HoldMask held) {
    if (m_judged)
        return *m_judged;
    Check check;
    check.held = held;
    check.stake = m_deal.stake;
    // Uses the deal's own stake, since a past hand may have been played at a different one from
    // m_stake.
    check.ranked = Engine(m_deal.stake)->RankedHolds(m_deal.cards);
    const strategy::HoldValue& best = check.ranked.front();
    const auto mine = std::find_if(check.ranked.begin(), check.ranked.end(),
                                   [held](const strategy::HoldValue& v) { return v.held == held; });
    check.best = best.held;
    check.bestValue = best.amount;
    check.heldValue = mine->amount;
    check.amongBest = mine->amount == best.amount;
    // Exact fractions; the best is never below the one held.
    check.cost =
        strategy::Fraction::Make(best.amount.num * mine->amount.den - mine->amount.num * best.amount.den,
                                 best.amount.den * mine->amount.den);
    check.costPercent = 100.0 * check.cost.Value() / double(check.stake);
    m_score.Add(check);
    m_judged = check;
    return check;
}

} // namespace practice

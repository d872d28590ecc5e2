// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The strategy advisor without its window: it listens to the table's hands and keeps,
// for the hand in play at the stake taken, the 32 holds ranked by their exact value,
// which of them are best, the player's holds as they stand and, after the draw, what
// the hold chosen cost against the best. The window only shows this state.
#include "rules/tableevents.h"
#include "strategy/analyzercache.h"
#include "strategy/chart.h"
#include "strategy/strategy.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Advisor : public TableListener {
  public:
    struct Row {
        strategy::HoldMask held = 0;
        std::string cards;        // the held cards, "—" for none
        std::string kind;         // the hold in words ("4 to a royal")
        strategy::Fraction value; // expected payout in dollars at the stake
        bool best = false;        // as good as the best hold (ties are all best)
        bool chosen = false;      // the player's holds as they stand
    };
    // The holds as they stand (or as drawn) against the best.
    struct Verdict {
        std::int64_t stake = 0;
        Row chosen;
        Row best;                // the first of the best holds
        strategy::Fraction cost; // best value - chosen value, in dollars; 0 when a best hold was kept
    };

    // When the holds and the verdict are shown: from the deal on; once the player has
    // drawn or asked to see them; or only after a draw whose hold cost more than the
    // threshold.
    enum class Shows { AtDeal, AfterHold, Mistakes };
    // The threshold of Mistakes: dollars, or percent of the hand's stake.
    struct Threshold {
        double amount = 1;
        bool percentOfStake = true;
        bool operator==(const Threshold&) const = default;
    };

    // The analyzers come from the process's cache, which must outlive the advisor.
    explicit Advisor(strategy::AnalyzerCache& analyzers) : m_analyzers(analyzers) {}

    // Called after every change the window shows (a deal, a hold, a draw).
    std::function<void()> changed;

    void SetShows(Shows shows, Threshold threshold);
    Shows WhenShown() const { return m_shows; }
    Threshold MistakeThreshold() const { return m_threshold; }
    // Shows the holds of the open hand now, whatever the choice (the reveal key).
    void Reveal();
    // Whether the holds and the verdict of the last hand are to be shown now.
    bool Shown();

    // True between the deal and the draw.
    bool Holding() const { return m_holding; }
    // True once a hand was dealt in this run.
    bool HasHand() const { return m_stake > 0; }
    // The cards of the last hand dealt, in table order.
    const strategy::Cards5& Dealt() const { return m_dealt; }
    std::int64_t Stake() const { return m_stake; }

    // The 32 holds of the last hand dealt, best first, with their marks; empty before
    // the first deal. The values are worked out when first asked for after a deal.
    std::vector<Row> Rows();
    // The first best hold of the last hand dealt; 0 before the first deal.
    strategy::HoldMask BestHold();
    // The holds as they stand while holding, or as drawn between hands; nullopt before
    // the first deal.
    std::optional<Verdict> Judge();
    // The verdict of the last hand drawn, kept until the next deal; nullopt while holding.
    std::optional<Verdict> LastVerdict();

    // The exact engine for the game's pay table and draw at a stake (> 0), from the cache.
    std::shared_ptr<const strategy::Analyzer> AnalyzerFor(std::int64_t stake);

    void HandDealt(const HandCards& cards, std::int32_t stake) override;
    void HoldChanged(const HandHolds& held) override;
    void HandDrawn(const HandCards& finalCards, const HandHolds& held, HandCategory category,
                   std::int32_t win) override;

  private:
    void Analyse();
    strategy::HoldMask HeldMask() const;
    Row RowOf(strategy::HoldMask held);
    void Changed();

    strategy::Cards5 m_dealt{};
    std::int64_t m_stake = 0;
    HandHolds m_held{};
    bool m_holding = false;
    // The analysis of m_dealt at m_stake; empty until asked for.
    std::vector<strategy::HoldValue> m_ranked;
    Shows m_shows = Shows::AtDeal;
    Threshold m_threshold;
    bool m_revealed = false;
    strategy::AnalyzerCache& m_analyzers;
};

// The rows of a deal's holds in the order given (best first, as RankedHolds gives them):
// the best ones and the player's hold `chosen` marked.
std::vector<Advisor::Row> HoldRows(const strategy::Cards5& dealt,
                                   const std::vector<strategy::HoldValue>& ranked, strategy::HoldMask chosen);

// Dollars to the cent, thousands apart as the pay table writes them: "26 052.08 $".
std::string DollarText(const strategy::Fraction& amount);
// What the verdict says, e.g. "Your hold: 4 to a flush, 301.05 $. Best: 4 to a royal,
// 350.00 $. The difference costs 48.95 $." while holding (drawn false), and after the
// draw "You held 4 to a flush, worth 301.05 $ against 350.00 $ for the best, 4 to a
// royal: it cost 48.95 $." or "You kept the best hold: high pair, worth 375.00 $."
std::string VerdictText(const Advisor::Verdict& verdict, bool drawn);
// The question before a costly draw: names the best hold and both values.
std::string WarningText(const Advisor::Verdict& verdict);
// The strategy chart on a deal at the chart's stake: the line the chart plays, "Chart:
// line 7: 2 to a royal.", and where the exact best hold is worth more than the chart's
// pick, what it is: "... An exception: the chart says Q♥ J♥, the exact best is K♥ Q♥ J♦,
// 0.84 $ more."
std::string ChartAdviceText(const strategy::Chart& chart, const strategy::Cards5& dealt);

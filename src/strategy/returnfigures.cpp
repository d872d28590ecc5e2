// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "strategy/returnfigures.h"

#include <cmath>
#include <cstdio>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// Hands as "4,000,000".
std::string Grouped(std::int64_t n) {
    std::string digits = std::to_string(n);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

// The simulation gives way to everything else on the machine: the calling thread only
// (on Linux a thread has a niceness of its own). A failure leaves it as it was.
void LowerThisThreadsPriority() {
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
}

} // namespace

ReturnEstimate EstimateOf(const strategy::SimulatedFigure& figure) {
    return {figure.hands, figure.meanReturn, figure.standardError};
}

ReturnEstimate Combine(const ReturnEstimate& a, const ReturnEstimate& b) {
    const std::int64_t hands = a.hands + b.hands;
    if (hands == 0)
        return {};
    const double na = static_cast<double>(a.hands);
    const double nb = static_cast<double>(b.hands);
    const double n = static_cast<double>(hands);
    return {
        hands, (na * a.mean + nb * b.mean) / n,
        std::sqrt(na * na * a.standardError * a.standardError + nb * nb * b.standardError * b.standardError) /
            n};
}

std::string ReturnText(std::int64_t stake, const ReturnEstimate& estimate) {
    // Two standard errors, rounded up to a tenth of a percent, so the margin never
    // looks tighter than it is.
    const double margin = std::max(0.1, std::ceil(2 * estimate.standardError * 1000 - 1e-9) / 10);
    char text[96];
    std::snprintf(text, sizeof text, "At %lld $ a hand, perfect play returns %.1f %% \u00b1 %.1f",
                  static_cast<long long>(stake), estimate.mean * 100, margin);
    return text;
}

ReturnRun::~ReturnRun() {
    Cancel();
}

void ReturnRun::Start(const strategy::Analyzer& analyzer, std::int64_t hands, std::uint64_t seed) {
    Cancel();
    m_cancel = false;
    m_finished = false;
    m_done = 0;
    m_stake = analyzer.Stake();
    m_thread = std::thread([this, analyzer, hands, seed] {
        LowerThisThreadsPriority();
        const strategy::Progress progress{[this](double done) { m_done = done; }, &m_cancel};
        // One thread: the figure is a background nicety on a machine the game shares.
        m_figure = strategy::SimulateReturn(analyzer, hands, seed, strategy::Dealing::Game, progress, 1);
        m_done = 1.0;
        m_finished = true;
    });
}

std::optional<strategy::SimulatedFigure> ReturnRun::Take() {
    if (!m_thread.joinable() || !m_finished)
        return std::nullopt;
    m_thread.join();
    m_stake = 0;
    return m_figure;
}

std::optional<strategy::SimulatedFigure> ReturnRun::Cancel() {
    if (!m_thread.joinable())
        return std::nullopt;
    m_cancel = true;
    m_thread.join();
    m_stake = 0;
    return m_figure;
}

void ReturnFigures::Work(const strategy::Analyzer& analyzer) {
    const std::int64_t stake = analyzer.Stake();
    if (m_run.Started() && m_run.Stake() != stake)
        m_run.Cancel();
    if (m_run.Started()) {
        const std::int64_t ranStake = m_run.Stake();
        if (const auto figure = m_run.Take(); figure && !figure->cancelled) {
            const auto found = m_figures.find(ranStake);
            m_figures[ranStake] =
                found == m_figures.end() ? EstimateOf(*figure) : Combine(found->second, EstimateOf(*figure));
            ++m_roundsDone[ranStake];
        }
    }
    if (m_run.Started() || Settled(stake))
        return;
    const int round = m_roundsDone[stake];
    // A seed of its own for every stake and round, so the rounds are independent and a
    // run of the game repeats its figures.
    const std::uint64_t seed = (static_cast<std::uint64_t>(stake) << 20) + static_cast<std::uint64_t>(round);
    m_run.Start(analyzer, round == 0 ? m_rounds.first : m_rounds.next, seed);
}

void ReturnFigures::Stop() {
    m_run.Cancel();
}

std::optional<ReturnEstimate> ReturnFigures::For(std::int64_t stake) const {
    const auto found = m_figures.find(stake);
    if (found == m_figures.end())
        return std::nullopt;
    return found->second;
}

bool ReturnFigures::Settled(std::int64_t stake) const {
    const auto figure = For(stake);
    return figure && (figure->hands >= m_rounds.most ||
                      (figure->hands > 0 && 2 * figure->standardError <= m_rounds.margin));
}

std::string PrecisionText(const ReturnRounds& rounds, std::int64_t hands, bool settled) {
    if (settled)
        return "Simulated over " + Grouped(hands) + " hands: final.";
    char margin[16];
    std::snprintf(margin, sizeof margin, "%.1f", rounds.margin * 100);
    return "Simulated until \u00b1 " + std::string(margin) + " or " + Grouped(rounds.most) + " hands.";
}

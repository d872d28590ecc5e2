// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The return of perfect play at a bet, as the game really deals, simulated in the
// background in rounds and refined round after round; the figures are kept per bet
// for the run. Plain C++: one worker thread, polled from the UI thread.
#include "strategy/strategy.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <thread>

// A simulated return: the mean payout per dollar bet and its standard error.
struct ReturnEstimate {
    std::int64_t hands = 0;
    double mean = 0;
    double standardError = 0;
};
ReturnEstimate EstimateOf(const strategy::SimulatedFigure& figure);
// Two independent runs as one: means weighted by hands, errors added in quadrature.
ReturnEstimate Combine(const ReturnEstimate& a, const ReturnEstimate& b);
// "At 250 $ a hand, perfect play returns 99.9 % ± 0.1": the mean as a percentage to a
// tenth, and two standard errors (rounded up to a tenth, at least 0.1).
std::string ReturnText(std::int64_t stake, const ReturnEstimate& estimate);

// One simulation on a worker thread. The destructor cancels and waits for it.
class ReturnRun {
  public:
    ReturnRun() = default;
    ReturnRun(const ReturnRun&) = delete;
    ReturnRun& operator=(const ReturnRun&) = delete;
    ~ReturnRun();

    // Starts SimulateReturn(analyzer, hands, seed, Dealing::Game) on one thread at the
    // lowest priority (play comes first); a run still going is cancelled first.
    void Start(const strategy::Analyzer& analyzer, std::int64_t hands, std::uint64_t seed);
    bool Started() const { return m_thread.joinable(); }
    bool Finished() const { return m_finished.load(); }
    // The fraction done, 0..1.
    double Done() const { return m_done.load(); }
    std::int64_t Stake() const { return m_stake; }
    // Once Finished: the figure, and the run is over.
    std::optional<strategy::SimulatedFigure> Take();
    // Stops the run and waits for its thread; the figure it got to (cancelled), if any.
    std::optional<strategy::SimulatedFigure> Cancel();

  private:
    std::thread m_thread;
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_finished{false};
    std::atomic<double> m_done{0};
    std::int64_t m_stake = 0;
    strategy::SimulatedFigure m_figure; // written by the worker before m_finished
};

// The figures of the run, per stake, and the rounds that refine them: a quick first
// round, then further ones until two standard errors are within the margin or the
// hands reach the ceiling, whichever comes first. A hand takes about a microsecond on
// one core, so the defaults end after a few seconds of one core's time. Rounds are
// short because a round cut short (another bet, the window hidden, the game minimised)
// is not counted.
struct ReturnRounds {
    std::int64_t first = 250'000;  // hands of the first, quick round
    std::int64_t next = 750'000;   // hands of each further round
    std::int64_t most = 4'000'000; // no further round from this many hands on
    double margin = 0.005;         // two standard errors, as a fraction of the stake
};
// "Simulated over 4,000,000 hands: final." once settled, or the rule the simulation
// stops by while it runs.
std::string PrecisionText(const ReturnRounds& rounds, std::int64_t hands, bool settled);
class ReturnFigures {
  public:
    ReturnFigures() = default;
    explicit ReturnFigures(ReturnRounds rounds) : m_rounds(rounds) {}

    // Called on the UI thread, about ten times a second, while the figure for the
    // analyzer's stake is wanted: collects a finished round, cancels a run for another
    // stake, starts the next round while the figure is not settled.
    void Work(const strategy::Analyzer& analyzer);
    // Stops the running round (its hands are not counted).
    void Stop();

    const ReturnRounds& Rounds() const { return m_rounds; }
    std::optional<ReturnEstimate> For(std::int64_t stake) const;
    bool Settled(std::int64_t stake) const;
    // True while a round runs; its stake and fraction done.
    bool Running() const { return m_run.Started(); }
    std::int64_t RunningStake() const { return m_run.Stake(); }
    double RunningDone() const { return m_run.Done(); }

  private:
    ReturnRounds m_rounds;
    std::map<std::int64_t, ReturnEstimate> m_figures;
    std::map<std::int64_t, int> m_roundsDone;
    ReturnRun m_run;
};

// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Strategy charts for the game's own table and draw, worked out one stake at a time on
// a worker thread and kept for the run. Plain C++: polled from the UI thread, which
// never waits for a chart.
#include "strategy/chart.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <thread>

class ChartWork {
  public:
    ChartWork() = default;
    ChartWork(const ChartWork&) = delete;
    ChartWork& operator=(const ChartWork&) = delete;
    // Cancels a run still going and waits for its thread.
    ~ChartWork();

    // The charts at a stake (1..1000), once worked out; nullptr before.
    std::shared_ptr<const strategy::ChartSet> For(std::int64_t stake) const;
    // Asks for the stake's charts: a run starts at once when none is going, else the
    // stake waits its turn (the last asked for; a run is never stopped half-way).
    void Want(std::int64_t stake);
    // On the UI thread: takes a finished run's charts in and starts the next stake
    // waiting. True when new charts came in.
    bool Poll();

    bool Running() const { return m_thread.joinable(); }
    std::int64_t RunningStake() const { return m_stake; }
    double Done() const { return m_done.load(); } // of the run going, 0..1

  private:
    void Start(std::int64_t stake);

    std::thread m_thread;
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_finished{false};
    std::atomic<double> m_done{0};
    std::int64_t m_stake = 0;
    std::int64_t m_next = 0;
    strategy::ChartSet m_result; // written by the worker before m_finished
    std::map<std::int64_t, std::shared_ptr<const strategy::ChartSet>> m_charts;
};

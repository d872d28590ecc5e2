// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Strategy charts, worked out one table and stake at a time on a worker thread and kept
// for the run: the game's own table and draw, and the casino tables that practice plays
// (each under its table's default draw). Plain C++: polled from the UI thread, which
// never waits for a chart.
#include "strategy/chart.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>

class ChartWork {
  public:
    ChartWork() = default;
    ChartWork(const ChartWork&) = delete;
    ChartWork& operator=(const ChartWork&) = delete;
    // Cancels a run still going and waits for its thread.
    ~ChartWork();

    // The game's table, as PayTableNamed names it.
    static constexpr const char* kGameTable = "quintrel";

    // The charts of a table (by name) at a stake (1..1000), once worked out; nullptr
    // before.
    std::shared_ptr<const strategy::ChartSet> For(std::int64_t stake,
                                                  const std::string& table = kGameTable) const;
    // Asks for the charts of a table at a stake: a run starts at once when none is going,
    // else they wait their turn (the last asked for; a run is never stopped half-way).
    void Want(std::int64_t stake, const std::string& table = kGameTable);
    // On the UI thread: takes a finished run's charts in and starts the next stake
    // waiting. True when new charts came in.
    bool Poll();

    bool Running() const { return m_thread.joinable(); }
    std::int64_t RunningStake() const { return m_running.second; }
    double Done() const { return m_done.load(); } // of the run going, 0..1

  private:
    using Key = std::pair<std::string, std::int64_t>; // table, stake
    void Start(const Key& key);

    std::thread m_thread;
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_finished{false};
    std::atomic<double> m_done{0};
    Key m_running{kGameTable, 0};
    Key m_next{kGameTable, 0};   // stake 0: none waits
    strategy::ChartSet m_result; // written by the worker before m_finished
    std::map<Key, std::shared_ptr<const strategy::ChartSet>> m_charts;
};

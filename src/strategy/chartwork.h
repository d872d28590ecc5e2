// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Strategy charts, worked out one table and stake at a time on a worker thread and kept
// for the run, the last few asked for: the game's own table and draw, and the casino
// tables that practice plays (each under its table's default draw). Plain C++: polled
// from the UI thread, which never waits for a chart.
#include "strategy/chart.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class ChartWork {
  public:
    // How a run works the charts out for one analyzer: DeriveCharts on one core unless
    // told otherwise. Called on the worker thread; a run cancelled part-way returns
    // charts marked cancelled, which are never kept.
    using Derive = std::function<strategy::ChartSet(const strategy::Analyzer&, const strategy::Progress&)>;

    // The charts of a table at a stake hold about 1.4 MB with their analyzer. Six cover
    // what a run shows at once: the bet shown and the hand's stake, the other bet of the
    // comparison, 9/6 beside it, and a practice drill's table at its bet.
    static constexpr std::size_t kDefaultCapacity = 6;
    // The stakes the table takes; nothing outside is worked out.
    static constexpr std::int64_t kMinStake = 1;
    static constexpr std::int64_t kMaxStake = 1000;

    // capacity >= 1.
    explicit ChartWork(Derive derive = {}, std::size_t capacity = kDefaultCapacity);
    ChartWork(const ChartWork&) = delete;
    ChartWork& operator=(const ChartWork&) = delete;
    // Cancels a run still going and waits for its thread.
    ~ChartWork();

    // The game's table, as PayTableNamed names it.
    static constexpr const char* kGameTable = "quintrel";

    // The charts of a table (by name) at a stake (1..1000), once worked out and while
    // kept; nullptr before. Counts as a use: the least recently used are let go first.
    std::shared_ptr<const strategy::ChartSet> For(std::int64_t stake, const std::string& table = kGameTable);
    // Asks for the charts of a table at a stake: a run starts at once when none is going,
    // else they wait their turn (the last asked for; a run is never stopped half-way).
    // A stake outside 1..1000 or a table not known is not worked out.
    void Want(std::int64_t stake, const std::string& table = kGameTable);
    // On the UI thread: takes a finished run's charts in and starts the next stake
    // waiting. True when new charts came in.
    bool Poll();

    bool Running() const { return m_thread.joinable(); }
    std::int64_t RunningStake() const { return m_running.second; }
    double Done() const { return m_done.load(); } // of the run going, 0..1

    using Key = std::pair<std::string, std::int64_t>; // table, stake
    // What is kept, the least recently used first.
    std::vector<Key> KeptNow() const;
    std::size_t Capacity() const { return m_capacity; }

    // Whether a run's charts are whole and are those of the key: both sizes derived to
    // the end, for that table and stake, with returns that can be read. Anything else
    // is dropped rather than kept under the key.
    static bool Fits(const strategy::ChartSet& set, const Key& key);

  private:
    // By value: the key may be m_next, which Start resets.
    void Start(Key key);

    const Derive m_derive;
    const std::size_t m_capacity;
    std::thread m_thread;
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_finished{false};
    std::atomic<double> m_done{0};
    Key m_running{kGameTable, 0};
    Key m_next{kGameTable, 0};   // stake 0: none waits
    strategy::ChartSet m_result; // written by the worker before m_finished
    // Least recently used first.
    std::list<std::pair<Key, std::shared_ptr<const strategy::ChartSet>>> m_charts;
};

// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The analyzers of the process, made once and shared by everyone who judges holds: the
// advisor, the statistics' judge and the practice drills. Plain C++, no Qt.
#include "strategy/strategy.h"

#include <cstddef>
#include <cstdint>
#include <future>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace strategy {

// Keeps the analyzers of the last Capacity() pay tables, stakes and draw rules asked for,
// the least recently used let go first. An analyzer let go lives on while anyone still
// holds it; asked for again, it is made again (a few milliseconds once the engine's shared
// tables exist). Safe to use from several threads at once: an analyzer is made once even
// when several ask for it together.
class AnalyzerCache {
  public:
    // Each analyzer holds about 1.3 MB of its own (2.4 MB where its pay totals overflow 32
    // bits) beside the engine's shared tables. Eight cover what a run uses at once: the
    // game's stake and the last few played (the statistics' judge kept three), the bet
    // shown before the next deal (the advisor's return figure), and a practice drill's
    // table at its bet. About 10 MB at most, where keeping every stake of a run (as
    // each user once did) grew without end.
    static constexpr std::size_t kDefaultCapacity = 8;

    // capacity >= 1.
    explicit AnalyzerCache(std::size_t capacity = kDefaultCapacity);
    // Waits for analyzers still being made.
    ~AnalyzerCache();
    AnalyzerCache(const AnalyzerCache&) = delete;
    AnalyzerCache& operator=(const AnalyzerCache&) = delete;

    std::size_t Capacity() const { return m_capacity; }

    // The analyzer of a pay table, stake (> 0) and rule: the one kept, waiting for it if it
    // is being made, else made now on the calling thread.
    std::shared_ptr<const Analyzer> Get(const PayTable& table, std::int64_t stake, DrawRule rule);
    // Starts making the analyzer on a thread of its own unless it is kept, and returns at
    // once; it counts as used now.
    void Prepare(const PayTable& table, std::int64_t stake, DrawRule rule);
    // The analyzer when it is made; else none, and it is being made as by Prepare.
    std::shared_ptr<const Analyzer> IfReady(const PayTable& table, std::int64_t stake, DrawRule rule);

    struct Kept {
        std::string table; // the pay table's name
        std::int64_t stake = 0;
        DrawRule rule = DrawRule::Game;
        bool operator==(const Kept&) const = default;
    };
    // What is kept or being made, the least recently used first.
    std::vector<Kept> KeptNow() const;

  private:
    struct Entry {
        PayTable table;
        std::int64_t stake;
        DrawRule rule;
        std::shared_future<std::shared_ptr<const Analyzer>> analyzer;
    };
    using Made = std::shared_future<std::shared_ptr<const Analyzer>>;
    Made Use(const PayTable& table, std::int64_t stake, DrawRule rule, std::launch launch);

    const std::size_t m_capacity;
    mutable std::mutex m_mutex;
    std::list<Entry> m_entries; // least recently used first
};

} // namespace strategy

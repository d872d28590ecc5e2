// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include "stats/statsrecorder.h"
#include "strategy/analyzercache.h"
#include "strategy/strategy.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// The advisor's judgement of a hold, in dollars at the stake, under the game's own draw.
// Judging one deal takes about a microsecond once the stake's analyzer is made (a few
// milliseconds, about 1.3 MB). Listening to the table, it starts making the analyzer of a
// new stake at the deal, on a thread of its own while the cards turn, so the table's
// thread neither makes it nor, by the draw, waits for it. The analyzers are those of the
// process's cache, which keeps the last ones used.
class HoldJudge : public TableListener {
  public:
    // The cache must outlive the judge.
    explicit HoldJudge(strategy::AnalyzerCache& analyzers);
    HoldJudge(const HoldJudge&) = delete;
    HoldJudge& operator=(const HoldJudge&) = delete;

    std::optional<HoldAdvice> operator()(const HandCards& dealt, const HandHolds& held, std::int32_t stake);
    void HandDealt(const HandCards&, std::int32_t stake) override;
    // The stake's analyzer once made; none while it is being made on a thread of its own
    // (which this starts when the cache has none).
    std::shared_ptr<const strategy::Analyzer> Ready(std::int32_t stake);
    // The stakes of the game's pay table and draw whose analyzers the cache keeps or is
    // making, the most recently used last.
    std::vector<std::int32_t> StakesKept() const;

  private:
    strategy::AnalyzerCache& m_analyzers;
    const strategy::PayTable m_table = strategy::QuintrelPayTable();
};

// The final categories' shares under perfect play at each stake, worked out on a thread of
// its own (about a second of CPU a stake) and kept for the run: one figure of ten shares
// for each stake the table takes (1 to 1000 $), no more. Asking for a stake not known yet
// starts its work and answers nothing until it is done; the game never waits for it.
// Listening to the table, it starts on every stake as it is dealt; the stakes of a
// player's past are worked out only when the statistics window asks for them.
class PerfectPlayWorker : public TableListener {
  public:
    // When the thread starts: at once, or at Start(), so that a program starting up can
    // keep its processors for its first window. The thread begins by building the
    // engine's shared tables (a few tenths of a second on every core).
    enum class Starting { AtOnce, WhenAsked };
    explicit PerfectPlayWorker(Starting starting = Starting::AtOnce);
    ~PerfectPlayWorker() override;
    PerfectPlayWorker(const PerfectPlayWorker&) = delete;
    PerfectPlayWorker& operator=(const PerfectPlayWorker&) = delete;

    // The shares at the stake once worked out; else queues the stake.
    std::optional<CategoryShares> Shares(std::int32_t stake);
    // Starts the thread of a worker made to wait; does nothing once it runs. Stakes
    // queued before wait for it.
    void Start();
    // Queues the stake unless it is known or queued.
    void Request(std::int32_t stake);
    void HandDealt(const HandCards&, std::int32_t stake) override { Request(stake); }
    // Whether stakes are still queued or being worked on.
    bool Busy() const;
    // Waits until nothing is queued (for tests and the benchmark, never for the game); the
    // thread must have been started.
    void WaitIdle();

  private:
    void Run();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::map<std::int32_t, CategoryShares> m_known;
    std::deque<std::int32_t> m_queue;
    bool m_working = false;
    bool m_stop = false;
    std::atomic<bool> m_cancel{false};
    std::thread m_thread;
};

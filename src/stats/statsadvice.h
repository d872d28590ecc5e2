#pragma once
#include "stats/statsrecorder.h"
#include "strategy/strategy.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

// The advisor's judgement of a hold, in dollars at the stake, under the game's own draw.
// One analyzer is kept for each stake played; judging one deal takes about a microsecond.
// Listening to the table, it makes the analyzer of a new stake (a few milliseconds) at the
// deal, while the cards turn, rather than after the hand.
class HoldJudge : public TableListener {
  public:
    std::optional<HoldAdvice> operator()(const HandCards& dealt, const HandHolds& held, std::int32_t stake);
    void HandDealt(const HandCards&, std::int32_t stake) override {
        if (stake > 0)
            AnalyzerFor(stake);
    }

  private:
    const strategy::Analyzer& AnalyzerFor(std::int32_t stake);
    std::map<std::int32_t, strategy::Analyzer> m_analyzers;
};

// The final categories' shares under perfect play at each stake, worked out on a thread of
// its own (about a second of CPU a stake). Asking for a stake not known yet starts its
// work and answers nothing until it is done; the game never waits for it. Listening to
// the table, it starts on every stake as it is dealt.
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

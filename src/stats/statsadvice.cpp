// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stats/statsadvice.h"

#include <algorithm>
#include <chrono>

// Judges the holds a player made and works out what perfect play would give at a stake. HoldJudge
// has the shared cache prepare an analyzer at the deal and uses it to compare the hold played with
// the best one. PerfectPlayWorker runs one thread over a queue of stakes: Request adds a stake,
// Run computes its shares and stores them, and Shares returns them from then on. The queue, the
// results and the working and stop flags are shared under m_mutex.
HoldJudge::HoldJudge(strategy::AnalyzerCache& analyzers) : m_analyzers(analyzers) {}

void HoldJudge::HandDealt(const HandCards&, std::int32_t stake) {
    if (stake > 0)
        m_analyzers.Prepare(m_table, stake, strategy::DrawRule::Game);
}

std::shared_ptr<const strategy::Analyzer> HoldJudge::Ready(std::int32_t stake) {
    if (stake <= 0)
        return nullptr;
    return m_analyzers.IfReady(m_table, stake, strategy::DrawRule::Game);
}

std::vector<std::int32_t> HoldJudge::StakesKept() const {
    std::vector<std::int32_t> stakes;
    // The cache may hold analyzers for other tables and draw rules, so both are compared.
    for (const strategy::AnalyzerCache::Kept& kept : m_analyzers.KeptNow())
        if (kept.table == m_table.name && kept.rule == strategy::DrawRule::Game)
            stakes.push_back(static_cast<std::int32_t>(kept.stake));
    return stakes;
}

std::optional<HoldAdvice> HoldJudge::operator()(const HandCards& dealt, const HandHolds& held,
                                                std::int32_t stake) {
    if (stake <= 0)
        return std::nullopt;
    const std::shared_ptr<const strategy::Analyzer> analyzer =
        m_analyzers.Get(m_table, stake, strategy::DrawRule::Game);
    const strategy::HoldMask mask = strategy::MaskOfHolds(held);
    // The values are whole numbers over one common denominator, indexed by hold mask. Comparing
    // them before the division keeps ties exact, so a hold that equals the best counts as best.
    const auto values = analyzer->RawValues(dealt);
    const std::int64_t best = *std::max_element(values.begin(), values.end());
    const double den = static_cast<double>(analyzer->CommonDenominator());
    return HoldAdvice{static_cast<double>(best) / den, static_cast<double>(values[mask]) / den,
                      values[mask] == best};
}

PerfectPlayWorker::PerfectPlayWorker(Starting starting) {
    if (starting == Starting::AtOnce)
        Start();
}

void PerfectPlayWorker::Start() {
    // Assigning to a std::thread that is still joinable would end the program, so a second call
    // must do nothing.
    if (!m_thread.joinable())
        m_thread = std::thread([this] { Run(); });
}

PerfectPlayWorker::~PerfectPlayWorker() {
    {
        // Set under the lock so that the thread cannot miss it between testing its condition and
        // going to sleep. The cancel flag is atomic because the calculation reads it without the
        // lock.
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_cancel = true;
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

std::optional<CategoryShares> PerfectPlayWorker::Shares(std::int32_t stake) {
    {
        // The lock ends with this block, since Request takes the same mutex, which cannot be
        // locked twice by one thread.
        const std::lock_guard lock(m_mutex);
        if (const auto found = m_known.find(stake); found != m_known.end())
            return found->second;
    }
    Request(stake);
    return std::nullopt;
}

void PerfectPlayWorker::Request(std::int32_t stake) {
    // Only the stakes the table takes, so that the figures kept stay bounded.
    if (stake < kLowestStake || stake > kHighestStake)
        return;
    {
        const std::lock_guard lock(m_mutex);
        // The stake being worked on is still at the front of the queue, so it is found here and
        // not queued again.
        if (m_known.count(stake) || std::find(m_queue.begin(), m_queue.end(), stake) != m_queue.end())
            return;
        m_queue.push_back(stake);
    }
    m_wake.notify_all();
}

bool PerfectPlayWorker::Busy() const {
    const std::lock_guard lock(m_mutex);
    return m_working || !m_queue.empty();
}

void PerfectPlayWorker::WaitIdle() {
    std::unique_lock lock(m_mutex);
    // Stopping also ends the wait, as stakes may then remain queued.
    m_idle.wait(lock, [this] { return m_stop || (!m_working && m_queue.empty()); });
}

void PerfectPlayWorker::Run() {
    // The engine's shared tables take a few tenths of a second to build: they are built
    // here at once, so that the first hand judged on the game's thread finds them ready.
    { const strategy::Analyzer warm(strategy::QuintrelPayTable(), 1, strategy::DrawRule::Game); }
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
        if (m_stop)
            break;
        // Copied but left in the queue until its result is in.
        const std::int32_t stake = m_queue.front();
        m_working = true;
        // Released during the calculation, so that Shares and Request do not have to wait for it.
        lock.unlock();
        // One thread: the work waits its turn beside the game rather than taking every core.
        const strategy::Analyzer analyzer(strategy::QuintrelPayTable(), stake, strategy::DrawRule::Game);
        strategy::Progress progress;
        progress.cancel = &m_cancel;
        const strategy::ExactFigure figure = strategy::ExactReturn(analyzer, progress, 1);
        lock.lock();
        // Still the same stake, as Request only adds at the back. Removing it and storing its
        // shares under one lock leaves no moment when a finished stake is neither queued nor
        // known.
        m_queue.pop_front();
        m_working = false;
        // A cancelled figure is incomplete and is dropped.
        if (!figure.cancelled) {
            CategoryShares shares{};
            for (std::size_t c = 0; c < shares.size(); ++c)
                shares[c] = figure.categories[c].Value();
            m_known[stake] = shares;
        }
        if (m_queue.empty())
            m_idle.notify_all();
    }
    m_idle.notify_all();
}

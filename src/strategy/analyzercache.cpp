// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "strategy/analyzercache.h"

#include <algorithm>
#include <chrono>

namespace strategy {

namespace {

bool SameTable(const PayTable& a, const PayTable& b) {
    return a.name == b.name && a.classify == b.classify && a.perStake == b.perStake && a.flat == b.flat;
}

} // namespace

AnalyzerCache::AnalyzerCache(std::size_t capacity) : m_capacity(std::max<std::size_t>(1, capacity)) {}

AnalyzerCache::~AnalyzerCache() {
    // An analyzer still being made on a thread of its own is waited for: it uses the
    // engine's shared tables. One left to be made when asked for is never made.
    for (const Entry& entry : m_entries)
        if (entry.analyzer.wait_for(std::chrono::seconds(0)) != std::future_status::deferred)
            entry.analyzer.wait();
}

AnalyzerCache::Made AnalyzerCache::Use(const PayTable& table, std::int64_t stake, DrawRule rule,
                                       std::launch launch) {
    // Let go after the lock is released: the last hold on an analyzer still being made
    // waits for it.
    std::list<Entry> dropped;
    const std::lock_guard lock(m_mutex);
    auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) {
        return e.stake == stake && e.rule == rule && SameTable(e.table, table);
    });
    if (found != m_entries.end()) {
        m_entries.splice(m_entries.end(), m_entries, found);
        return m_entries.back().analyzer;
    }
    Made made = std::async(launch, [table, stake, rule] {
                    return std::make_shared<const Analyzer>(table, stake, rule);
                }).share();
    m_entries.push_back({table, stake, rule, made});
    while (m_entries.size() > m_capacity)
        dropped.splice(dropped.end(), m_entries, m_entries.begin());
    return made;
}

std::shared_ptr<const Analyzer> AnalyzerCache::Get(const PayTable& table, std::int64_t stake, DrawRule rule) {
    // Deferred: made by the first thread that waits for it, this one.
    return Use(table, stake, rule, std::launch::deferred).get();
}

void AnalyzerCache::Prepare(const PayTable& table, std::int64_t stake, DrawRule rule) {
    // On a thread of its own where one can be started, else when first asked for.
    Use(table, stake, rule, std::launch::async | std::launch::deferred);
}

std::shared_ptr<const Analyzer> AnalyzerCache::IfReady(const PayTable& table, std::int64_t stake,
                                                       DrawRule rule) {
    const Made made = Use(table, stake, rule, std::launch::async | std::launch::deferred);
    // A deferred one (no thread could be started) is made here, when first asked for.
    if (made.wait_for(std::chrono::seconds(0)) == std::future_status::timeout)
        return nullptr;
    return made.get();
}

std::vector<AnalyzerCache::Kept> AnalyzerCache::KeptNow() const {
    const std::lock_guard lock(m_mutex);
    std::vector<Kept> kept;
    for (const Entry& entry : m_entries)
        kept.push_back({entry.table.name, entry.stake, entry.rule});
    return kept;
}

} // namespace strategy

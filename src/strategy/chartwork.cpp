// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "strategy/chartwork.h"

ChartWork::~ChartWork() {
    m_cancel = true;
    if (m_thread.joinable())
        m_thread.join();
}

std::shared_ptr<const strategy::ChartSet> ChartWork::For(std::int64_t stake, const std::string& table) const {
    const auto found = m_charts.find({table, stake});
    return found == m_charts.end() ? nullptr : found->second;
}

void ChartWork::Want(std::int64_t stake, const std::string& table) {
    const Key key{table, stake};
    if (stake <= 0 || !strategy::PayTableNamed(table) || m_charts.count(key) ||
        (Running() && m_running == key))
        return;
    if (Running())
        m_next = key;
    else
        Start(key);
}

void ChartWork::Start(const Key& key) {
    m_running = key;
    m_next = {kGameTable, 0};
    m_done = 0;
    m_finished = false;
    const strategy::PayTable table = *strategy::PayTableNamed(key.first);
    m_thread = std::thread([this, table, stake = key.second] {
        const strategy::Analyzer analyzer(table, stake, table.defaultRule);
        // One core: the other stays with the table and the player.
        m_result = strategy::DeriveCharts(analyzer, {[this](double done) { m_done = done; }, &m_cancel}, 1);
        m_finished = true;
    });
}

bool ChartWork::Poll() {
    if (!Running() || !m_finished.load())
        return false;
    m_thread.join();
    const bool complete = !m_result.full.cancelled;
    if (complete)
        m_charts[m_running] = std::make_shared<const strategy::ChartSet>(std::move(m_result));
    m_result = {};
    if (m_next.second > 0 && !m_charts.count(m_next))
        Start(m_next);
    return complete;
}

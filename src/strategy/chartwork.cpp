// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "strategy/chartwork.h"

ChartWork::~ChartWork() {
    m_cancel = true;
    if (m_thread.joinable())
        m_thread.join();
}

std::shared_ptr<const strategy::ChartSet> ChartWork::For(std::int64_t stake) const {
    const auto found = m_charts.find(stake);
    return found == m_charts.end() ? nullptr : found->second;
}

void ChartWork::Want(std::int64_t stake) {
    if (stake <= 0 || m_charts.count(stake) || (Running() && m_stake == stake))
        return;
    if (Running())
        m_next = stake;
    else
        Start(stake);
}

void ChartWork::Start(std::int64_t stake) {
    m_stake = stake;
    m_next = 0;
    m_done = 0;
    m_finished = false;
    m_thread = std::thread([this, stake] {
        const strategy::Analyzer analyzer(strategy::QuintrelPayTable(), stake, strategy::DrawRule::Game);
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
        m_charts[m_stake] = std::make_shared<const strategy::ChartSet>(std::move(m_result));
    m_result = {};
    if (m_next > 0 && !m_charts.count(m_next))
        Start(m_next);
    return complete;
}

// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "strategy/chartwork.h"

#include <algorithm>

namespace {

// A zero or negative denominator marks a return that can't be read, so one such fraction is enough
// to reject the chart.
bool Readable(const strategy::Fraction& f) {
    return f.den > 0;
}

// The key is checked against the chart's own analyzer, so a result for another table or stake
// fails. The null test has to come before the calls through the pointer.
bool WholeChart(const strategy::Chart& chart, const ChartWork::Key& key) {
    return !chart.cancelled && chart.analyzer && chart.analyzer->Stake() == key.second &&
           chart.analyzer->Table().name == key.first && !chart.lines.empty() && Readable(chart.chartReturn) &&
           Readable(chart.perfectReturn) && Readable(chart.cardsOnlyReturn) && Readable(chart.rulesReturn);
}

} // namespace

// An empty derive falls back to DeriveCharts. A capacity of 0 becomes 1, because otherwise the
// trimming in Poll would drop the charts it had just added.
ChartWork::ChartWork(Derive derive, std::size_t capacity)
    : m_derive(derive ? std::move(derive)
                      : Derive([](const strategy::Analyzer& analyzer, const strategy::Progress& progress) {
                            // One core: the other stays with the table and the player.
                            return strategy::DeriveCharts(analyzer, progress, 1);
                        })),
      m_capacity(std::max<std::size_t>(capacity, 1)) {}

ChartWork::~ChartWork() {
    // Set before the join, so that a derivation watching the flag can stop early. Destroying a
    // thread that is still joinable would end the program.
    m_cancel = true;
    if (m_thread.joinable())
        m_thread.join();
}

bool ChartWork::Fits(const strategy::ChartSet& set, const Key& key) {
    return WholeChart(set.full, key) && WholeChart(set.brief, key);
}

std::shared_ptr<const strategy::ChartSet> ChartWork::For(std::int64_t stake, const std::string& table) {
    const Key key{table, stake};
    const auto found =
        std::find_if(m_charts.begin(), m_charts.end(), [&](const auto& kept) { return kept.first == key; });
    if (found == m_charts.end())
        return nullptr;
    // Moves the entry to the recently used end without copying it. The iterator stays valid, so it
    // can still be read below.
    m_charts.splice(m_charts.end(), m_charts, found);
    return found->second;
}

std::vector<ChartWork::Key> ChartWork::KeptNow() const {
    std::vector<Key> keys;
    for (const auto& kept : m_charts)
        keys.push_back(kept.first);
    return keys;
}

void ChartWork::Want(std::int64_t stake, const std::string& table) {
    const Key key{table, stake};
    if (stake < kMinStake || stake > kMaxStake || !strategy::PayTableNamed(table) ||
        (Running() && m_running == key))
        return;
    if (std::any_of(m_charts.begin(), m_charts.end(), [&](const auto& kept) { return kept.first == key; }))
        return;
    // A run counts as going until Poll joins it, even once the worker is done. A later request
    // overwrites the one waiting.
    if (Running())
        m_next = key;
    else
        Start(key);
}

// Needs the previous thread joined first: assigning to a joinable std::thread ends the program.
void ChartWork::Start(Key key) {
    const auto table = strategy::PayTableNamed(key.first);
    if (key.second < kMinStake || key.second > kMaxStake || !table)
        return;
    m_running = key;
    m_next = {kGameTable, 0};
    // Both are reset before the thread exists. A finished flag left from the last run would make
    // Poll join at once and block its caller.
    m_done = 0;
    m_finished = false;
    m_thread = std::thread([this, table = *table, stake = key.second] {
        const strategy::Analyzer analyzer(table, stake, table.defaultRule);
        m_result = m_derive(analyzer, {[this](double done) { m_done = done; }, &m_cancel});
        // Stored last, since Poll reads m_result only after seeing this flag.
        m_finished = true;
    });
}

bool ChartWork::Poll() {
    if (!Running() || !m_finished.load())
        return false;
    m_thread.join();
    const bool complete = Fits(m_result, m_running);
    if (complete) {
        m_charts.remove_if([&](const auto& kept) { return kept.first == m_running; });
        m_charts.emplace_back(m_running, std::make_shared<const strategy::ChartSet>(std::move(m_result)));
        // The oldest sit at the front: with a capacity of 6, a seventh entry pushes out the first.
        while (m_charts.size() > m_capacity)
            m_charts.pop_front();
    }
    m_result = {};
    // Copied before the reset, which frees the slot. Start runs only after the join above.
    const Key next = m_next;
    m_next = {kGameTable, 0};
    if (next.second > 0 && next != m_running &&
        std::none_of(m_charts.begin(), m_charts.end(), [&](const auto& kept) { return kept.first == next; }))
        Start(next);
    return complete;
}

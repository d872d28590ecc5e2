// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which strategy chart the game quotes, the full or the short one: one choice for the
// chart window, the advisor and practice, ticked in the chart window and kept in
// "Quintrel.prefs" (chart.short), so that every window reads the same chart.
#include <QString>

namespace strategy {
struct Chart;
struct ChartSet;
} // namespace strategy

// dataDir ends in a separator. An unreadable file reads as the full chart.
bool ShortChartChosen(const QString& dataDir);
// False when the choice could not be written (it then holds for this run only).
bool ChooseShortChart(const QString& dataDir, bool shortChart);
// The chart of the set that the choice names.
const strategy::Chart& ChosenChart(const strategy::ChartSet& set, bool shortChart);

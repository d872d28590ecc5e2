// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/chart/chartchoice.h"

#include "store/prefs.h"
#include "store/textfile.h"
#include "strategy/chart.h"

namespace {

// Stores which of two charts is in use as one flag in the preferences. A choice that cannot be
// written stays in g_unsaved, where ShortChartChosen looks before it reads the file.
const QString kKey = QStringLiteral("chart.short");
// The choice of this run, where the file cannot keep it.
int g_unsaved = -1;

} // namespace

bool ShortChartChosen(const QString& dataDir) {
    if (g_unsaved >= 0)
        return g_unsaved == 1;
    try {
        return Prefs::Load(dataDir).boolValue(kKey, false);
    } catch (const IoError&) {
        return false;
    }
}

bool ChooseShortChart(const QString& dataDir, bool shortChart) {
    try {
        Prefs prefs = Prefs::Load(dataDir);
        prefs.setValue(kKey, shortChart);
        prefs.Save();
        // The file holds the newest choice again, so an override from an earlier failed write must
        // not hide it.
        g_unsaved = -1;
        return true;
    } catch (const IoError&) {
        g_unsaved = shortChart ? 1 : 0;
        return false;
    }
}

const strategy::Chart& ChosenChart(const strategy::ChartSet& set, bool shortChart) {
    return shortChart ? set.brief : set.full;
}

// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/zoomstart.h"

#include "store/prefs.h"
#include "store/textfile.h"
#include "store/viewprefs.h"
#include "ui/sessionbus.h"

#include <QGuiApplication>
#include <QScreen>

#include <optional>

#include <unistd.h>

namespace zoomstart {

namespace {

// Set for the new start only; read and removed at once, so nothing the game starts
// inherits it.
constexpr const char* kRestartedAt = "QUINTREL_ZOOM_RESTART";

// QT_SCALE_FACTOR as the environment gave it (a high-density screen's own scale), so
// that a restart applies its zoom on top of that and not on top of this start's.
std::optional<QByteArray> g_environmentFactor;
bool g_restarted = false;

std::optional<Prefs> Load(const QString& dataDir) {
    try {
        return Prefs::Load(dataDir);
    } catch (const IoError&) {
        // An unreadable file leaves the table at its own size.
        return std::nullopt;
    }
}

} // namespace

int Apply(const QString& dataDir) {
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        g_environmentFactor = qgetenv("QT_SCALE_FACTOR");
    int percent = 100;
    bool given = false;
    const int restartedAt = qEnvironmentVariableIntValue(kRestartedAt, &given);
    qunsetenv(kRestartedAt);
    if (given && restartedAt >= 100) {
        g_restarted = true;
        percent = restartedAt;
    } else if (const std::optional<Prefs> prefs = Load(dataDir)) {
        percent = viewprefs::ZoomPercent(*prefs);
    }
    const QByteArray factor = viewprefs::ScaleFactorFor(percent, g_environmentFactor.value_or(QByteArray()));
    if (!factor.isEmpty())
        qputenv("QT_SCALE_FACTOR", factor);
    return percent;
}

void CheckScreen(const QString& dataDir, int applied, char** argv) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    std::optional<Prefs> prefs = Load(dataDir);
    if (!screen || !prefs)
        return;
    const QRect area = screen->availableGeometry();
    // "Fit" leaves room for the advisor beside the felt when it is shown; any other zoom
    // is only kept to the table's own size.
    const bool fit = prefs->value(viewprefs::kZoomKey) == viewprefs::kZoomFit;
    const bool advisor = fit && prefs->boolValue("advisor.shown", false);
    const int fitted =
        viewprefs::FitZoomPercent(area.width(), area.height(), applied,
                                  advisor ? viewprefs::kTableWidthWithAdvisor : viewprefs::kTableWidth);
    const int wanted = viewprefs::ZoomForScreen(*prefs, fitted);
    // The screen's figure is kept for the next start where it matters: with "fit", or
    // with a zoom this screen cannot take.
    const int stored = prefs->intValue(viewprefs::kZoomFitKey, 0);
    if (stored != fitted && (fit || wanted != viewprefs::ZoomForScreen(*prefs, 1000) || stored != 0)) {
        prefs->setValue(viewprefs::kZoomFitKey, fitted);
        try {
            prefs->Save();
        } catch (const IoError&) {
            // Then the next start measures again.
        }
    }
    if (wanted == applied || g_restarted)
        return;
    // The new start gets the environment as this one found it.
    sessionbus::RestoreEnvironment();
    if (g_environmentFactor)
        qputenv("QT_SCALE_FACTOR", *g_environmentFactor);
    else
        qunsetenv("QT_SCALE_FACTOR");
    qputenv(kRestartedAt, QByteArray::number(wanted));
    ::execv("/proc/self/exe", argv);
    // Where that fails, the game goes on at the zoom it has.
    qunsetenv(kRestartedAt);
}

} // namespace zoomstart

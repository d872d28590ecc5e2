// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "store/viewprefs.h"

#include <algorithm>

namespace viewprefs {

namespace {
constexpr int kMaxPercent = 1000;
}

int FitZoomPercent(int width, int height, int currentPercent, int tableWidth) {
    // The area at 100 % is width x currentPercent / 100; the fit is that over 640 (or
    // 480), in percent: width x currentPercent / 640.
    const qint64 byWidth = qint64{width} * currentPercent / std::max(1, tableWidth);
    const qint64 byHeight = qint64{height} * currentPercent / kTableHeight;
    return static_cast<int>(std::clamp<qint64>(std::min(byWidth, byHeight), 100, kMaxPercent));
}

namespace {

// The percentage asked for, within 100 .. 1000; "fit" asks for the most.
int WantedPercent(const Prefs& prefs) {
    if (prefs.value(kZoomKey) == kZoomFit)
        return kMaxPercent;
    return std::clamp(prefs.intValue(kZoomKey, 100), 100, kMaxPercent);
}

} // namespace

int ZoomPercent(const Prefs& prefs) {
    const int fitted = std::clamp(prefs.intValue(kZoomFitKey, 0), 0, kMaxPercent);
    if (prefs.value(kZoomKey) == kZoomFit)
        return std::max(100, fitted);
    return fitted >= 100 ? std::min(WantedPercent(prefs), fitted) : WantedPercent(prefs);
}

int ZoomForScreen(const Prefs& prefs, int fitted) {
    return std::clamp(std::min(WantedPercent(prefs), fitted), 100, kMaxPercent);
}

QByteArray ScaleFactorFor(int percent, const QByteArray& environmentFactor) {
    if (percent == 100)
        return {};
    bool ok = false;
    double base = environmentFactor.toDouble(&ok);
    if (!ok || base <= 0)
        base = 1;
    return QByteArray::number(base * percent / 100.0, 'g', 6);
}

} // namespace viewprefs

#include "store/viewprefs.h"

#include <algorithm>

namespace viewprefs {

namespace {
constexpr int kMaxPercent = 1000;
}

int FitZoomPercent(int width, int height, int currentPercent) {
    // The area at 100 % is width x currentPercent / 100; the fit is that over 640 (or
    // 480), in percent: width x currentPercent / 640.
    const qint64 byWidth = qint64{width} * currentPercent / kTableWidth;
    const qint64 byHeight = qint64{height} * currentPercent / kTableHeight;
    return static_cast<int>(std::clamp<qint64>(std::min(byWidth, byHeight), 100, kMaxPercent));
}

int ZoomPercent(const Prefs& prefs) {
    const QString zoom = prefs.value(kZoomKey);
    if (zoom == kZoomFit)
        return std::clamp(prefs.intValue(kZoomFitKey, 100), 100, kMaxPercent);
    const int percent = prefs.intValue(kZoomKey, 100);
    return percent == 150 || percent == 200 ? percent : 100;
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

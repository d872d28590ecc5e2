#pragma once
#include "store/prefs.h"

#include <QByteArray>
#include <QString>

// How the table is shown, kept in "Quintrel.prefs": the four-colour deck and the zoom.
// The table's layout stays in its own 640 x 480 units; the zoom scales the whole
// program, which Qt can only do as it starts.
namespace viewprefs {

inline const QString kFourColourKey = QStringLiteral("deck.fourcolour");
// "100", "150", "200" or "fit".
inline const QString kZoomKey = QStringLiteral("zoom");
// With "fit": the percentage that fitted the screen when it was chosen.
inline const QString kZoomFitKey = QStringLiteral("zoom.fit");
inline const QString kZoomFit = QStringLiteral("fit");

constexpr int kTableWidth = 640;
constexpr int kTableHeight = 480;

// The largest zoom, in whole percent, at which the 640 x 480 table fits a screen whose
// available area measures width x height while the program runs at currentPercent
// (that area grows by the same factor when the zoom is taken off). Never below 100.
int FitZoomPercent(int width, int height, int currentPercent);

// The zoom the prefs ask for, in percent: 100 when unset or unreadable; "fit" gives
// the stored fitting percentage, kept within 100 .. 1000.
int ZoomPercent(const Prefs& prefs);

// The value for QT_SCALE_FACTOR that applies percent on top of a factor the
// environment already sets (a high-density screen's own scale), or nothing to set
// (an empty array) at 100 %.
QByteArray ScaleFactorFor(int percent, const QByteArray& environmentFactor);

} // namespace viewprefs

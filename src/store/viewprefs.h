// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include "store/prefs.h"

#include <QByteArray>
#include <QString>

// How the table is shown, kept in "Quintrel.prefs": the four-colour deck and the zoom.
// The table's layout stays in its own 640 x 480 units; the zoom scales the whole
// program, which Qt can only do as it starts.
namespace viewprefs {

inline const QString kFourColourKey = QStringLiteral("deck.fourcolour");
// "100", "150", "200" or "fit" (an older game also wrote other percentages).
inline const QString kZoomKey = QStringLiteral("zoom");
// The largest percentage that fitted the screen at the last start (or when "fit" was
// chosen): what "fit" starts at, and the most any zoom starts at.
inline const QString kZoomFitKey = QStringLiteral("zoom.fit");
inline const QString kZoomFit = QStringLiteral("fit");

constexpr int kTableWidth = 640;
constexpr int kTableHeight = 480;
// The table's width with room on both sides for the advisor's window beside its felt
// (the felt is centred on the screen): 184 units wide, 4 from the felt.
constexpr int kTableWidthWithAdvisor = kTableWidth + 2 * (184 + 4);

// The largest zoom, in whole percent, at which a table tableWidth x 480 wide fits a
// screen whose available area measures width x height while the program runs at
// currentPercent (that area grows by the same factor when the zoom is taken off).
// Never below 100.
int FitZoomPercent(int width, int height, int currentPercent, int tableWidth = kTableWidth);

// The zoom the prefs ask for, in percent, within 100 .. 1000: 100 when unset or
// unreadable; "fit" gives the stored fitting percentage; any other percentage (an
// older game wrote them) is read as it stands. No zoom starts above the stored fitting
// percentage when there is one.
int ZoomPercent(const Prefs& prefs);
// The zoom to run at on a screen where fitted is the largest that fits: fitted for
// "fit", otherwise the wanted percentage, but never more than fits.
int ZoomForScreen(const Prefs& prefs, int fitted);

// The value for QT_SCALE_FACTOR that applies percent on top of a factor the
// environment already sets (a high-density screen's own scale), or nothing to set
// (an empty array) at 100 %.
QByteArray ScaleFactorFor(int percent, const QByteArray& environmentFactor);

} // namespace viewprefs

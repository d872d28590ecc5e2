// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QRect>
#include <QSize>

// Where a window of the game's goes beside the table, all in screen pixels: just right
// of the felt, else just left of it, else over the felt where it covers none of
// keepClear (the cards, the buttons, the player box; the pay table may be covered),
// shortened to the room found there but to no less than minHeight, preferring the
// tallest such place and, among equals, the screen's right edge, then its left edge.
// Where there is no such room, at the screen's right edge. The result always lies within screen, and is never
// larger than wanted.
QRect PlaceBesideTable(const QRect& screen, const QRect& felt, const QList<QRect>& keepClear, QSize wanted,
                       int minHeight, int gap);

// True when rect lies within screen and covers none of keepClear.
bool CoversNothing(const QRect& screen, const QList<QRect>& keepClear, const QRect& rect);

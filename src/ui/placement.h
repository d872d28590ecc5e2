// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QRect>
#include <QSize>

class QWidget;

// Where the game's windows go beside the table. The rules work in screen pixels on
// plain rectangles, so that a table of cases checks them; the helpers below read those
// rectangles off the real widgets and move a window to the place found.

// A small window that should stay by the felt (the advisor): just right of the felt,
// else just left of it, else over the felt where it covers none of keepClear (the cards,
// the buttons, the player box; the pay table may be covered), shortened to the room
// found there but to no less than minHeight, preferring the tallest such place and,
// among equals, the screen's right edge, then its left edge. Where there is no such
// room, at the screen's right edge. The result always lies within screen, and is never
// larger than wanted.
QRect PlaceBesideTable(const QRect& screen, const QRect& felt, const QList<QRect>& keepClear, QSize wanted,
                       int minHeight, int gap);

// A large window that must cover neither the felt nor the windows already beside it
// (taken): in the largest band of the screen left free around them (left, right, above
// or below), against their side of the band and centred along it, at its wanted size
// where the band has room, shrunk to the band where it has not. With nothing taken on
// the screen, or no band left, it gets the wanted size (within the screen) in the
// screen's top left corner.
QRect PlaceInFreeBand(QSize wanted, const QRect& screen, const QList<QRect>& taken);

// True when rect lies within screen and covers none of keepClear.
bool CoversNothing(const QRect& screen, const QList<QRect>& keepClear, const QRect& rect);

// A widget's rectangle in screen coordinates.
QRect ScreenRect(const QWidget* widget);
// The free area (without panels and docks) of the screen the table shows on.
QRect TableScreenArea(const QWidget* table);
// The table's felt, in screen coordinates (the whole table where it has none).
QRect TableFelt(const QWidget* table);
// The table's felt and every other window of the game shown beside it, in screen
// coordinates; `except` (the window to be placed) is left out.
QList<QRect> TakenBesideTable(const QWidget* table, const QWidget* except);
// Moves and sizes a large window of the game's into the free band beside the table
// (PlaceInFreeBand), its frame included once it is known (after the window was first
// shown: call again then).
void MoveIntoFreeBand(QWidget* window, const QWidget* table);

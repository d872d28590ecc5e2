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

// Any other window of the game (the statistics, the review, practice): in the free band
// beside the table (PlaceInFreeBand over the felt and the others) where the band shows
// at least `minimum` of it. Where the screen has no such room, over the felt, clear of
// keepClear (the cards, the buttons, the player box) and of the others, in the place
// that shows the most of the window, against that place's top left corner; the others
// are given up only where that leaves no place of `minimum`. Never larger than wanted,
// always within screen.
QRect PlaceOffTheTable(QSize wanted, QSize minimum, const QRect& screen, const QRect& felt,
                       const QList<QRect>& others, const QList<QRect>& keepClear);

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
// The table's parts no window of the game may cover, in screen coordinates: the player
// box, the bet, the cards and the buttons.
QList<QRect> TableKeepClear(const QWidget* table);
// The game's table window, if it is open.
QWidget* GameTable();
// Moves and sizes a window of the game's beside the table (PlaceOffTheTable, showing at
// least kLeastRoom of it, or the window's minimum size where that is larger), its frame included once it is
// known (after the window was first shown: call again then). The window is never made smaller than its own
// minimum size.
void MoveIntoFreeBand(QWidget* window, const QWidget* table);
// The least of a window that the band beside the table must show for the window to go
// there rather than over the table.
inline constexpr QSize kLeastRoom{320, 120};

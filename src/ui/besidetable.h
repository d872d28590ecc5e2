// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QRect>
#include <QSize>
#include <QVector>

class QWidget;

// Where a window of the game goes beside the table so that it covers neither the
// table's felt nor the windows already beside it: in the largest band of the screen
// left free around them (left, right, above or below), at its wanted size where the
// band has room, shrunk to the band where it has not. With no band left it gets the
// wanted size in the screen's top left corner.
QRect BesideTable(QSize wanted, const QRect& screen, const QVector<QRect>& taken);

// The table's felt and every other window of the game shown beside it, in screen
// coordinates; `except` (the window to be placed) is left out.
QVector<QRect> TakenBesideTable(const QWidget* table, const QWidget* except);
// Moves and sizes `window` beside the table on the table's screen, its frame included
// once it is known (after the window was first shown).
void PlaceBesideTable(QWidget* window, const QWidget* table);

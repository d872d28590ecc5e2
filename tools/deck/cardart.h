// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include "rules/cards.h"

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QString>

class QPainter;

// Our own deck, drawn with QPainter. Shared by the deck generator and the art
// generator (the About picture shows a fan of these cards).
namespace cardart {

constexpr int kCardWidth = 71;
constexpr int kCardHeight = 96;

// Which suit each run of 13 codes (CardSuit 0..3 of the rules) is: spades, hearts,
// diamonds, clubs.
enum class Suit { Spades, Hearts, Diamonds, Clubs };
inline Suit SuitOfCode(int code) { // code 1..52
    return static_cast<Suit>(CardSuit(code));
}

// The two sets of faces: the standard one prints hearts and diamonds red and spades
// and clubs black; the four-colour one prints diamonds blue and clubs green.
enum class Inks { Standard, FourColour };
QColor InkOf(Suit suit, Inks inks = Inks::Standard);

// The suit symbol as a vector outline, centred on the origin, one unit tall.
QPainterPath SuitPath(Suit suit);

// Registers the Liberation fonts from their files, so that the pictures come out the
// same on every machine that has fonts-liberation. False (with a message on stderr)
// when a font cannot be found.
bool LoadFonts();

// Paints card code 1..54 into the 71 x 96 box at the painter's origin; the caller's
// transform may scale or turn it. Antialiasing is switched on for the duration.
void PaintCard(QPainter& painter, int code, Inks inks = Inks::Standard);

// The card as a picture with transparent corners, drawn at `ratio` times the
// resolution of the 71 x 96 card (ratio 1 or 2).
QImage RenderCard(int code, int ratio = 1, Inks inks = Inks::Standard);

// All 54 cards of a set on a green table, 9 across and 6 down, each as RenderCard
// draws it at `ratio`.
QImage RenderSheet(int ratio, Inks inks);

} // namespace cardart

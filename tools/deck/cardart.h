#pragma once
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
constexpr int kFaceCount = 52;
constexpr int kBack = 53;
constexpr int kAltBack = 54;

// Which suit each run of 13 codes is: spades, hearts, diamonds, clubs.
enum class Suit { Spades, Hearts, Diamonds, Clubs };
Suit SuitOfCode(int code); // code 1..52
int ValueOfCode(int code); // 1 = ace .. 13 = king
bool IsRed(Suit suit);
QColor InkOf(Suit suit);

// The suit symbol as a vector outline, centred on the origin, one unit tall.
QPainterPath SuitPath(Suit suit);

// Registers the Liberation fonts from their files, so that the pictures come out the
// same on every machine that has fonts-liberation. False (with a message on stderr)
// when a font cannot be found.
bool LoadFonts();

// Paints card code 1..54 into the 71 x 96 box at the painter's origin; the caller's
// transform may scale or turn it. Antialiasing is switched on for the duration.
void PaintCard(QPainter& painter, int code);

// The card as a 71 x 96 picture with transparent corners.
QImage RenderCard(int code);

// All 54 cards on a green table, 9 across and 6 down, each enlarged `zoom` times
// without smoothing so that every pixel of the real pictures can be inspected.
QImage RenderSheet(int zoom);

} // namespace cardart

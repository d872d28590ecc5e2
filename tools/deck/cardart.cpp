// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cardart.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>

#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace cardart {

namespace {

// Paints playing cards as vector art in a 71 x 96 box and renders them to images, one at a time or
// as a sheet. RenderSheet calls RenderCard for each code, which scales a painter and calls
// PaintCard; that draws the white card, then a back or a face with its corner indices. Suit
// colours travel through the file-level g_inks, which PaintCard must set before a helper calls
// Ink. The helpers save and restore the painter around their changes, so their order decides only
// what covers what. LoadFonts has to succeed first, or the letters come out in a substitute font
// with other metrics.
const QColor kRedInk(200, 20, 36);
const QColor kBlackInk(22, 22, 28);
const QColor kBlueInk(24, 70, 190);
const QColor kGreenInk(16, 128, 48);
const QColor kBorder(48, 48, 56);
const QColor kGold(214, 168, 46);
const QColor kGoldDark(150, 108, 20);
const QColor kTable(12, 110, 52);

// These names must match the families in the files LoadFonts registers. Only the bold faces are
// loaded there, so a font built from these names needs setBold(true).
const char* const kSansFamily = "Liberation Sans";
const char* const kSerifFamily = "Liberation Serif";

// Dividing by 2.0 rather than 2 keeps the half unit: 71 / 2.0 is 35.5, where integer division
// would give 35 and shift centred art to the left.
constexpr double kCentreX = kCardWidth / 2.0;
constexpr double kCentreY = kCardHeight / 2.0;

QPainterPath CardOutline() {
    QPainterPath path;
    // The half-unit inset centres a pen of width 1 on the middle of the outermost pixels. At ratio
    // 1 the left edge at x = 0.5 covers 0 to 1 exactly, so the border is neither blurred nor cut
    // off by the image edge.
    path.addRoundedRect(QRectF(0.5, 0.5, kCardWidth - 1, kCardHeight - 1), 4.5, 4.5);
    return path;
}

// The ink of the card being painted; PaintCard sets it for the duration.
Inks g_inks = Inks::Standard;

QColor Ink(Suit suit) {
    return InkOf(suit, g_inks);
}

// Relies on SuitPath being centred on the origin and one unit tall, so scaling by `height` gives
// the size directly. The translation comes first, which makes the half turn and the scaling act
// about `centre` instead of the card's corner.
void FillSuit(QPainter& p, Suit suit, QPointF centre, double height, bool upsideDown = false) {
    p.save();
    p.translate(centre);
    if (upsideDown)
        p.rotate(180);
    p.scale(height, height);
    p.fillPath(SuitPath(suit), Ink(suit));
    p.restore();
}

// `value` must be 1 to 13; the table is indexed with value - 1 and there is no range check.
QString RankText(int value) {
    static const std::array<const char*, 13> kTexts = {"A", "2", "3",  "4", "5", "6", "7",
                                                       "8", "9", "10", "J", "Q", "K"};
    return QString::fromLatin1(kTexts[value - 1]);
}

// The rank and a small suit under it, in the top-left corner; the caller turns the
// painter round for the bottom-right copy.
void PaintIndex(QPainter& p, int value, Suit suit) {
    constexpr double kColumnX = 8.5; // middle of the index column
    constexpr double kColumnWidth = 13.0;
    QFont font(kSansFamily);
    font.setBold(true);
    font.setPixelSize(17);
    font.setHintingPreference(QFont::PreferFullHinting);
    const QFontMetricsF metrics(font);
    const QString text = RankText(value);
    const double width = metrics.horizontalAdvance(text);
    p.save();
    p.setFont(font);
    p.setPen(Ink(suit));
    // Cap height is measured up from the baseline, so this puts the top of the text about 3 units
    // below the card's edge. Rounding keeps the baseline on a whole unit, which suits the hinted
    // glyphs at ratio 1.
    const double baseline = 3.0 + std::round(metrics.capHeight());
    if (width > kColumnWidth) {
        // "10" is squeezed sideways to keep the column narrow.
        const double squeeze = kColumnWidth / width;
        // Move to the column's left edge, 8.5 - 6.5 = 2, before scaling; otherwise the squeeze
        // would shift the text as well as narrow it. The text then spans x = 2 to 15.
        p.translate(kColumnX - kColumnWidth / 2, baseline);
        p.scale(squeeze, 1.0);
        p.drawText(QPointF(0, 0), text);
    } else {
        p.drawText(QPointF(std::round(kColumnX - width / 2), baseline), text);
    }
    p.restore();
    // Centred 7.5 below the baseline and 10 tall, the suit starts 2.5 units under the rank,
    // whatever the cap height is.
    FillSuit(p, suit, QPointF(kColumnX, baseline + 7.5), 10.0);
}

void PaintIndices(QPainter& p, int value, Suit suit) {
    PaintIndex(p, value, suit);
    p.save();
    // Moving to the far corner and then turning by 180 degrees maps (x, y) to (71 - x, 96 - y), so
    // the index column centred on x = 8.5 reappears at x = 62.5, upside down.
    p.translate(kCardWidth, kCardHeight);
    p.rotate(180);
    PaintIndex(p, value, suit);
    p.restore();
}

// Pip positions of the classic layouts: column -1, 0, 1 and a fraction of the way
// from the top row to the bottom row. Pips below the middle are drawn upside down.
struct Pip {
    int column;
    double row;
};

// The row fractions are symmetric about 0.5 except for 7, whose extra pip stands only in the upper
// half. Values outside 2 to 10 give an empty list, so PaintPips would draw nothing for them.
std::vector<Pip> PipLayout(int value) {
    const double third = 1.0 / 3.0;
    switch (value) {
    case 2:
        return {{0, 0}, {0, 1}};
    case 3:
        return {{0, 0}, {0, 0.5}, {0, 1}};
    case 4:
        return {{-1, 0}, {1, 0}, {-1, 1}, {1, 1}};
    case 5:
        return {{-1, 0}, {1, 0}, {0, 0.5}, {-1, 1}, {1, 1}};
    case 6:
        return {{-1, 0}, {1, 0}, {-1, 0.5}, {1, 0.5}, {-1, 1}, {1, 1}};
    case 7:
        return {{-1, 0}, {1, 0}, {0, 0.25}, {-1, 0.5}, {1, 0.5}, {-1, 1}, {1, 1}};
    case 8:
        return {{-1, 0}, {1, 0}, {0, 0.25}, {-1, 0.5}, {1, 0.5}, {0, 0.75}, {-1, 1}, {1, 1}};
    case 9:
        return {{-1, 0},         {1, 0},         {-1, third}, {1, third}, {0, 0.5},
                {-1, 2 * third}, {1, 2 * third}, {-1, 1},     {1, 1}};
    case 10:
        // The two centre pips lie midway between the outer pair of side rows: 0 and 1/3 give 1/6,
        // and its mirror image is 5/6.
        return {{-1, 0},         {1, 0},         {0, third / 2},     {-1, third}, {1, third},
                {-1, 2 * third}, {1, 2 * third}, {0, 1 - third / 2}, {-1, 1},     {1, 1}};
    default:
        return {};
    }
}

void PaintPips(QPainter& p, int value, Suit suit) {
    constexpr double kTop = 18.0;
    constexpr double kBottom = kCardHeight - kTop;
    constexpr double kColumnStep = 12.5;
    // Nines and tens have four side rows, only 20 units apart (y = 18, 38, 58, 78), so their pips
    // are a little smaller.
    const double pipHeight = value >= 9 ? 12.0 : 13.0;
    for (const Pip& pip : PipLayout(value)) {
        // Columns fall at x = 23, 35.5 and 48. Because kBottom mirrors kTop, row 0.5 lands on the
        // card's centre: 18 + 0.5 * 60 = 48.
        const QPointF centre(kCentreX + pip.column * kColumnStep, kTop + pip.row * (kBottom - kTop));
        // The comparison is strict so that pips exactly on the middle row stay upright.
        FillSuit(p, suit, centre, pipHeight, pip.row > 0.5);
    }
}

void PaintAce(QPainter& p, Suit suit) {
    if (suit == Suit::Spades) {
        // The ace of spades carries a ring of ornament round its pip.
        p.save();
        p.setPen(QPen(kGoldDark, 1.0));
        p.setBrush(QColor(250, 236, 190));
        p.drawEllipse(QPointF(kCentreX, kCentreY), 21.0, 25.0);
        p.setPen(QPen(kGoldDark, 0.8, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(kCentreX, kCentreY), 18.0, 22.0);
        p.restore();
        // Drawn after the ellipses so that it lies on top. At 30 units tall it fits inside the
        // dotted ring, which is 44 high; the plain aces have no ring and use 34.
        FillSuit(p, suit, QPointF(kCentreX, kCentreY), 30.0);
        return;
    }
    FillSuit(p, suit, QPointF(kCentreX, kCentreY), 34.0);
}

// Headgear of the court cards, drawn centred on x = 0 with its base at y = 0.
void PaintHeadgear(QPainter& p, int value, Suit suit) {
    p.save();
    p.setPen(QPen(kGoldDark, 0.8));
    p.setBrush(kGold);
    QPainterPath shape;
    if (value == 13) {
        // King: a crown of three points topped with balls.
        shape.moveTo(-8, 0);
        shape.lineTo(-9, -7);
        shape.lineTo(-4.5, -3.5);
        shape.lineTo(0, -8.5);
        shape.lineTo(4.5, -3.5);
        shape.lineTo(9, -7);
        shape.lineTo(8, 0);
        shape.closeSubpath();
        p.drawPath(shape);
        // The dark outline is switched off here because it would swamp details only one or two
        // units across.
        p.setPen(Qt::NoPen);
        p.setBrush(Ink(suit));
        p.drawEllipse(QPointF(-9, -7.5), 1.3, 1.3);
        p.drawEllipse(QPointF(0, -9), 1.3, 1.3);
        p.drawEllipse(QPointF(9, -7.5), 1.3, 1.3);
        p.drawRect(QRectF(-8, -2, 16, 1.2));
    } else if (value == 12) {
        // Queen: a rounded tiara with a jewel.
        shape.moveTo(-8, 0);
        shape.cubicTo(-9, -4, -7, -6.5, -4, -4.5);
        shape.cubicTo(-3, -8.5, 3, -8.5, 4, -4.5);
        shape.cubicTo(7, -6.5, 9, -4, 8, 0);
        shape.closeSubpath();
        p.drawPath(shape);
        p.setPen(Qt::NoPen);
        p.setBrush(Ink(suit));
        p.drawEllipse(QPointF(0, -3.5), 1.6, 1.6);
        p.drawEllipse(QPointF(-5, -1.8), 0.9, 0.9);
        p.drawEllipse(QPointF(5, -1.8), 0.9, 0.9);
    } else {
        // Jack: a soft cap with a feather.
        QPainterPath feather;
        feather.moveTo(2, -5);
        feather.cubicTo(5, -9, 9, -10, 11, -9);
        feather.cubicTo(8, -7.5, 6, -5.5, 4, -3.5);
        feather.closeSubpath();
        // The feather goes first so that the cap, painted over it, hides its root.
        p.drawPath(feather);
        p.setBrush(Ink(suit));
        shape.moveTo(-8, 0);
        shape.cubicTo(-8, -5, -4, -6.5, 0, -6.5);
        shape.cubicTo(4, -6.5, 8, -5, 8, 0);
        shape.closeSubpath();
        p.drawPath(shape);
        p.setPen(Qt::NoPen);
        p.setBrush(kGold);
        p.drawRect(QRectF(-8, -1.6, 16, 1.6));
    }
    p.restore();
}

// Each suit's courts wear their own colour, so that the pictures of same-coloured
// suits differ at a glance as well as by their indices.
QColor RobeOf(Suit suit) {
    switch (suit) {
    case Suit::Spades:
        return QColor(46, 66, 130);
    case Suit::Hearts:
        return QColor(214, 64, 64);
    case Suit::Diamonds:
        return QColor(226, 128, 36);
    case Suit::Clubs:
        return QColor(40, 112, 72);
    }
    // Reached only if `suit` holds a number outside the enumeration.
    return Qt::gray;
}

// One half of a court card: a stylised figure whose head is the card's letter,
// crowned and robed, centred on x = 0, from the top of the frame (y = -height) down
// to the middle line (y = 0).
void PaintCourtHalf(QPainter& p, int value, Suit suit, double height) {
    const QColor ink = Ink(suit);
    const double top = -height;

    // The robe: shoulders widening from under the letter down to the middle line.
    QPainterPath robe;
    robe.moveTo(-6, top + 27);
    robe.cubicTo(-12, top + 27, -15, top + 29, -16, top + 33);
    robe.lineTo(-16, 0);
    robe.lineTo(16, 0);
    robe.lineTo(16, top + 33);
    robe.cubicTo(15, top + 29, 12, top + 27, 6, top + 27);
    robe.closeSubpath();
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(RobeOf(suit));
    p.drawPath(robe);
    // A golden collar and a white suit badge on the chest.
    p.setPen(QPen(kGold, 1.6));
    p.setBrush(Qt::NoBrush);
    QPainterPath collar;
    collar.moveTo(-7, top + 27.5);
    collar.quadTo(0, top + 33, 7, top + 27.5);
    p.drawPath(collar);
    p.restore();
    p.save();
    // The badge is centred at -37.5 + 34 = -3.5 and is 5.5 tall, so it ends at -0.75, just short
    // of the middle line where the other half begins.
    p.translate(0, top + 34);
    p.scale(5.5, 5.5);
    p.fillPath(SuitPath(suit), Qt::white);
    p.restore();

    p.save();
    p.translate(0, top + 11);
    PaintHeadgear(p, value, suit);
    p.restore();

    QFont font(kSerifFamily);
    font.setBold(true);
    font.setPixelSize(20);
    const QFontMetricsF metrics(font);
    const QString letter = RankText(value);
    p.save();
    p.setFont(font);
    p.setPen(ink);
    // drawText takes the baseline, so adding the cap height puts the top of the letter at top +
    // 12, one unit below the base of the headgear at top + 11.
    p.drawText(QPointF(-metrics.horizontalAdvance(letter) / 2, top + 12 + metrics.capHeight()), letter);
    p.restore();
    FillSuit(p, suit, QPointF(-12.5, top + 18), 6.0);
    FillSuit(p, suit, QPointF(12.5, top + 18), 6.0);
}

void PaintCourt(QPainter& p, int value, Suit suit) {
    // The frame is 36 x 75 and starts at x = 17.5, clear of the index column that ends at 15. Its
    // centre is (35.5, 48), the card's own, so a half turn about it maps the frame onto itself.
    const QRectF frame(17.5, 10.5, kCardWidth - 35, kCardHeight - 21);
    const QColor ink = Ink(suit);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(252, 246, 226));
    p.drawRect(frame);
    p.setClipRect(frame);
    p.translate(frame.center());
    PaintCourtHalf(p, value, suit, frame.height() / 2);
    // The turn adds to the translation already in place, so the same drawing fills the lower half
    // upside down.
    p.rotate(180);
    PaintCourtHalf(p, value, suit, frame.height() / 2);
    p.restore();

    // The clip ended with the restore above. Under it, the outer half of the frame's pen would be
    // cut away. The gold line comes after both halves and covers the seam between their robes.
    p.save();
    p.setPen(QPen(kGoldDark, 1.0));
    p.drawLine(QPointF(frame.left(), kCentreY), QPointF(frame.right(), kCentreY));
    p.setPen(QPen(ink, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(frame);
    p.restore();
}

// Uses no suit ink, so a back looks the same whichever Inks value is set; the deck generator
// relies on this and writes the backs once.
void PaintBack(QPainter& p, bool alternative) {
    const QRectF inner(4.5, 4.5, kCardWidth - 9, kCardHeight - 9);
    QPainterPath innerPath;
    innerPath.addRoundedRect(inner, 2.5, 2.5);
    p.save();
    // The patterns below deliberately run past the edges and depend on this clip to be trimmed to
    // the rounded panel.
    p.setClipPath(innerPath);
    if (!alternative) {
        // Ordinary back: deep blue with a pale diagonal lattice and a dot in every diamond.
        p.fillRect(inner, QColor(28, 58, 140));
        p.setPen(QPen(QColor(150, 180, 240), 1.0));
        constexpr double kStep = 7.0;
        // Each pass draws two crossing 45-degree lines that move 96 units right over the card's
        // height. Starting at -96 is therefore needed to fill the left side: that first line
        // reaches x = 0 only at the far edge.
        for (double d = -kCardHeight; d < kCardWidth + kCardHeight; d += kStep) {
            p.drawLine(QPointF(d, 0), QPointF(d + kCardHeight, kCardHeight));
            p.drawLine(QPointF(d, kCardHeight), QPointF(d + kCardHeight, 0));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 238, 255));
        // Counting from the card's centre keeps the dots symmetric: one column falls on x = 35.5,
        // and the rows nearest the middle are at y = 44.5 and 51.5.
        for (double y = kCentreY - 7 * kStep; y < kCardHeight; y += kStep)
            for (double x = kCentreX - 7 * kStep; x < kCardWidth; x += kStep)
                p.drawEllipse(QPointF(x, y + kStep / 2), 0.9, 0.9);
    } else {
        // Alternative back: wine red with golden rings and a golden medallion.
        p.fillRect(inner, QColor(140, 22, 40));
        p.setPen(QPen(QColor(226, 150, 90), 0.9));
        p.setBrush(Qt::NoBrush);
        constexpr double kStep = 8.0;
        // Odd rows shift right by half a step: at y = 8 the row number is 1 and the shift is 4.
        // With radius 3.2 and a spacing of 8 the rings do not touch.
        for (double y = 0; y <= kCardHeight + kStep; y += kStep)
            for (double x = 0; x <= kCardWidth + kStep; x += kStep)
                p.drawEllipse(QPointF(x + (static_cast<int>(y / kStep) % 2) * kStep / 2, y), 3.2, 3.2);
        p.setPen(QPen(kGoldDark, 1.0));
        p.setBrush(kGold);
        QPainterPath medallion;
        medallion.moveTo(kCentreX, kCentreY - 20);
        medallion.lineTo(kCentreX + 15, kCentreY);
        medallion.lineTo(kCentreX, kCentreY + 20);
        medallion.lineTo(kCentreX - 15, kCentreY);
        medallion.closeSubpath();
        p.drawPath(medallion);
        QFont font(kSerifFamily);
        font.setBold(true);
        font.setPixelSize(20);
        const QFontMetricsF metrics(font);
        p.setFont(font);
        p.setPen(QColor(140, 22, 40));
        // Half the cap height below the centre is the baseline that centres a capital vertically.
        p.drawText(QPointF(kCentreX - metrics.horizontalAdvance("Q") / 2, kCentreY + metrics.capHeight() / 2),
                   "Q");
    }
    p.restore();
    p.save();
    p.setPen(QPen(Qt::white, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(inner.adjusted(2, 2, -2, -2), 1.5, 1.5);
    p.restore();
}

} // namespace

// Only diamonds and clubs depend on `inks`; spades and hearts keep their colour in both sets.
QColor InkOf(Suit suit, Inks inks) {
    switch (suit) {
    case Suit::Spades:
        return kBlackInk;
    case Suit::Hearts:
        return kRedInk;
    case Suit::Diamonds:
        return inks == Inks::FourColour ? kBlueInk : kRedInk;
    case Suit::Clubs:
        return inks == Inks::FourColour ? kGreenInk : kBlackInk;
    }
    return kBlackInk;
}

// The y axis points down, so -0.5 is the top of the symbol. Keep new outlines within -0.5 to 0.5,
// since callers place and size suits by that box. A value outside the enumeration gives an empty
// path, which paints nothing.
QPainterPath SuitPath(Suit suit) {
    QPainterPath path;
    switch (suit) {
    case Suit::Hearts:
        path.moveTo(0, 0.5);
        path.cubicTo(-0.12, 0.32, -0.5, 0.12, -0.5, -0.18);
        path.cubicTo(-0.5, -0.38, -0.36, -0.5, -0.24, -0.5);
        path.cubicTo(-0.1, -0.5, -0.02, -0.42, 0, -0.3);
        path.cubicTo(0.02, -0.42, 0.1, -0.5, 0.24, -0.5);
        path.cubicTo(0.36, -0.5, 0.5, -0.38, 0.5, -0.18);
        path.cubicTo(0.5, 0.12, 0.12, 0.32, 0, 0.5);
        path.closeSubpath();
        break;
    case Suit::Spades:
        path.moveTo(0, -0.5);
        path.cubicTo(0.12, -0.32, 0.46, -0.14, 0.46, 0.1);
        path.cubicTo(0.46, 0.3, 0.33, 0.38, 0.22, 0.38);
        path.cubicTo(0.12, 0.38, 0.05, 0.33, 0.03, 0.26);
        path.cubicTo(0.05, 0.38, 0.1, 0.46, 0.18, 0.5);
        path.lineTo(-0.18, 0.5);
        path.cubicTo(-0.1, 0.46, -0.05, 0.38, -0.03, 0.26);
        path.cubicTo(-0.05, 0.33, -0.12, 0.38, -0.22, 0.38);
        path.cubicTo(-0.33, 0.38, -0.46, 0.3, -0.46, 0.1);
        path.cubicTo(-0.46, -0.14, -0.12, -0.32, 0, -0.5);
        path.closeSubpath();
        break;
    case Suit::Diamonds:
        path.moveTo(0, -0.5);
        // The control points lie slightly inside the straight edges, which makes the diamond's
        // sides curve inwards.
        path.quadTo(0.2, -0.2, 0.38, 0);
        path.quadTo(0.2, 0.2, 0, 0.5);
        path.quadTo(-0.2, 0.2, -0.38, 0);
        path.quadTo(-0.2, -0.2, 0, -0.5);
        path.closeSubpath();
        break;
    case Suit::Clubs: {
        QPainterPath leaves;
        leaves.addEllipse(QPointF(0, -0.26), 0.23, 0.23);
        leaves.addEllipse(QPointF(-0.25, 0.06), 0.23, 0.23);
        leaves.addEllipse(QPointF(0.25, 0.06), 0.23, 0.23);
        // A small disc that fills the gap where the three leaves meet.
        leaves.addEllipse(QPointF(0, 0.0), 0.12, 0.12);
        // Must be set before the union: under the default odd-even rule, the places where the disc
        // overlaps the leaves would count as holes.
        leaves.setFillRule(Qt::WindingFill);
        QPainterPath stem;
        stem.moveTo(0.04, 0.05);
        stem.cubicTo(0.05, 0.3, 0.1, 0.44, 0.18, 0.5);
        stem.lineTo(-0.18, 0.5);
        stem.cubicTo(-0.1, 0.44, -0.05, 0.3, -0.04, 0.05);
        stem.closeSubpath();
        path = leaves.united(stem);
        break;
    }
    }
    return path;
}

// Needs a QGuiApplication to exist already. Stops at the first file that fails, which
// addApplicationFont reports as a negative id.
bool LoadFonts() {
    const char* const files[] = {"/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
                                 "/usr/share/fonts/truetype/liberation/LiberationSerif-Bold.ttf"};
    for (const char* file : files) {
        if (QFontDatabase::addApplicationFont(QString::fromLatin1(file)) < 0) {
            std::fprintf(stderr, "cannot load the font %s (is fonts-liberation installed?)\n", file);
            return false;
        }
    }
    return true;
}

void PaintCard(QPainter& p, int code, Inks inks) {
    // Set before anything is painted, because Ink reads it. It is not put back afterwards, so the
    // last value stays until the next call.
    g_inks = inks;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setPen(QPen(kBorder, 1.0));
    p.setBrush(Qt::white);
    p.drawPath(CardOutline());
    // Backs are tested first because they have no value or suit; SuitOfCode covers codes 1 to 52
    // only.
    if (code == kBackCard || code == kAltBackCard) {
        PaintBack(p, code == kAltBackCard);
    } else {
        const int value = CardValue(code);
        const Suit suit = SuitOfCode(code);
        if (value == 1)
            PaintAce(p, suit);
        else if (value >= 11)
            PaintCourt(p, value, suit);
        else
            PaintPips(p, value, suit);
        PaintIndices(p, value, suit);
    }
    p.restore();
}

QImage RenderCard(int code, int ratio, Inks inks) {
    QImage image(kCardWidth * ratio, kCardHeight * ratio, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, and the area outside the rounded outline is never
    // painted, so it has to be cleared here.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Scaling the painter redraws the vectors and text at the larger size instead of enlarging
    // pixels; ratio 2 gives 142 x 192.
    painter.scale(ratio, ratio);
    PaintCard(painter, code, inks);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage RenderSheet(int ratio, Inks inks) {
    constexpr int kColumns = 9;
    constexpr int kRows = 6;
    constexpr int kGap = 8;
    // A cell is a card plus one gap, and the sheet adds one more gap for the far margin. At ratio
    // 1 cells are 79 x 104 and the sheet is 719 x 632.
    const int cellWidth = (kCardWidth + kGap) * ratio;
    const int cellHeight = (kCardHeight + kGap) * ratio;
    QImage sheet(kColumns * cellWidth + kGap * ratio, kRows * cellHeight + kGap * ratio,
                 QImage::Format_RGB32);
    sheet.fill(kTable);
    QPainter painter(&sheet);
    for (int code = kFirstCard; code <= kAltBackCard; ++code) {
        const int index = code - 1;
        // Fills row by row: code 10 has index 9, so column 0 and row 1, at (8, 112) for ratio 1.
        // The last code, 54, lands in column 8 of row 5 and fills the grid exactly.
        painter.drawImage(QPoint(kGap * ratio + (index % kColumns) * cellWidth,
                                 kGap * ratio + (index / kColumns) * cellHeight),
                          RenderCard(code, ratio, inks));
    }
    painter.end();
    return sheet;
}

} // namespace cardart

// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Draws the About picture and the program icon:
//   quintrel_art <folder>
// writes about.png (180 x 194, 24-bit, no alpha: a fan of cards and chips on felt), the
// same drawn at twice the resolution as about@2x.png, and icon-16.png .. icon-256.png (a card with a "Q" in
// front of a card back). The output depends only on this code, the deck's drawing code and the Liberation
// fonts.
#include "cardart.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <cstdint>
#include <cstdio>

namespace {

const QColor kGold(230, 186, 70);
const QColor kGoldDark(120, 84, 16);

// A small fixed-seed generator for the felt's grain, so that the picture never changes.
class Grain {
  public:
    int Next(int range) {
        m_state = m_state * 1103515245u + 12345u;
        return static_cast<int>((m_state >> 16) % static_cast<std::uint32_t>(range));
    }

  private:
    std::uint32_t m_state = 20240601u;
};

void PaintFelt(QImage& image) {
    QPainter p(&image);
    QRadialGradient light(QPointF(image.width() / 2.0, image.height() * 0.42), image.height() * 0.75);
    light.setColorAt(0.0, QColor(30, 140, 70));
    light.setColorAt(0.7, QColor(14, 96, 46));
    light.setColorAt(1.0, QColor(6, 54, 26));
    p.fillRect(image.rect(), light);
    p.end();
    Grain grain;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int shift = grain.Next(13) - 6;
            const QColor c = image.pixelColor(x, y);
            image.setPixelColor(x, y,
                                QColor(qBound(0, c.red() + shift / 2, 255), qBound(0, c.green() + shift, 255),
                                       qBound(0, c.blue() + shift / 2, 255)));
        }
    }
}

// A casino chip seen from above at a slant: a rim of the given colour with white
// inserts, centred on `centre`.
void PaintChip(QPainter& p, QPointF centre, double radius, QColor colour) {
    const double squash = 0.42;
    const double thickness = radius * 0.22;
    p.save();
    p.translate(centre);
    // The edge, seen below the top face.
    p.setPen(Qt::NoPen);
    p.setBrush(colour.darker(160));
    p.drawRect(QRectF(-radius, 0, 2 * radius, thickness));
    p.drawEllipse(QPointF(0, thickness), radius, radius * squash);
    p.setBrush(QColor(235, 235, 235));
    for (int i = 0; i < 3; ++i) {
        const double x = -radius * 0.75 + i * radius * 0.75;
        p.drawRect(QRectF(x - radius * 0.09, radius * squash * 0.6, radius * 0.18, thickness));
    }
    // The top face with its inserts and inner ring.
    p.scale(1.0, squash);
    p.setBrush(colour);
    p.setPen(QPen(colour.darker(170), 0.8 / squash));
    p.drawEllipse(QPointF(0, 0), radius, radius);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 240, 240));
    for (int i = 0; i < 6; ++i) {
        p.save();
        p.rotate(i * 60.0);
        p.drawRect(QRectF(radius * 0.72, -radius * 0.12, radius * 0.28, radius * 0.24));
        p.restore();
    }
    p.setPen(QPen(QColor(240, 240, 240, 200), 1.0 / squash, Qt::DashLine));
    p.setBrush(colour.lighter(112));
    p.drawEllipse(QPointF(0, 0), radius * 0.58, radius * 0.58);
    p.restore();
}

void PaintStack(QPainter& p, QPointF base, int count, QColor colour) {
    for (int i = 0; i < count; ++i)
        PaintChip(p, base - QPointF(0, i * 3.2), 11.5, colour);
}

QImage PaintAbout(int ratio) {
    constexpr int kWidth = 180;
    constexpr int kHeight = 194;
    QImage image(kWidth * ratio, kHeight * ratio, QImage::Format_RGB32);
    PaintFelt(image);

    QPainter p(&image);
    p.scale(ratio, ratio);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);

    // A royal flush in spades, fanned from a pivot below the cards.
    const int royal[] = {10, 11, 12, 13, 1};
    const QPointF pivot(kWidth / 2.0, 128);
    for (int i = 0; i < 5; ++i) {
        p.save();
        p.translate(pivot);
        p.rotate((i - 2) * 15.0);
        p.scale(0.95, 0.95);
        p.translate(-cardart::kCardWidth / 2.0, -cardart::kCardHeight - 12);
        // A soft shadow on the felt under each card.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 60));
        p.drawRoundedRect(QRectF(2.5, 2.5, cardart::kCardWidth - 1, cardart::kCardHeight - 1), 4.5, 4.5);
        cardart::PaintCard(p, royal[i]);
        p.restore();
    }

    // Stacks of chips to either side, and the name between them.
    PaintStack(p, QPointF(22, 175), 5, QColor(190, 30, 40));
    PaintStack(p, QPointF(46, 181), 3, QColor(30, 60, 150));
    PaintStack(p, QPointF(158, 175), 6, QColor(28, 28, 32));
    PaintStack(p, QPointF(134, 181), 2, QColor(190, 30, 40));

    QFont font(QStringLiteral("Liberation Serif"));
    font.setBold(true);
    font.setPixelSize(21);
    p.setFont(font);
    const QString name = QStringLiteral("Quintrel");
    const QRectF band(0, 136, kWidth, 28);
    p.setPen(QColor(0, 0, 0, 170));
    p.drawText(band.translated(1.2, 1.2), Qt::AlignCenter, name);
    QLinearGradient gold(0, band.top() + 6, 0, band.bottom() - 6);
    gold.setColorAt(0.0, QColor(255, 236, 150));
    gold.setColorAt(1.0, kGold.darker(115));
    p.setPen(QPen(QBrush(gold), 1.0));
    p.drawText(band, Qt::AlignCenter, name);

    // A thin golden frame round the felt.
    p.setPen(QPen(kGoldDark, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, kWidth - 1, kHeight - 1));
    p.setPen(QPen(kGold, 1.0));
    p.drawRect(QRectF(2.5, 2.5, kWidth - 5, kHeight - 5));
    p.end();
    return image.convertToFormat(QImage::Format_RGB888);
}

// The icon: a card with a red "Q" in front of a tilted card back. At the smallest sizes
// the back and the corner pips are left out so that the letter stays legible.
QImage PaintIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(size / 64.0, size / 64.0);
    const bool small = size < 32;
    const double line = small ? 64.0 / size : 1.4;

    if (!small) {
        p.save();
        p.translate(36, 32);
        p.rotate(14);
        p.setPen(QPen(QColor(60, 20, 28), line));
        p.setBrush(QColor(150, 24, 44));
        p.drawRoundedRect(QRectF(-19, -27, 38, 54), 4, 4);
        p.setPen(QPen(kGold, line));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(-15, -23, 30, 46), 2.5, 2.5);
        p.restore();
    }

    p.save();
    if (small) {
        p.translate(32, 32);
    } else {
        p.translate(27, 33);
        p.rotate(-8);
    }
    const QRectF card = small ? QRectF(-23, -31, 46, 62) : QRectF(-20, -28, 40, 56);
    p.setPen(QPen(QColor(40, 40, 48), line));
    p.setBrush(Qt::white);
    p.drawRoundedRect(card, small ? 6 : 4.5, small ? 6 : 4.5);
    QFont font(QStringLiteral("Liberation Serif"));
    font.setBold(true);
    font.setPixelSize(small ? 58 : 40);
    p.setFont(font);
    p.setPen(QColor(200, 20, 36));
    p.drawText(card.adjusted(0, small ? -4 : -3, 0, 0), Qt::AlignCenter, QStringLiteral("Q"));
    if (!small) {
        p.save();
        p.translate(card.left() + 6.5, card.top() + 7.5);
        p.scale(8, 8);
        p.fillPath(cardart::SuitPath(cardart::Suit::Hearts), QColor(200, 20, 36));
        p.restore();
        p.save();
        p.translate(card.right() - 6.5, card.bottom() - 7.5);
        p.rotate(180);
        p.scale(8, 8);
        p.fillPath(cardart::SuitPath(cardart::Suit::Hearts), QColor(200, 20, 36));
        p.restore();
    }
    p.restore();
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

bool Save(const QImage& image, const QString& path) {
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: quintrel_art <folder>\n");
        return 2;
    }
    if (!cardart::LoadFonts())
        return 1;
    const QString folder = args[1];
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(folder));
        return 1;
    }
    if (!Save(PaintAbout(1), folder + "/about.png") || !Save(PaintAbout(2), folder + "/about@2x.png"))
        return 1;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        if (!Save(PaintIcon(size), folder + QStringLiteral("/icon-%1.png").arg(size)))
            return 1;
    }
    return 0;
}

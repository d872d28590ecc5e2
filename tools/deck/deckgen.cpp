// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Draws our deck. Two modes:
//   quintrel_deck cards <folder> <library>
//       every picture of both sets at 1x and 2x as PNG files in the folder (CARD_1.png,
//       CARD_1@2x.png, ..., CARD4C_52@2x.png), and the card library file holding them
//   quintrel_deck sheet <file.png> <ratio> standard|four-colour
//       all 54 cards of a set on one green sheet, drawn at ratio 1 or 2, for looking at
// The output depends only on this code and the Liberation fonts.
#include "cardart.h"
#include "media/cardbundle.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <cstdio>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: quintrel_deck cards <folder> <library>\n"
                         "       quintrel_deck sheet <file.png> <ratio> standard|four-colour\n");
    return 2;
}

bool Save(const QByteArray& bytes, const QString& path) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size())
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

QByteArray Png(const QImage& image) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

int WriteCards(const QString& folder, const QString& library) {
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(folder));
        return 1;
    }
    QList<cardbundle::Picture> pictures;
    for (const cardart::Inks inks : {cardart::Inks::Standard, cardart::Inks::FourColour}) {
        const bool fourColour = inks == cardart::Inks::FourColour;
        // The backs are the same in both sets and stand in the standard one only.
        const int last = fourColour ? kLastCard : kAltBackCard;
        for (int code = kFirstCard; code <= last; ++code) {
            for (int ratio : {1, 2}) {
                const QString name = cardbundle::PictureName(code, fourColour);
                const QByteArray png = Png(cardart::RenderCard(code, ratio, inks));
                if (!Save(png, folder + '/' + name + (ratio == 2 ? "@2x.png" : ".png")))
                    return 1;
                pictures.append({name, ratio, png});
            }
        }
    }
    return Save(cardbundle::Write(pictures), library) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (!cardart::LoadFonts())
        return 1;
    if (args.size() == 4 && args[1] == "cards")
        return WriteCards(args[2], args[3]);
    if (args.size() == 5 && args[1] == "sheet" && (args[3] == "1" || args[3] == "2") &&
        (args[4] == "standard" || args[4] == "four-colour")) {
        const auto inks = args[4] == "standard" ? cardart::Inks::Standard : cardart::Inks::FourColour;
        return Save(Png(cardart::RenderSheet(args[3].toInt(), inks)), args[2]) ? 0 : 1;
    }
    return Usage();
}

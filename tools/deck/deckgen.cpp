// Draws our deck. Two modes:
//   quintrel_deck cards <folder>        54 pictures CARD_1.png .. CARD_54.png and the
//                                       resource list cards.qrc naming them CARD_1 .. CARD_54
//   quintrel_deck sheet <file.png> <zoom>  all 54 on one green sheet, for looking at
// The output depends only on this code and the Liberation fonts.
#include "cardart.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <cstdio>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: quintrel_deck cards <folder>\n"
                         "       quintrel_deck sheet <file.png> <zoom>\n");
    return 2;
}

bool Save(const QImage& image, const QString& path) {
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

int WriteCards(const QString& folder) {
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(folder));
        return 1;
    }
    QString qrc = "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
    for (int code = 1; code <= cardart::kAltBack; ++code) {
        const QString name = QStringLiteral("CARD_%1").arg(code);
        if (!Save(cardart::RenderCard(code), folder + '/' + name + ".png"))
            return 1;
        qrc += QStringLiteral("    <file alias=\"%1\">%1.png</file>\n").arg(name);
    }
    qrc += "</qresource>\n</RCC>\n";
    QFile file(folder + "/cards.qrc");
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(qrc.toUtf8()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (!cardart::LoadFonts())
        return 1;
    if (args.size() == 3 && args[1] == "cards")
        return WriteCards(args[2]);
    if (args.size() == 4 && args[1] == "sheet") {
        bool ok = false;
        const int zoom = args[3].toInt(&ok);
        if (!ok || zoom < 1 || zoom > 8)
            return Usage();
        return Save(cardart::RenderSheet(zoom), args[2]) ? 0 : 1;
    }
    return Usage();
}

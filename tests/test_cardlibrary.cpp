// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "media/cardbundle.h"
#include "media/cardlibrary.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// The program folder of this build, where the build writes the real card library.
const QString kGameDir = QStringLiteral(QUINTREL_GAME_DIR);

// The layout of the library file: a 52-byte header (magic, seal, version, count,
// length), then 32-byte index entries (name, ratio, offset, length).
constexpr int kVersionAt = 40;
constexpr int kLengthAt = 48;
constexpr int kIndexAt = 52;
constexpr int kEntrySize = 32;
constexpr int kRatioField = 20;
constexpr int kOffsetField = 24;
constexpr int kLengthField = 28;

QString CardName(int code) {
    return cardbundle::PictureName(code);
}

QByteArray RealLibrary() {
    QFile file(kGameDir + "Quintimg.dll");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Where the index entry of a picture starts; -1 when there is none.
qsizetype EntryOf(const QByteArray& file, const QString& name, int ratio) {
    const int count = qFromBigEndian<quint32>(file.constData() + 44);
    for (qsizetype at = kIndexAt; at < kIndexAt + qsizetype(count) * kEntrySize; at += kEntrySize) {
        if (QByteArray(file.constData() + at) == name.toLatin1() &&
            qFromBigEndian<quint32>(file.constData() + at + kRatioField) == quint32(ratio))
            return at;
    }
    return -1;
}

quint32 NumberAt(const QByteArray& file, qsizetype at) {
    return qFromBigEndian<quint32>(file.constData() + at);
}
void SetNumber(QByteArray& file, qsizetype at, quint32 value) {
    qToBigEndian(value, file.data() + at);
}

// The decoded pictures of the real library, at both ratios.
struct CardImages {
    QHash<QString, QImage> one;
    QHash<QString, QImage> two;
};
const CardImages& RealImages() {
    static const CardImages images = [] {
        const QByteArray file = RealLibrary();
        const auto one = CheckCardLibrary(file, 1);
        const auto two = CheckCardLibrary(file, 2);
        if (!one || !two)
            qFatal("the built card library does not pass its checks");
        CardImages images{DecodeCardPictures(*one), DecodeCardPictures(*two)};
        const qsizetype all = cardbundle::RequiredNames().size();
        if (images.one.size() != all || images.two.size() != all)
            qFatal("a picture of the built card library does not decode");
        return images;
    }();
    return images;
}

// Share of strongly red pixels in the top-left index of a 71 x 96 card.
double RedShare(const QImage& card) {
    int red = 0;
    int all = 0;
    for (int y = 2; y < 30; ++y) {
        for (int x = 1; x < 16; ++x) {
            const QColor c = card.pixelColor(x, y);
            red += c.red() > c.green() + 80 && c.red() > c.blue() + 80;
            ++all;
        }
    }
    return double(red) / all;
}

// The pixel ratio the game runs at here: ctest runs this program once as it is and
// once with the screen scaled twice (QUINTREL_EXPECT_RATIO=2).
int ScreenRatio() {
    return qGuiApp->devicePixelRatio() > 1.0 ? 2 : 1;
}

} // namespace

class TestCardLibrary : public QObject {
    Q_OBJECT
  private slots:
    void runsAtTheExpectedRatio() {
        const int expected = qEnvironmentVariableIsSet("QUINTREL_EXPECT_RATIO")
                                 ? qEnvironmentVariableIntValue("QUINTREL_EXPECT_RATIO")
                                 : 1;
        QCOMPARE(ScreenRatio(), expected);
    }

    // Every picture the game uses is there, laid out at 71 x 96 on any screen and drawn
    // at the screen's own resolution.
    void everyCardLoadsAtTableSize() {
        auto library = MakeFileCardLibrary();
        QVERIFY2(library->Load(kGameDir), qPrintable(kGameDir + "Quintimg.dll"));
        const QStringList names = cardbundle::RequiredNames();
        QCOMPARE(names.size(), 54 + 52);
        for (const QString& name : names) {
            const QPixmap card = library->Fetch(name);
            QVERIFY2(!card.isNull(), qPrintable(name));
            QCOMPARE(card.deviceIndependentSize(), QSizeF(71, 96));
            QCOMPARE(card.devicePixelRatio(), qreal(ScreenRatio()));
            QCOMPARE(card.size(), QSize(71, 96) * ScreenRatio());
            const QImage& drawn = (ScreenRatio() == 2 ? RealImages().two : RealImages().one)[name];
            QVERIFY2(card.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied) ==
                         drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                     qPrintable(name));
        }
    }

    // The pictures are decoded once: fetches hand out shares of one picture.
    void fetchesShareThePictureDecodedOnce() {
        auto library = MakeFileCardLibrary();
        QVERIFY(library->Load(kGameDir));
        const QPixmap first = library->Fetch("CARD_7");
        const QPixmap second = library->Fetch("CARD_7");
        QCOMPARE(first.cacheKey(), second.cacheKey());
        // Changing a fetched picture leaves the library's own untouched.
        QPixmap changed = library->Fetch("CARD_7");
        changed.fill(Qt::black);
        QCOMPARE(library->Fetch("CARD_7").toImage(), first.toImage());
        QVERIFY(changed.toImage() != first.toImage());
    }

    void namesNotHeldGiveNull_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("below the faces") << "CARD_0";
        QTest::newRow("past the backs") << "CARD_55";
        QTest::newRow("not a code") << "card_x";
        QTest::newRow("leading zero") << "CARD_01";
        QTest::newRow("empty") << "";
        QTest::newRow("path out of the library") << "../images/about.png";
        QTest::newRow("four-colour back") << "CARD4C_53";
        QTest::newRow("file name of a 2x picture") << "CARD_1@2x";
    }
    void namesNotHeldGiveNull() {
        QFETCH(QString, name);
        auto library = MakeFileCardLibrary();
        QVERIFY(library->Load(kGameDir));
        QVERIFY(library->Fetch(name).isNull());
        library->SetFourColour(true);
        QVERIFY(library->Fetch(name).isNull());
    }

    void nothingIsFetchedWithoutALibrary() {
        auto library = MakeFileCardLibrary();
        QVERIFY(library->Fetch("CARD_1").isNull());
        // Released while its pictures may still be decoding.
        QVERIFY(library->Load(kGameDir));
        library->Release();
        QVERIFY(library->Fetch("CARD_1").isNull());
        // Ended while its pictures may still be decoding.
        QVERIFY(library->Load(kGameDir));
        library.reset();
        // Ended after a preload with no load, its decoding never let go.
        library = MakeFileCardLibrary();
        library->Preload(kGameDir);
        QVERIFY(library->Fetch("CARD_1").isNull());
        library.reset();
        // Released after a preload and its load, the decoding never let go.
        library = MakeFileCardLibrary();
        library->Preload(kGameDir);
        QVERIFY(library->Load(kGameDir));
        library->Release();
        QVERIFY(library->Fetch("CARD_1").isNull());
    }

    // A preload reads the file beside the caller; the load that follows answers as it
    // would without it, whichever folders the two name.
    void preloadThenLoad_data() {
        QTest::addColumn<QString>("preloaded");
        QTest::addColumn<QString>("loaded");
        // Whether the decoding is let go before the first fetch (else the fetch does it).
        QTest::addColumn<bool>("started");
        QTest::newRow("good, then loaded") << "good"
                                           << "good" << false;
        QTest::newRow("good, then loaded, decoding let go") << "good"
                                                            << "good" << true;
        QTest::newRow("damaged, then loaded") << "damaged"
                                              << "damaged" << false;
        QTest::newRow("missing, then loaded") << "missing"
                                              << "missing" << true;
        QTest::newRow("good, then a damaged one loaded") << "good"
                                                         << "damaged" << true;
        QTest::newRow("damaged, then a good one loaded") << "damaged"
                                                         << "good" << true;
    }
    void preloadThenLoad() {
        QFETCH(QString, preloaded);
        QFETCH(QString, loaded);
        QFETCH(bool, started);
        QTemporaryDir damaged;
        QTemporaryDir missing;
        QVERIFY(damaged.isValid() && missing.isValid());
        QByteArray file = RealLibrary();
        file[file.size() - 7] = char(file[file.size() - 7] ^ 1);
        QFile out(damaged.filePath("Quintimg.dll"));
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(out.write(file), file.size());
        out.close();
        const QHash<QString, QString> folders = {
            {"good", kGameDir}, {"damaged", damaged.path() + '/'}, {"missing", missing.path() + '/'}};

        auto library = MakeFileCardLibrary();
        library->Preload(folders[preloaded]);
        QVERIFY(library->Fetch("CARD_53").isNull());
        const bool good = loaded == "good";
        QCOMPARE(library->Load(folders[loaded]), good);
        if (started)
            library->StartDecoding();
        // The start's check of every picture, decoded or still to be.
        QCOMPARE(library->Complete(), good);
        const QPixmap back = library->Fetch("CARD_53");
        QCOMPARE(back.isNull(), !good);
        if (good) {
            const QImage& drawn = (ScreenRatio() == 2 ? RealImages().two : RealImages().one)["CARD_53"];
            QCOMPARE(back.toImage(), drawn);
        }
    }

    // Any damage is found at load, before a picture is handed out: the file is refused
    // whole. Rows marked "resealed" carry a fresh seal over the damage, so that the
    // index and picture checks behind the seal are tested as well.
    void badFilesAreRefused_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("asFolder");
        const QByteArray real = RealLibrary();
        QVERIFY(!real.isEmpty());
        const qsizetype first = EntryOf(real, "CARD_1", 1);
        const qsizetype firstTwice = EntryOf(real, "CARD_1", 2);
        const qsizetype deuce = EntryOf(real, "CARD_2", 1);
        QVERIFY(first >= 0 && firstTwice >= 0 && deuce >= 0);
        // The first picture's data follows the index.
        const qsizetype firstData = NumberAt(real, first + kOffsetField);

        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("folder of that name") << QByteArray() << true;
        QTest::newRow("empty file") << QByteArray("") << false;
        QTest::newRow("garbage") << QByteArray("MZ this is no card library\r\n") << false;
        QTest::newRow("header only") << real.left(kIndexAt) << false;
        QTest::newRow("cut inside the index") << real.left(kIndexAt + 5 * kEntrySize + 7) << false;
        QTest::newRow("cut inside the pictures") << real.left(real.size() - 1000) << false;
        QTest::newRow("one byte added") << real + '\0' << false;

        // One change to the file, then, when asked, a fresh seal over it.
        const auto damaged = [&](const char* row, bool reseal,
                                 const std::function<void(QByteArray&)>& change) {
            QByteArray file = real;
            change(file);
            QVERIFY2(file != real, row);
            if (reseal)
                cardbundle::Seal(file);
            QTest::newRow(row) << file << false;
        };
        damaged("offset of the first card", false,
                [&](QByteArray& f) { SetNumber(f, first + kOffsetField, 7); });
        damaged("offset of a deuce", false, [&](QByteArray& f) {
            SetNumber(f, deuce + kOffsetField, NumberAt(f, deuce + kOffsetField) + 4);
        });
        damaged("picture data", false,
                [&](QByteArray& f) { f[firstData + 200] = char(f[firstData + 200] ^ 0x55); });
        damaged("seal", false, [&](QByteArray& f) { f[20] = char(f[20] ^ 1); });
        // The picture sizes are checked at both ratios, whichever the screen uses. A
        // PNG file gives its width at byte 16 and its height at byte 20.
        damaged("resealed: 2x picture one pixel wider", true, [&](QByteArray& f) {
            const qsizetype at = NumberAt(f, firstTwice + kOffsetField) + 16;
            SetNumber(f, at, NumberAt(f, at) + 1);
        });
        damaged("resealed: 1x picture twice as high", true, [&](QByteArray& f) {
            const qsizetype at = NumberAt(f, first + kOffsetField) + 20;
            SetNumber(f, at, 2 * NumberAt(f, at));
        });
        damaged("resealed: 2x picture not a PNG", true, [&](QByteArray& f) {
            const qsizetype at = NumberAt(f, firstTwice + kOffsetField) + 1;
            f[at] = 'Q';
        });
        damaged("resealed: offset into the header", true,
                [&](QByteArray& f) { SetNumber(f, first + kOffsetField, 7); });
        damaged("resealed: offset into the index", true,
                [&](QByteArray& f) { SetNumber(f, first + kOffsetField, firstData - 16); });
        damaged("resealed: offset past the end", true,
                [&](QByteArray& f) { SetNumber(f, first + kOffsetField, quint32(f.size())); });
        damaged("resealed: offset wrapping round", true,
                [&](QByteArray& f) { SetNumber(f, first + kOffsetField, 0xFFFFFFF0u); });
        damaged("resealed: length past the end", true,
                [&](QByteArray& f) { SetNumber(f, first + kLengthField, quint32(f.size())); });
        damaged("resealed: empty picture", true,
                [&](QByteArray& f) { SetNumber(f, first + kLengthField, 0); });
        damaged("resealed: another version", true, [&](QByteArray& f) { SetNumber(f, kVersionAt, 2); });
        damaged("resealed: length not the file's", true,
                [&](QByteArray& f) { SetNumber(f, kLengthAt, NumberAt(f, kLengthAt) - 1); });
        damaged("resealed: ratio 3", true, [&](QByteArray& f) { SetNumber(f, first + kRatioField, 3); });
        damaged("resealed: 1x and 2x swapped", true, [&](QByteArray& f) {
            SetNumber(f, first + kRatioField, 2);
            SetNumber(f, firstTwice + kRatioField, 1);
        });
        damaged("resealed: a name held twice", true, [&](QByteArray& f) { f[deuce + 5] = '1'; });
        damaged("resealed: a name with a slash", true, [&](QByteArray& f) { f[first + 4] = '/'; });
        damaged("resealed: junk after a name", true, [&](QByteArray& f) { f[first + 12] = 'x'; });
        damaged("resealed: four-colour face missing", true, [&](QByteArray& f) {
            const qsizetype at = EntryOf(f, "CARD4C_52", 1);
            QVERIFY(at >= 0);
            f[at + 8] = '9';
        });
        damaged("resealed: 2x back missing", true, [&](QByteArray& f) {
            const qsizetype at = EntryOf(f, "CARD_54", 2);
            QVERIFY(at >= 0);
            f[at + 6] = '5';
        });
    }
    void badFilesAreRefused() {
        QFETCH(QByteArray, content);
        QFETCH(bool, asFolder);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("Quintimg.dll");
        if (asFolder) {
            QVERIFY(QDir().mkdir(path));
        } else if (!content.isNull()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(content), content.size());
        }
        auto library = MakeFileCardLibrary();
        QVERIFY(library->Load(kGameDir));
        // A refused file leaves no pictures behind, not even those of a library loaded
        // before.
        QVERIFY(!library->Load(dir.path() + '/'));
        QVERIFY(library->Fetch("CARD_1").isNull());
        QVERIFY(!CheckCardLibrary(content, 1));
        QVERIFY(!CheckCardLibrary(content, 2));
    }

    // Picture data that does not decode behind a good seal is no damage the load can
    // see without decoding; only a file made so on purpose has it. The library loads,
    // and that picture alone fetches as a name it does not hold.
    void pictureThatDoesNotDecode() {
        QByteArray file = RealLibrary();
        for (int ratio : {1, 2}) {
            const qsizetype entry = EntryOf(file, "CARD_1", ratio);
            QVERIFY(entry >= 0);
            const qsizetype at = NumberAt(file, entry + kOffsetField) + 200;
            file[at] = char(file[at] ^ 0x55);
        }
        cardbundle::Seal(file);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile out(dir.filePath("Quintimg.dll"));
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(out.write(file), file.size());
        out.close();

        const QStringList names = cardbundle::RequiredNames();
        for (int ratio : {1, 2}) {
            const auto pictures = CheckCardLibrary(file, ratio);
            QVERIFY(pictures);
            const QHash<QString, QImage> images = DecodeCardPictures(*pictures);
            QCOMPARE(images.size(), names.size() - 1);
            QVERIFY(!images.contains("CARD_1"));
        }
        auto library = MakeFileCardLibrary();
        QVERIFY(library->Load(dir.path() + '/'));
        // The start checks every picture once decoded: this library fails it.
        QVERIFY(!library->Complete());
        QVERIFY(library->Fetch("CARD_1").isNull());
        for (const QString& name : names) {
            if (name != "CARD_1")
                QVERIFY2(!library->Fetch(name).isNull(), qPrintable(name));
        }
    }

    // The writer and the reader agree, and the seal covers every byte after itself.
    void bundleRoundTrip() {
        const QList<cardbundle::Picture> pictures = {
            {"CARD_1", 1, "first"}, {"CARD_1", 2, "second"}, {"CARD4C_52", 2, QByteArray(3000, 'x')}};
        const QByteArray file = cardbundle::Write(pictures);
        const auto back = cardbundle::Read(file);
        QVERIFY(back);
        QCOMPARE(back->size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(back->at(i).name, pictures[i].name);
            QCOMPARE(back->at(i).ratio, pictures[i].ratio);
            QCOMPARE(back->at(i).png, pictures[i].png);
        }
        for (qsizetype at = 0; at < file.size(); ++at) {
            QByteArray damaged = file;
            damaged[at] = char(damaged[at] ^ 0x10);
            QVERIFY2(!cardbundle::Read(damaged), qPrintable(QString("byte %1").arg(at)));
        }
    }

    void loadsAgainAfterRelease() {
        auto library = MakeFileCardLibrary();
        auto other = MakeFileCardLibrary();
        for (int round = 0; round < 2; ++round) {
            QVERIFY(library->Load(kGameDir));
            QVERIFY(other->Load(kGameDir));
            QVERIFY(!library->Fetch("CARD_53").isNull());
            other->Release();
            // Closing one library leaves another one open.
            QVERIFY(!library->Fetch("CARD_54").isNull());
            library->Release();
            QVERIFY(library->Fetch("CARD_53").isNull());
        }
        QVERIFY(library->Load(kGameDir));
        QVERIFY(library->Load(kGameDir));
        QVERIFY(!library->Fetch("CARD_1").isNull());
    }

    // The four-colour switch changes the faces fetched as "CARD_n", not the backs.
    void fourColourSetIsChosenAtFetch() {
        auto library = MakeFileCardLibrary();
        QVERIFY(library->Load(kGameDir));
        QVERIFY(!library->FourColour());
        for (bool on : {true, false}) {
            library->SetFourColour(on);
            for (int code = 1; code <= 54; ++code) {
                const QString expected =
                    code <= 52 && on ? cardbundle::PictureName(code, true) : CardName(code);
                QCOMPARE(library->Fetch(CardName(code)).cacheKey(), library->Fetch(expected).cacheKey());
            }
        }
        // Off again: the ace of clubs is the black one, not the green one.
        QVERIFY(library->Fetch("CARD_40").toImage() != library->Fetch("CARD4C_40").toImage());
    }

    void everyPictureIsDistinct() {
        std::vector<QImage> cards;
        for (int code = 1; code <= 54; ++code)
            cards.push_back(RealImages().one[CardName(code)]);
        int compared = 0;
        for (int a = 0; a < 54; ++a) {
            for (int b = a + 1; b < 54; ++b) {
                QVERIFY2(cards[a] != cards[b], qPrintable(CardName(a + 1) + " == " + CardName(b + 1)));
                ++compared;
            }
        }
        QCOMPARE(compared, 54 * 53 / 2);
    }

    // The faces come in runs of 13 of one suit: every run is printed in one ink, two
    // runs red and two black.
    void suitsRunInThirteens() {
        int redRuns = 0;
        for (int run = 0; run < 4; ++run) {
            const bool red = RedShare(RealImages().one[CardName(run * 13 + 1)]) > 0.05;
            redRuns += red;
            for (int code = run * 13 + 1; code <= run * 13 + 13; ++code) {
                const double share = RedShare(RealImages().one[CardName(code)]);
                QVERIFY2(red ? share > 0.05 : share == 0.0, qPrintable(CardName(code)));
            }
        }
        QCOMPARE(redRuns, 2);
    }

    // The four-colour faces are the standard ones with the ink of diamonds turned blue
    // and of clubs green: the same shapes, the same paper, spades and hearts unchanged.
    void fourColourFacesDifferOnlyInInk_data() {
        QTest::addColumn<int>("ratio");
        QTest::newRow("1x") << 1;
        QTest::newRow("2x") << 2;
    }
    void fourColourFacesDifferOnlyInInk() {
        QFETCH(int, ratio);
        const auto& images = ratio == 1 ? RealImages().one : RealImages().two;
        enum Ink { Black, Red, Blue, Green };
        const auto inkOf = [](QRgb c) {
            const int r = qRed(c), g = qGreen(c), b = qBlue(c);
            // Darker than the grey border round every card.
            if (r < 40 && g < 40 && b < 40)
                return Black;
            if (r > g + 100 && r > b + 100)
                return Red;
            if (b > r + 100 && b > g + 60)
                return Blue;
            if (g > r + 60 && g > b + 40)
                return Green;
            return Ink(-1);
        };
        // Spades, hearts, diamonds, clubs: the standard ink, then the four-colour one.
        const Ink inks[4][2] = {{Black, Black}, {Red, Red}, {Red, Blue}, {Black, Green}};
        for (int code = 1; code <= 52; ++code) {
            const QImage standard = images[CardName(code)];
            const QImage four = images[cardbundle::PictureName(code, true)];
            QVERIFY2(!four.isNull(), qPrintable(CardName(code)));
            const int suit = (code - 1) / 13;
            if (inks[suit][0] == inks[suit][1]) {
                QVERIFY2(standard == four, qPrintable(CardName(code)));
                continue;
            }
            // The shapes and the paper stay: transparency and pure white are where they were.
            // Every pixel of the pure standard ink (the most common colour of that ink)
            // turns into one pure colour of the new ink.
            QHash<QRgb, int> standardInks;
            for (int y = 0; y < standard.height(); ++y) {
                for (int x = 0; x < standard.width(); ++x) {
                    const QRgb s = standard.pixel(x, y);
                    const QRgb f = four.pixel(x, y);
                    QCOMPARE(qAlpha(f), qAlpha(s));
                    QCOMPARE(f == qRgb(255, 255, 255), s == qRgb(255, 255, 255));
                    if (qAlpha(s) == 255 && inkOf(s) == inks[suit][0])
                        ++standardInks[s];
                }
            }
            QVERIFY(!standardInks.isEmpty());
            QRgb ink = standardInks.constBegin().key();
            for (auto it = standardInks.cbegin(); it != standardInks.cend(); ++it)
                ink = it.value() > standardInks[ink] ? it.key() : ink;
            QSet<QRgb> newInks;
            for (int y = 0; y < standard.height(); ++y)
                for (int x = 0; x < standard.width(); ++x)
                    if (standard.pixel(x, y) == ink)
                        newInks.insert(four.pixel(x, y));
            QVERIFY2(newInks.size() == 1, qPrintable(CardName(code)));
            QCOMPARE(inkOf(*newInks.cbegin()), inks[suit][1]);
            // Solid ink covers at least the index letters.
            QVERIFY2(standardInks[ink] > 40 * ratio * ratio,
                     qPrintable(CardName(code) + QString(": %1").arg(standardInks[ink])));
        }
    }

    // The 2x pictures are drawn at twice the resolution, not enlarged: none is its 1x
    // picture with every pixel doubled, and each, shrunk, is nearer its own 1x picture
    // than any other picture of the library.
    void twiceTheResolutionIsDrawnNotStretched() {
        const QStringList names = cardbundle::RequiredNames();
        const auto grey = [](const QImage& image) {
            std::vector<int> values;
            for (int y = 0; y < 96; ++y)
                for (int x = 0; x < 71; ++x)
                    values.push_back(qGray(image.pixel(x, y)));
            return values;
        };
        const auto distance = [](const std::vector<int>& a, const std::vector<int>& b) {
            qint64 sum = 0;
            for (size_t i = 0; i < a.size(); ++i)
                sum += std::abs(a[i] - b[i]);
            return sum;
        };
        std::vector<std::vector<int>> ones;
        for (const QString& name : names)
            ones.push_back(grey(RealImages().one[name]));
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QImage one = RealImages().one[names[i]].convertToFormat(QImage::Format_ARGB32);
            const QImage two = RealImages().two[names[i]].convertToFormat(QImage::Format_ARGB32);
            QVERIFY2(two != one.scaled(142, 192), qPrintable(names[i]));
            const std::vector<int> shrunk =
                grey(two.scaled(71, 96, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            const qint64 own = distance(shrunk, ones[i]);
            for (qsizetype j = 0; j < names.size(); ++j) {
                // A four-colour spade or heart is the standard picture itself.
                if (j != i && ones[j] != ones[i])
                    QVERIFY2(own < distance(shrunk, ones[j]),
                             qPrintable(names[i] + " looks like " + names[j]));
            }
        }
    }

    // The About picture and the icons are compiled into the UI library beside the
    // card library code; the windows find them under these paths.
    void builtInPictures_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("alpha");
        QTest::newRow("about") << ":/images/about.png" << QSize(180, 194) << false;
        QTest::newRow("about at 2x") << ":/images/about@2x.png" << QSize(360, 388) << false;
        for (int size : {16, 32, 48, 64, 128, 256})
            QTest::addRow("icon %d", size)
                << QStringLiteral(":/images/icon-%1.png").arg(size) << QSize(size, size) << true;
    }
    void builtInPictures() {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        QFETCH(bool, alpha);
        const QImage image(path);
        QVERIFY2(!image.isNull(), qPrintable(path));
        QCOMPARE(image.size(), size);
        QCOMPARE(image.hasAlphaChannel(), alpha);
        if (alpha) {
            // An icon leaves its corners clear and paints its middle.
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
            QCOMPARE(qAlpha(image.pixel(size.width() / 2, size.height() / 2)), 255);
        }
    }
};

QTEST_MAIN(TestCardLibrary)
#include "test_cardlibrary.moc"

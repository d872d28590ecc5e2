#include "media/cardlibrary.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

namespace {

// The program folder of this build, where the build writes the real card library.
const QString kGameDir = QStringLiteral(QUINTREL_GAME_DIR);

QString CardName(int code) {
    return QStringLiteral("CARD_%1").arg(code);
}

// The bundle with its entry "CARD_1" renamed "CARD_X": still a well-formed bundle, but
// without the first card. An entry's name is stored as a 16-bit length, a 32-bit hash
// and big-endian UTF-16; the hash is left as it was, which only makes the entry
// unreachable under either name.
QByteArray WithoutFirstCard(QByteArray bundle) {
    QByteArray name;
    for (char c : QByteArray("CARD_1"))
        name.append('\0').append(c);
    for (qsizetype at = bundle.indexOf(name); at >= 0; at = bundle.indexOf(name, at + 1)) {
        if (at >= 6 && bundle[at - 6] == 0 && bundle[at - 5] == 6) {
            bundle[at + name.size() - 1] = 'X';
            return bundle;
        }
    }
    return {};
}

// Share of strongly red pixels in the top-left index of a card.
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

} // namespace

class TestCardLibrary : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        // A bundle left mapped on release is reported as a warning: treat it as a fault.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    }

    void everyCardLoadsAtTableSize() {
        auto library = MakeFileCardLibrary();
        QVERIFY2(library->Load(kGameDir), qPrintable(kGameDir + "Quintimg.dll"));
        for (int code = 1; code <= 54; ++code) {
            const QPixmap card = library->Fetch(CardName(code));
            QVERIFY2(!card.isNull(), qPrintable(CardName(code)));
            QCOMPARE(card.size(), QSize(71, 96));
        }
    }

    void namesNotHeldGiveNull_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("below the faces") << "CARD_0";
        QTest::newRow("past the backs") << "CARD_55";
        QTest::newRow("not a code") << "card_x";
        QTest::newRow("leading zero") << "CARD_01";
        QTest::newRow("empty") << "";
        QTest::newRow("path out of the library") << "../images/about.png";
    }
    void namesNotHeldGiveNull() {
        QFETCH(QString, name);
        auto library = MakeFileCardLibrary();
        QVERIFY(library->Load(kGameDir));
        QVERIFY(library->Fetch(name).isNull());
    }

    void nothingIsFetchedWithoutALibrary() {
        auto library = MakeFileCardLibrary();
        QVERIFY(library->Fetch("CARD_1").isNull());
        QVERIFY(library->Load(kGameDir));
        library->Release();
        QVERIFY(library->Fetch("CARD_1").isNull());
    }

    void badFilesAreRefused_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("asFolder");
        QFile real(kGameDir + "Quintimg.dll");
        QVERIFY(real.open(QIODevice::ReadOnly));
        const QByteArray bundle = real.readAll();
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("garbage") << QByteArray("MZ this is no card library\r\n") << false;
        QTest::newRow("empty file") << QByteArray("") << false;
        QTest::newRow("truncated bundle") << bundle.left(bundle.size() / 3) << false;
        QTest::newRow("bundle header only") << bundle.left(20) << false;
        const QByteArray withoutFirst = WithoutFirstCard(bundle);
        QVERIFY(!withoutFirst.isEmpty());
        QTest::newRow("bundle without CARD_1") << withoutFirst << false;
        QTest::newRow("folder of that name") << QByteArray() << true;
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
            file.write(content);
        }
        auto library = MakeFileCardLibrary();
        QVERIFY(!library->Load(dir.path() + '/'));
        QVERIFY(library->Fetch("CARD_1").isNull());
    }

    void loadsAgainAfterRelease() {
        auto library = MakeFileCardLibrary();
        auto other = MakeFileCardLibrary();
        for (int round = 0; round < 3; ++round) {
            QVERIFY(library->Load(kGameDir));
            QVERIFY(other->Load(kGameDir));
            QVERIFY(!library->Fetch("CARD_53").isNull());
            other->Release();
            // Closing one library leaves another one open.
            QVERIFY(!library->Fetch("CARD_54").isNull());
            library->Release();
            QVERIFY(library->Fetch("CARD_53").isNull());
        }
        // Loading twice without a release in between replaces the first mapping.
        QVERIFY(library->Load(kGameDir));
        QVERIFY(library->Load(kGameDir));
        QVERIFY(!library->Fetch("CARD_1").isNull());
    }

    void everyPictureIsDistinct() {
        auto library = MakeFileCardLibrary();
        QVERIFY(library->Load(kGameDir));
        std::vector<QImage> cards;
        for (int code = 1; code <= 54; ++code)
            cards.push_back(library->Fetch(CardName(code)).toImage().convertToFormat(QImage::Format_ARGB32));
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
        auto library = MakeFileCardLibrary();
        QVERIFY(library->Load(kGameDir));
        int redRuns = 0;
        for (int run = 0; run < 4; ++run) {
            const bool red = RedShare(library->Fetch(CardName(run * 13 + 1)).toImage()) > 0.05;
            redRuns += red;
            for (int code = run * 13 + 1; code <= run * 13 + 13; ++code) {
                const double share = RedShare(library->Fetch(CardName(code)).toImage());
                QVERIFY2(red ? share > 0.05 : share == 0.0, qPrintable(CardName(code)));
            }
        }
        QCOMPARE(redRuns, 2);
    }

    // The About picture and the icons are compiled into the UI library beside the
    // card library code; the windows find them under these paths.
    void builtInPictures_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("alpha");
        QTest::newRow("about") << ":/images/about.png" << QSize(180, 194) << false;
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

#include "common/styles/AppIconProvider.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QTest>

using namespace vantora;

namespace {

int alphaAt(const QImage& image, int x, int y) {
    return qAlpha(image.pixel(x, y));
}

bool transparent(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
        }
    }
    return true;
}

QImage request(const QString& id, QSize requested = QSize(24, 24), QSize* size = nullptr) {
    AppIconProvider provider;
    QSize given;
    QImage image = provider.requestImage(id, &given, requested);
    if (size)
        *size = given;
    return image;
}

} // namespace

class TestAppIconProvider : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // An icon of the set whose path does not read says so when the set is first read.
    void initTestCase() {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("stops reading at")));
    }

    // The plus of "add": strokes along x = 12 and y = 12, two units wide.
    void strokeWhereThePathRuns() {
        const QImage image = request(QStringLiteral("add/0/2/#e53935"));
        QCOMPARE(image.size(), QSize(24, 24));
        QCOMPARE(alphaAt(image, 11, 8), 255);
        QCOMPARE(alphaAt(image, 16, 12), 255);
        QCOMPARE(QColor(image.pixel(11, 8)), QColor(0xe5, 0x39, 0x35));
        // Round caps reach one unit past the ends, no further.
        QVERIFY(alphaAt(image, 11, 4) > 0);
        QCOMPARE(alphaAt(image, 11, 3), 0);
        for (const QPoint p : {QPoint(0, 0), QPoint(5, 5), QPoint(18, 18), QPoint(23, 23)})
            QCOMPARE(alphaAt(image, p.x(), p.y()), 0);
    }

    void colourAndOpacityHonoured() {
        const QImage blue = request(QStringLiteral("add/0/2/#0000FF"));
        QCOMPARE(QColor(blue.pixel(11, 8)), QColor(Qt::blue));
        const QImage half = request(QStringLiteral("add/0/2/#8000ff00"));
        QCOMPARE(alphaAt(half, 11, 8), 0x80);
        QCOMPARE(qGreen(half.pixel(11, 8)), 0x80); // premultiplied
    }

    // Twice the size, twice the pixels: the grid scales, the stroke with it.
    void drawnAtTheSizeAskedFor() {
        QSize size;
        const QImage image = request(QStringLiteral("add/0/2/#000000"), QSize(48, 48), &size);
        QCOMPARE(size, QSize(48, 48));
        QCOMPARE(image.size(), QSize(48, 48));
        QCOMPARE(alphaAt(image, 22, 16), 255);
        QCOMPARE(alphaAt(image, 25, 16), 255);
        QCOMPARE(alphaAt(image, 20, 16), 0);
        QCOMPARE(alphaAt(image, 10, 10), 0);
        // Without a size, the grid's own; a side alone makes a square; too large is bounded.
        request(QStringLiteral("add/0/2/#000000"), QSize(), &size);
        QCOMPARE(size, QSize(24, 24));
        request(QStringLiteral("add/0/2/#000000"), QSize(0, 30), &size);
        QCOMPARE(size, QSize(30, 30));
        QCOMPARE(request(QStringLiteral("add/0/2/#000000"), QSize(100000, 100000)).size(),
                 QSize(1024, 1024));
    }

    void lineWidthHonoured() {
        const QImage thin = request(QStringLiteral("add/0/1/#000000"));
        const QImage thick = request(QStringLiteral("add/0/4/#000000"));
        QCOMPARE(alphaAt(thin, 10, 8), 0);
        QCOMPARE(alphaAt(thick, 10, 8), 255);
    }

    // Line icons fill their closed outlines only when asked; solid ones are filled, never stroked,
    // with holes where the outlines overlap an odd number of times.
    void filledAndSolid() {
        QCOMPARE(alphaAt(request(QStringLiteral("star/0/2/#000000")), 12, 12), 0);
        QCOMPARE(alphaAt(request(QStringLiteral("star/1/2/#000000")), 12, 12), 255);

        const QImage inbox = request(QStringLiteral("inbox/0/2/#000000"));
        QCOMPARE(alphaAt(inbox, 12, 3), 255); // the frame
        QCOMPARE(alphaAt(inbox, 12, 9), 0);   // the hole inside it
        QCOMPARE(alphaAt(inbox, 12, 19), 255);
        // The tip of the arrow at (18, 12): a stroke would round it off past the outline.
        const QImage arrow = request(QStringLiteral("arrowForward/0/2/#000000"));
        QCOMPARE(alphaAt(arrow, 16, 12), 255);
        QCOMPARE(alphaAt(arrow, 18, 12), 0);
        QCOMPARE(alphaAt(arrow, 12, 12), 0); // inside the chevron's notch
    }

    // Every icon of the set draws something.
    void everyIconDraws() {
        for (const char* name :
             {"add",       "back",        "save",         "edit",        "close",      "delete",
              "trendUp",   "trendFlat",   "chart",        "note",        "pin",        "star",
              "tag",       "tags",        "restore",      "refresh",     "search",     "filter",
              "filterOff", "menu",        "arrowUp",      "arrowDown",   "message",    "trade",
              "calendar",  "chevronLeft", "chevronRight", "dropDown",    "check",      "link",
              "eye",       "dragHandle",  "candlestick",  "profile",     "radar",      "shield",
              "lightbulb", "event",       "analytics",    "stethoscope", "assessment", "insights",
              "finance",   "inbox",       "arrowForward"}) {
            const QImage image = request(QLatin1String(name) + QLatin1String("/0/2/#000000"));
            QVERIFY2(!transparent(image), name);
        }
    }

    // Nothing drawn, but an image of the size asked for, so the layout stays.
    void unknownOrMalformedIsTransparent_data() {
        QTest::addColumn<QString>("id");
        QTest::addRow("unknown name") << "nosuch/0/2/#000000";
        QTest::addRow("empty name") << "/0/2/#000000";
        QTest::addRow("empty id") << "";
        QTest::addRow("colour without '#'") << "add/0/2/000000";
        QTest::addRow("colour by name") << "add/0/2/red";
        QTest::addRow("colour too short") << "add/0/2/#f00";
        QTest::addRow("colour too long") << "add/0/2/#0000000";
        QTest::addRow("colour not hex") << "add/0/2/#00000g";
        QTest::addRow("colour with a prefix") << "add/0/2/#0x0000";
        QTest::addRow("colour with a sign") << "add/0/2/#+00000";
        QTest::addRow("filled not 0 or 1") << "add/yes/2/#000000";
        QTest::addRow("line width not a number") << "add/0/wide/#000000";
        QTest::addRow("line width too large") << "add/0/1e9/#000000";
        QTest::addRow("line width not finite") << "add/0/inf/#000000";
        QTest::addRow("part missing") << "add/0/#000000";
        QTest::addRow("part too many") << "add/0/2/3/#000000";
    }
    void unknownOrMalformedIsTransparent() {
        QFETCH(QString, id);
        QSize size;
        const QImage image = request(id, QSize(20, 20), &size);
        QCOMPARE(size, QSize(20, 20));
        QCOMPARE(image.size(), QSize(20, 20));
        QVERIFY(transparent(image));
    }
};

QTEST_MAIN(TestAppIconProvider)
#include "tst_appiconprovider.moc"

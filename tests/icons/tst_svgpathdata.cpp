/*
 * Runs parseSvgPathData on short path strings and compares the resulting QPainterPath and the
 * error offset with expected values. The table in reads_data covers lines, curves, arcs and
 * faults, and reads applies the same checks to each row. A fault does not empty the path, so its
 * rows also state what was read before it. A second test checks that arcs end exactly on their end
 * point.
 */
#include "common/styles/SvgPathData.h"

#include <QTest>

using namespace vantora;

namespace {

// Compares the four edges, not position and size. The tolerance leaves room for arcs, which are
// approximated by cubic curves.
bool near(const QRectF& a, const QRectF& b) {
    constexpr qreal e = 0.01;
    return std::abs(a.left() - b.left()) < e && std::abs(a.top() - b.top()) < e &&
           std::abs(a.right() - b.right()) < e && std::abs(a.bottom() - b.bottom()) < e;
}

// sqrt(75): the centre's distance from the chord of a radius-10 arc over a chord of 10.
constexpr qreal kH = 8.660254;

} // namespace

class TestSvgPathData : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Element counts: a move or a line is one element, a curve three (quadratics become cubics),
    // a close adds a line back to the start unless the path is already there.
    void reads_data() {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QRectF>("bounds");
        QTest::addColumn<int>("elements");
        // The offset of the character where reading stopped, or -1 when the whole string was read.
        QTest::addColumn<int>("errorAt");

        QTest::addRow("lines, H and V") << "M12 5V19M5 12H19" << QRectF(5, 5, 14, 14) << 4 << -1;
        QTest::addRow("relative, closed") << "m1 1 h2 v2 h-2 z" << QRectF(1, 1, 2, 2) << 5 << -1;
        QTest::addRow("pairs after a move are lines")
            << "M6.23 20.23 8 22l10-10L8 2 6.23 3.77 14.46 12z" << QRectF(6.23, 2, 11.77, 20) << 7
            << -1;
        // A second dot starts a new number, so "1.5.5" is 1.5 and 0.5, and "2e1" is 20.
        QTest::addRow("packed numbers")
            << "M1.5.5L-.9 2e1" << QRectF(-0.9, 0.5, 2.4, 19.5) << 2 << -1;
        QTest::addRow("exponents, signs, commas")
            << "M1e1 2E-1L+3.5e+0,4" << QRectF(3.5, 0.2, 6.5, 3.8) << 2 << -1;
        // The close returns to (1, 1), so "m0 3" moves to (1, 4) and the lower edge is 4.
        QTest::addRow("move after close is relative to the subpath's start")
            << "M1 1h2v2h-2zm0 3h2" << QRectF(1, 1, 2, 3) << 7 << -1;
        // Closing gives four elements. The line after it needs a new move to (1, 1) first, which
        // makes six.
        QTest::addRow("line after close starts at the subpath's start")
            << "M1 1L3 1L3 3ZL5 5" << QRectF(1, 1, 4, 4) << 6 << -1;

        // The mirrored control point is (10, -10), so the second curve rises as far as the first
        // one dips: 0.75 * 10 = 7.5.
        QTest::addRow("smooth cubic mirrors the last control point")
            << "M0 0C0 10 10 10 10 0S20 -10 20 0" << QRectF(0, -7.5, 20, 15) << 7 << -1;
        // The current point stands in for the missing control point. The curve's depth is then
        // 3t²(1-t) * 10, which peaks at t = 2/3 with 40/9.
        QTest::addRow("smooth cubic without one before")
            << "M0 0S10 10 20 0" << QRectF(0, 0, 20, 40.0 / 9) << 4 << -1;
        QTest::addRow("quadratic and its mirror")
            << "M0 0Q5 10 10 0T20 0" << QRectF(0, -5, 20, 10) << 7 << -1;
        QTest::addRow("relative quadratic and its mirror")
            << "m0 0q5 10 10 0t10 0" << QRectF(0, -5, 20, 10) << 7 << -1;
        // After a quadratic, S must take the current point as its first control. The second curve
        // is then flat and the top stays 0; mirroring would push it above 0.
        QTest::addRow("mirror only after its own kind")
            << "M0 0Q5 10 10 0S20 0 20 0" << QRectF(0, 0, 20, 5) << 7 << -1;

        // Arcs. y grows downwards, so a sweep of 1 turns clockwise on screen.
        QTest::addRow("half circle, sweep 1")
            << "M0 0A5 5 0 0 1 10 0" << QRectF(0, -5, 10, 5) << 7 << -1;
        QTest::addRow("half circle, sweep 0")
            << "M0 0A5 5 0 0 0 10 0" << QRectF(0, 0, 10, 5) << 7 << -1;
        // An arc is split into pieces of at most a quarter turn, three elements each. This one
        // spans 60 degrees and needs one piece, so 1 + 3 = 4; a half circle gives 7, and the 300
        // degrees of the large arcs need four pieces, so 13.
        QTest::addRow("small arc")
            << "M0 0A10 10 0 0 1 10 0" << QRectF(0, kH - 10, 10, 10 - kH) << 4 << -1;
        QTest::addRow("large arc, sweep 1")
            << "M0 0A10 10 0 1 1 10 0" << QRectF(-5, -kH - 10, 20, kH + 10) << 13 << -1;
        QTest::addRow("large arc, sweep 0")
            << "M0 0A10 10 0 1 0 10 0" << QRectF(-5, 0, 20, kH + 10) << 13 << -1;
        // A radius of 1 cannot span a chord of 10, so it grows to 5 and gives the half circle
        // above.
        QTest::addRow("radii too small grow")
            << "M0 0A1 1 0 0 1 10 0" << QRectF(0, -5, 10, 5) << 7 << -1;
        QTest::addRow("rotated ellipse")
            << "M0 0A10 5 90 0 1 0 20" << QRectF(0, 0, 5, 20) << 7 << -1;
        // Each flag is a single digit, so "1010 0" reads as flags 1 and 0, then the end point 10,
        // 0.
        QTest::addRow("relative arc, flags packed with a number")
            << "M2 2a5 5 0 1010 0" << QRectF(2, 2, 10, 5) << 7 << -1;
        QTest::addRow("zero radius is a line")
            << "M0 0A0 5 0 0 1 10 0" << QRectF(0, 0, 10, 0) << 2 << -1;
        QTest::addRow("arc to where it is draws nothing")
            << "M0 0L4 0A5 5 0 0 1 4 0" << QRectF(0, 0, 4, 0) << 2 << -1;

        // Faults: everything before the faulty command stays, reading stops there.
        QTest::addRow("empty") << "" << QRectF() << 0 << -1;
        QTest::addRow("not starting with a move") << "L1 1" << QRectF() << 0 << 0;
        QTest::addRow("leading comma") << ",M0 0" << QRectF() << 0 << 0;
        // The offset is the end of the string, where the missing number should have been.
        QTest::addRow("missing coordinate") << "M1 1L2" << QRectF(1, 1, 0, 0) << 1 << 6;
        QTest::addRow("unknown command") << "M0 0L10 0X5 5" << QRectF(0, 0, 10, 0) << 2 << 9;
        QTest::addRow("incomplete repeat") << "M0 0L10 0 5" << QRectF(0, 0, 10, 0) << 2 << 11;
        QTest::addRow("two commas") << "M0 0L10,,0" << QRectF(0, 0, 0, 0) << 1 << 8;
        QTest::addRow("trailing comma") << "M0 0L10 0," << QRectF(0, 0, 10, 0) << 2 << 9;
        QTest::addRow("comma after a letter") << "M0 0L,1 1" << QRectF(0, 0, 0, 0) << 1 << 5;
        QTest::addRow("flag not 0 or 1") << "M0 0A5 5 0 2 1 10 0" << QRectF(0, 0, 0, 0) << 1 << 11;
        // The offset is where the number starts, not where its exponent breaks off.
        QTest::addRow("exponent without digits") << "M0 0L1e 5" << QRectF(0, 0, 0, 0) << 1 << 5;
        QTest::addRow("number out of range") << "M0 0L1e999 5" << QRectF(0, 0, 0, 0) << 1 << 5;
        QTest::addRow("number after close") << "M0 0L1 0Z5 5" << QRectF(0, 0, 1, 0) << 3 << 9;
        QTest::addRow("command without arguments at the end")
            << "M0 0L3 4 L" << QRectF(0, 0, 3, 4) << 2 << 10;
        QTest::addRow("point too far") << "M0 0L1e120 0" << QRectF(0, 0, 0, 0) << 1 << 5;
        // Each number is accepted on its own, but the sum, 1.1e100, is not. The offset points at
        // the first number of the pair.
        QTest::addRow("relative point too far")
            << "M9e99 0l2e99 0" << QRectF(9e99, 0, 0, 0) << 1 << 8;
        QTest::addRow("arc too large")
            << "M0 0A9e99 9e99 0 1 1 9e99 1" << QRectF(0, 0, 0, 0) << 1 << 5;
    }
    void reads() {
        QFETCH(QString, data);
        QFETCH(QRectF, bounds);
        QFETCH(int, elements);
        QFETCH(int, errorAt);
        const SvgPathData read = parseSvgPathData(data);
        QCOMPARE(read.errorAt, errorAt);
        QCOMPARE(read.ok(), errorAt < 0);
        QCOMPARE(read.path.elementCount(), elements);
        // Rows without elements have no outline, so their fill rule and bounds are not compared.
        if (elements > 0)
            QCOMPARE(read.path.fillRule(), Qt::OddEvenFill);
        if (elements > 0)
            QVERIFY2(near(read.path.boundingRect(), bounds),
                     qPrintable(QStringLiteral("bounds %1 %2 %3 %4")
                                    .arg(read.path.boundingRect().x())
                                    .arg(read.path.boundingRect().y())
                                    .arg(read.path.boundingRect().width())
                                    .arg(read.path.boundingRect().height())));
    }

    // Every arc ends exactly where it was asked to, so the next command starts from there.
    void arcsEndOnTheirEndPoint() {
        const SvgPathData one = parseSvgPathData(u"M3 4A2 7 33 1 0 11.5 -6.25");
        QVERIFY(one.ok());
        QCOMPARE(one.path.currentPosition(), QPointF(11.5, -6.25));
        // The second arc is relative: 11.5 - 2 = 9.5 and -6.25 + 9 = 2.75. An error in the first
        // end point would carry over into this one.
        const SvgPathData two = parseSvgPathData(u"M3 4A2 7 33 1 0 11.5 -6.25a30 1 -15 0 1 -2 9");
        QVERIFY(two.ok());
        QCOMPARE(two.path.currentPosition(), QPointF(9.5, 2.75));
    }
};

// Parsing needs no application object, so none is created.
QTEST_APPLESS_MAIN(TestSvgPathData)
#include "tst_svgpathdata.moc"

/*
 * Checks how the app's font families are chosen and applied. appFontFamilies is tested as a plain
 * function of the desktop family, the candidates and the installed families; it puts the desktop
 * family first and at most one Chinese family after it. applyAppFont is then tested on the real
 * application font.
 */
#include "common/styles/AppFont.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QTest>

using namespace vantora;

class TestAppFont : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void familyList_data() {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QStringList>("families");
        QTest::addRow("installer's family")
            << "DejaVu Sans" << QStringList{"DejaVu Sans", "Noto Sans CJK JP", "Noto Sans CJK SC"}
            << QStringList{"DejaVu Sans", "Noto Sans CJK SC"};
        // Source Han Sans SC wins although WenQuanYi Zen Hei is listed first as installed: the
        // candidates' order decides, not the database's.
        QTest::addRow("first candidate wins")
            << "Cantarell" << QStringList{"WenQuanYi Zen Hei", "Cantarell", "Source Han Sans SC"}
            << QStringList{"Cantarell", "Source Han Sans SC"};
        // Matching ignores case, and the result carries the candidate's spelling.
        QTest::addRow("database spells it otherwise")
            << "Ubuntu" << QStringList{"wenquanyi micro hei"}
            << QStringList{"Ubuntu", "WenQuanYi Micro Hei"};
        QTest::addRow("no Chinese family: desktop's fallbacks")
            << "DejaVu Sans" << QStringList{"DejaVu Sans"} << QStringList{"DejaVu Sans"};
        QTest::addRow("desktop already Chinese")
            << "Noto Sans CJK SC" << QStringList{"Noto Sans CJK SC"}
            << QStringList{"Noto Sans CJK SC"};
        QTest::addRow("no desktop family")
            << QString() << QStringList{"Noto Sans CJK SC"} << QStringList{"Noto Sans CJK SC"};
    }
    void familyList() {
        QFETCH(QString, desktop);
        QFETCH(QStringList, installed);
        QFETCH(QStringList, families);
        QCOMPARE(appFontFamilies(desktop, chineseFontCandidates(), installed), families);
    }

    // The size stays the desktop's (the design unit follows it); only the families are the app's.
    void applyKeepsTheDesktopSize() {
        const QFont before = QGuiApplication::font();
        applyAppFont();
        const QFont after = QGuiApplication::font();
        // A QFont is sized in points or in pixels and reads -1 for the other, so comparing both
        // also shows that the unit did not change.
        QCOMPARE(after.pointSizeF(), before.pointSizeF());
        QCOMPARE(after.pixelSize(), before.pixelSize());
        QCOMPARE(after.weight(), before.weight());
        QVERIFY(!after.families().isEmpty());
        // QFontInfo gives the family really in use, which may differ from the one requested.
        QCOMPARE(after.families().first(), QFontInfo(before).family());
    }
};

QTEST_MAIN(TestAppFont)
#include "tst_appfont.moc"

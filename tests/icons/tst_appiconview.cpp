/*
 * Creates the icon item from its QML file in an engine whose image provider records each request,
 * then checks which ids and pixel sizes the item asked for. The provider's lists are cleared
 * before each test, while the engine and the window are shared by the whole run. main doubles the
 * scale factor before the application exists, so requested sizes are twice the logical ones.
 */
#include "common/styles/AppIconProvider.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace vantora;

namespace {

// The provider as the app has it, noting what it was asked for.
class RecordingProvider : public AppIconProvider {
public:
    // Filled in step with sizes: the same index in both lists belongs to the same request.
    QStringList ids;
    QList<QSize> sizes;

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override {
        ids << id;
        sizes << requestedSize;
        return AppIconProvider::requestImage(id, size, requestedSize);
    }
};

} // namespace

class TestAppIconView : public QObject {
    Q_OBJECT

    QQmlEngine m_engine;
    // The engine takes ownership in addImageProvider, so this pointer is not deleted here and
    // stays valid as long as m_engine.
    RecordingProvider* m_provider = new RecordingProvider;
    QQuickWindow m_window;

    // Returns null, after logging the errors, if the QML does not compile. The properties are set
    // before creation completes, so an item is not first requested with its defaults.
    // setParentItem only places the item in the window; the caller owns it.
    std::unique_ptr<QQuickItem> make(const QVariantMap& properties) {
        QQmlComponent component(&m_engine, QUrl::fromLocalFile(QStringLiteral(APP_ICON_QML)));
        if (!component.isReady()) {
            qCritical() << component.errors();
            return nullptr;
        }
        auto* item = qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties));
        if (item)
            item->setParentItem(m_window.contentItem());
        return std::unique_ptr<QQuickItem>(item);
    }

private Q_SLOTS:
    void initTestCase() {
        m_engine.addImageProvider(QLatin1String(kAppIconProvider), m_provider);
        QCOMPARE(m_window.effectiveDevicePixelRatio(), 2.0);
    }
    void init() {
        // The pattern matches any warning that has text. It is set here because QTest drops it
        // after each test function.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        m_provider->ids.clear();
        m_provider->sizes.clear();
    }

    // The icon keeps its logical size; the image is asked for in device pixels, with every part
    // of the look in its id.
    void asksForDevicePixels() {
        const auto icon = make({{"name", "star"},
                                {"color", QColor::fromRgbF(1, 0, 0, 0.5)},
                                {"size", 18},
                                {"filled", true},
                                {"lineWidth", 1.5}});
        QVERIFY(icon);
        // An alpha of 0.5 rounds to 128, hex 80, and leads the colour; an opaque colour has six
        // digits only. The size is 18 * 2 = 36.
        QCOMPARE(m_provider->ids, QStringList{"star/1/1.5/#80ff0000"});
        QCOMPARE(m_provider->sizes, QList<QSize>{QSize(36, 36)});
        QCOMPARE(icon->width(), 18.0);
        QCOMPARE(icon->implicitWidth(), 18.0);
        QCOMPARE(icon->property("status").toInt(), 1); // Image.Ready

        icon->setProperty("color", QColor(0x12, 0x34, 0x56));
        QCOMPARE(m_provider->ids.last(), QStringLiteral("star/1/1.5/#123456"));
        icon->setProperty("size", 24);
        QCOMPARE(m_provider->sizes.last(), QSize(48, 48));
    }

    // The same look is drawn once and shared.
    void sameLookDrawnOnce() {
        const auto a = make({{"name", "add"}, {"color", QColor(Qt::black)}, {"size", 20}});
        const auto b = make({{"name", "add"}, {"color", QColor(Qt::black)}, {"size", 20}});
        QVERIFY(a && b);
        // The second item is served from the pixmap cache. No other test here asks for this look;
        // one that did could fill the cache first and leave the list empty.
        QCOMPARE(m_provider->ids, QStringList{"add/0/2/#000000"});
    }

    // No name asks for nothing; an unknown one gets a transparent image, without a warning.
    void noNameOrUnknownName() {
        const auto none = make({});
        QVERIFY(none);
        QVERIFY(m_provider->ids.isEmpty());
        QCOMPARE(none->width(), 24.0);
        const auto unknown = make({{"name", "nosuch"}});
        QVERIFY(unknown);
        QCOMPARE(m_provider->ids, QStringList{"nosuch/0/2/#000000"});
        QCOMPARE(unknown->property("status").toInt(), 1);
    }
};

int main(int argc, char** argv) {
    // Qt reads this when the application is constructed, so it must come first; QTEST_MAIN would
    // leave no place for it.
    qputenv("QT_SCALE_FACTOR", "2");
    QGuiApplication app(argc, argv);
    TestAppIconView test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_appiconview.moc"

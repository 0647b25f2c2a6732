// The link picker dialog and the editor's link buttons on a real window, under real keys and
// mouse: open, turn pages on and off, move rows by keys and by drag, save, cancel.

#include "ExtLinksSupport.h"
#include "QuickItems.h"
#include "TaskWait.h"

#include "common/core/LxCache.h"
#include "common/langs/TranslationLibrary.h"
#include "common/styles/AppStyle.h"
#include "common/web/ExtLinkPickerModel.h"
#include "modules/stockedit/StockeditExtLinks.h"
#include "utils/hud/HudQml.h"
#include "utils/hud/LxHud.h"

#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vantora;
using testsupport::centreOf;
using testsupport::waitUntil;

class TestExtLinkDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void keysToggleMoveAndSave();
    void escapeAndCancelKeepTheStoredChoice();
    void mouseTogglesPreviewsDragsAndSaves();
    void buttonsFollowTheCodeAndOpenPages();
    void shots();

private:
    bool open(bool zh = true, bool dark = false);
    QQuickItem* item(const QString& name) const {
        return testsupport::findItem(m_view->contentItem(), name);
    }
    QQuickItem* picker() const { return item(QStringLiteral("extLinkPicker")); }
    QString focused() const {
        QQuickItem* f = m_view->activeFocusItem();
        return f ? f->objectName() : QString();
    }
    void click(QQuickItem* target) {
        QVERIFY(target);
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, centreOf(target));
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(m_view.get(), k, mods); }
    // Opens the picker with the settings icon and waits until its first row has the keys.
    bool openPicker();
    bool pickerClosed() const {
        return waitUntil([this] { return lxHud().dialogCount() == 0 && !picker(); }, 5000);
    }
    LxHud& lxHud() const { return *m_hud; }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<LxCache> m_cache; // opened from m_dir
    std::unique_ptr<AppStyle> m_style;
    std::unique_ptr<LxHud> m_hud;
    extlinks::FeedbackRecorder m_feedback;
    std::unique_ptr<StockeditExtLinks> m_links;
    std::unique_ptr<QQuickView> m_view;
    QList<WebPageArgs> m_opened;
};

void TestExtLinkDialog::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
}

void TestExtLinkDialog::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    qputenv("VANTORA_DATA_DIR", m_dir->filePath(QStringLiteral("data")).toUtf8());
    m_cache.reset();
    m_cache = std::make_unique<LxCache>();
    m_cache->init();
    QVERIFY(m_cache->isOpen());
    m_opened.clear();
    m_feedback.toasts.clear();
}

void TestExtLinkDialog::cleanup() {
    m_view.reset();
    m_links.reset();
    m_hud.reset();
    m_style.reset();
    m_cache.reset();
}

bool TestExtLinkDialog::open(bool zh, bool dark) {
    setCurrentLanguage(zh ? QStringLiteral("zh_CN") : QStringLiteral("en_US"));
    m_style = std::make_unique<AppStyle>();
    m_style->setMode(dark ? AppStyle::Mode::Dark : AppStyle::Mode::Light);
    m_hud = std::make_unique<LxHud>();
    m_links = std::make_unique<StockeditExtLinks>(StockeditExtLinksServices{
        .cache = m_cache.get(),
        .feedback = &m_feedback,
        .openPage = [this](WebPageArgs page) -> QCoro::Task<bool> {
            m_opened.append(page);
            co_return true;
        },
        .loadResource = {},
    });
    m_links->setCode(QStringLiteral("sh600519"));
    m_view = std::make_unique<QQuickView>();
    QQmlContext* context = m_view->engine()->rootContext();
    context->setContextProperty("extLinks", m_links.get());
    registerHudQml(m_view->engine(), m_hud.get(), m_style.get());
    m_view->setResizeMode(QQuickView::SizeRootObjectToView);
    m_view->resize(375, 812);
    // The views' module, as the application finds it.
    m_view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    m_view->setSource(QUrl::fromLocalFile(QStringLiteral(EXTLINKS_HARNESS_QML)));
    if (m_view->status() != QQuickView::Ready) {
        for (const auto& e : m_view->errors())
            qWarning().noquote() << e.toString();
        return false;
    }
    m_view->show();
    m_view->requestActivate();
    return QTest::qWaitForWindowExposed(m_view.get()) && QTest::qWaitForWindowActive(m_view.get());
}

bool TestExtLinkDialog::openPicker() {
    QQuickItem* settings = item(QStringLiteral("extLinkSettings"));
    if (!settings)
        return false;
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, centreOf(settings));
    return waitUntil([this] { return focused() == u"extLinkCheck_kline_baidu"; }, 5000);
}

void TestExtLinkDialog::keysToggleMoveAndSave() {
    QVERIFY(open());
    QVERIFY(openPicker());
    ExtLinkPickerModel* model = m_links->picker();
    QVERIFY(model);
    QCOMPARE(model->count(), 11);

    key(Qt::Key_Space); // kline_baidu off
    QCOMPARE(model->selectedIds(), (QStringList{"jiankuan", "saolei_ths"}));
    key(Qt::Key_Down);
    QCOMPARE(focused(), "extLinkCheck_jiankuan");
    key(Qt::Key_Down, Qt::AltModifier); // jiankuan one place down, keeps the keys
    QCOMPARE(model->orderedIds().mid(0, 3), (QStringList{"kline_baidu", "saolei_ths", "jiankuan"}));
    QVERIFY(waitUntil([this] { return focused() == u"extLinkCheck_jiankuan"; }, 2000));
    key(Qt::Key_Down, Qt::AltModifier);
    key(Qt::Key_Up, Qt::AltModifier);
    QCOMPARE(model->orderedIds().mid(0, 4),
             (QStringList{"kline_baidu", "saolei_ths", "jiankuan", "saolei_essence"}));
    QVERIFY(waitUntil([this] { return focused() == u"extLinkCheck_jiankuan"; }, 2000));
    // Tab goes on to the row's eye button, then to the next row.
    key(Qt::Key_Tab);
    QCOMPARE(focused(), "extLinkPreview_jiankuan");
    key(Qt::Key_Tab);
    QCOMPARE(focused(), "extLinkCheck_saolei_essence");
    key(Qt::Key_Space); // saolei_essence on
    QCOMPARE(m_links->selectedIds(), (QStringList{"kline_baidu", "jiankuan", "saolei_ths"}));

    key(Qt::Key_Return); // Sure
    QVERIFY(pickerClosed());
    const QStringList selected{"saolei_ths", "jiankuan", "saolei_essence"};
    QCOMPARE(m_links->selectedIds(), selected);
    QCOMPARE(StockExtLinks::selectedIds(m_cache.get()), selected);
    QCOMPARE(StockExtLinks::orderedIds(m_cache.get()).mid(0, 4),
             (QStringList{"kline_baidu", "saolei_ths", "jiankuan", "saolei_essence"}));
    // The buttons follow, in the saved order.
    QVERIFY(waitUntil([this] { return item("extLinkButton_saolei_essence"); }, 2000));
    QVERIFY(!item("extLinkButton_kline_baidu"));
    QVERIFY(item("extLinkButton_saolei_ths")->x() < item("extLinkButton_jiankuan")->x());
    QVERIFY(item("extLinkButton_jiankuan")->x() < item("extLinkButton_saolei_essence")->x());
}

void TestExtLinkDialog::escapeAndCancelKeepTheStoredChoice() {
    QVERIFY(open(false));
    QVERIFY(openPicker());
    key(Qt::Key_Space);
    key(Qt::Key_Down, Qt::AltModifier);
    key(Qt::Key_Escape);
    QVERIFY(pickerClosed());
    QCOMPARE(m_links->selectedIds(), (QStringList{"kline_baidu", "jiankuan", "saolei_ths"}));
    QVERIFY(!m_cache.get()->getList(StockExtLinks::orderKey()));
    QVERIFY(!m_cache.get()->getList(StockExtLinks::selectionKey()));

    // Again, with the Cancel button reached by keys.
    QVERIFY(openPicker());
    key(Qt::Key_Space);
    QQuickItem* cancel = item("extLinkCancel");
    QVERIFY(cancel);
    QCOMPARE(cancel->property("text").toString(), "Cancel");
    cancel->forceActiveFocus(Qt::TabFocusReason);
    key(Qt::Key_Return);
    QVERIFY(pickerClosed());
    QCOMPARE(m_links->selectedIds(), (QStringList{"kline_baidu", "jiankuan", "saolei_ths"}));
    QVERIFY(!m_cache.get()->getList(StockExtLinks::selectionKey()));
}

void TestExtLinkDialog::mouseTogglesPreviewsDragsAndSaves() {
    QVERIFY(open());
    QVERIFY(openPicker());
    ExtLinkPickerModel* model = m_links->picker();

    // A click on a name turns its page on.
    QQuickItem* row = item("extLinkRow_gainian_ths");
    QVERIFY(row);
    QQuickItem* name = testsupport::findItem(row, "extLinkName");
    QVERIFY(name);
    QCOMPARE(name->property("text").toString(), "概念同");
    click(name);
    QVERIFY(model->selectedIds().contains("gainian_ths"));

    // The eye opens that page at once, for the quote's code, with the picker still open.
    click(item("extLinkPreview_dashi_em"));
    QVERIFY(waitUntil([this] { return !m_opened.isEmpty(); }, 5000));
    QCOMPARE(m_opened.first().title, "大事东");
    QVERIFY(m_opened.first().content.contains("SH600519"));
    QVERIFY(picker());

    // Dragging the first row's handle onto the fourth row puts it there.
    QQuickItem* handle = item("extLinkHandle_kline_baidu");
    QQuickItem* fourth = item("extLinkRow_saolei_essence");
    QVERIFY(handle && fourth);
    const QPoint from = centreOf(handle);
    const QPoint to(from.x(), centreOf(fourth).y());
    QTest::mousePress(m_view.get(), Qt::LeftButton, {}, from);
    for (int step = 1; step <= 6; ++step)
        QTest::mouseMove(m_view.get(), from + (to - from) * step / 6);
    QTest::mouseRelease(m_view.get(), Qt::LeftButton, {}, to);
    QCOMPARE(model->orderedIds().mid(0, 4),
             (QStringList{"jiankuan", "saolei_ths", "saolei_essence", "kline_baidu"}));

    click(item("extLinkSure"));
    QVERIFY(pickerClosed());
    QCOMPARE(m_links->selectedIds(),
             (QStringList{"jiankuan", "saolei_ths", "kline_baidu", "gainian_ths"}));
}

void TestExtLinkDialog::buttonsFollowTheCodeAndOpenPages() {
    QVERIFY(open(false));
    QQuickItem* settings = item("extLinkSettings");
    QVERIFY(settings && settings->isVisible());
    QCOMPARE(settings->property("tip").toString(), "Select related links");
    QQuickItem* kline = item("extLinkButton_kline_baidu");
    QVERIFY(kline);
    QCOMPARE(kline->property("tip").toString(), "k线百");
    QCOMPARE(kline->property("accessibleName").toString(), "k线百");

    click(kline);
    QVERIFY(waitUntil([this] { return !m_opened.isEmpty(); }, 5000));
    QCOMPARE(m_opened.first().title, "k线百");
    QCOMPARE(m_opened.first().type, WebViewType::URL);
    QVERIFY(m_opened.first().content.contains("code=600519"));

    // Not an A-share: no page buttons, the settings icon stays.
    m_links->setCode(QStringLiteral("hk00700"));
    QVERIFY(waitUntil([this] { return !item("extLinkButton_kline_baidu"); }, 2000));
    QVERIFY(item("extLinkSettings")->isVisible());
}

// Pictures of the buttons and the open picker in both themes and languages:
// EXTLINKS_SHOTS=<dir> tst_extlinkdialog shots
void TestExtLinkDialog::shots() {
    const QString dir = qEnvironmentVariable("EXTLINKS_SHOTS");
    if (dir.isEmpty())
        QSKIP("set EXTLINKS_SHOTS to a folder to take the pictures");
    QDir().mkpath(dir);
    for (const bool zh : {true, false}) {
        for (const bool dark : {false, true}) {
            QVERIFY(open(zh, dark));
            QTest::qWait(200);
            const QString tag =
                QStringLiteral("%1_%2").arg(zh ? "zh" : "en", dark ? "dark" : "light");
            QVERIFY(
                m_view->grabWindow().copy(0, 0, 375, 120).save(dir + "/buttons_" + tag + ".png"));
            QVERIFY(openPicker());
            m_links->picker()->toggle(4);
            key(Qt::Key_Down);
            QTest::qWait(400); // let the opening animation end before the picture
            const QString name = QStringLiteral("%1/picker_%2_%3.png")
                                     .arg(dir, zh ? "zh" : "en", dark ? "dark" : "light");
            QVERIFY(m_view->grabWindow().save(name));
            cleanup();
            init();
        }
    }
}

QTEST_MAIN(TestExtLinkDialog)
#include "tst_extlinkdialog.moc"

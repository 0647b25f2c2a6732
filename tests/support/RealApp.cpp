/*
 * Hosts the real application inside a test process. The constructor prepares the folders and the
 * host variables, seed() and chooseLanguage() may then store data, and create() hands a new window
 * to vantora::startApp(). The window is owned here, while the navigator, hud and cache are looked
 * up through vantora::services(). Whatever the application should find at its start has to be in
 * place before create().
 */
#include "RealApp.h"

#include "QuickItems.h"
#include "TaskWait.h"

#include "common/core/GlobalService.h"
#include "common/core/LxCache.h"
#include "common/database/AppDatabase.h"
#include "main/AppEntry.h"
#include "main/ServiceRegistry.h"
#include "routes/Navigator.h"
#include "utils/hud/LxHud.h"

#include <QDir>
#include <QQuickView>
#include <QTest>

namespace testsupport {

namespace {

// A loopback port nothing listens on: a request there fails at once, never leaves the machine.
constexpr auto kClosedHost = "http://127.0.0.1:9";

} // namespace

// Environment variables belong to the process and outlast this object, so each new RealApp points
// both hosts back at the closed port.
RealApp::RealApp() {
    QDir().mkpath(m_folders.filePath(QStringLiteral("data")));
    qputenv("VANTORA_QUOTE_HOST", kClosedHost);
    qputenv("VANTORA_DIRECTORY_HOST", kClosedHost);
}

RealApp::~RealApp() {
    stop();
}

QString RealApp::databasePath() const {
    return m_folders.filePath(QStringLiteral("data/stock_database.sqlite"));
}

bool RealApp::seed(const std::function<QCoro::Task<void>(vantora::AppDatabase& db)>& fill,
                   QString* error) {
    if (!m_folders.isValid()) {
        if (error)
            *error = QStringLiteral("no private folder");
        return false;
    }
    vantora::AppDatabase db(databasePath());
    // A named lambda: the coroutine reads its captures from this object, which therefore has to
    // live until runTask() returns. Closing inside the task finishes with the file before the
    // application opens it.
    auto run = [&]() -> QCoro::Task<void> {
        co_await fill(db);
        co_await db.close();
    };
    return runTask(run(), error);
}

void RealApp::setQuoteHost(const QString& url) {
    qputenv("VANTORA_QUOTE_HOST", url.toUtf8());
}

void RealApp::setDirectoryHost(const QString& url) {
    qputenv("VANTORA_DIRECTORY_HOST", url.toUtf8());
}

void RealApp::chooseLanguage(const QLocale& locale) {
    vantora::GlobalService settings;
    settings.init(vantora::defaultPreferenceStore(&settings));
    settings.changeLocale(locale);
}

QQuickView* RealApp::create(QSize size, const std::function<void(QQuickView*)>& prepare) {
    if (!m_folders.isValid())
        return nullptr;
    m_view = std::make_unique<QQuickView>();
    m_view->resize(size);
    if (prepare)
        prepare(m_view.get());
    vantora::startApp(m_view.get());
    return m_view.get();
}

bool RealApp::show(bool activate) {
    if (!m_view)
        return false;
    // As the application shows it: show() would drop a state set before (maximised).
    m_view->setVisible(true);
    // Exposure comes first; a false from either wait means that it timed out.
    if (!QTest::qWaitForWindowExposed(m_view.get()))
        return false;
    if (!activate)
        return true;
    m_view->requestActivate();
    return QTest::qWaitForWindowActive(m_view.get());
}

bool RealApp::start(QSize size, bool activate) {
    return create(size) && show(activate);
}

// The window goes first, so that saves made while it closes are included in the flush. The
// destructor calls this again after an explicit stop(); resetting an empty pointer does nothing.
void RealApp::stop() {
    m_view.reset();
    if (auto* cache = vantora::services().get<vantora::LxCache>())
        cache->flush();
}

QQuickItem* RealApp::item(const QString& name) const {
    return m_view ? findItem(m_view->contentItem(), name) : nullptr;
}

vantora::Navigator* RealApp::navigator() {
    return vantora::services().get<vantora::Navigator>();
}

vantora::LxHud* RealApp::hud() {
    return vantora::services().get<vantora::LxHud>();
}

// Also null when no navigator is registered.
QObject* RealApp::controller(const QString& key) {
    vantora::Navigator* nav = navigator();
    return nav ? nav->find(key) : nullptr;
}

} // namespace testsupport

/*
 * Builds the route table and carries out deep links on it. registerAppPages() copies the table
 * into the navigator; handleDeepLink() waits for the first route, has readDeepLink() sort the
 * address into a kind, and then opens a route, rebuilds the tab frame or shows a toast. Links that
 * carry a file or a stock go through rebuildTabsThenPush(), which first drops the open pages. The
 * lambdas and coroutines keep a reference to the AppContext, so it has to outlive them.
 */
#include "pages/AppPages.h"

#include "common/core/LxCache.h"
#include "common/database/DatabaseManager.h"
#include "common/langs/TranslationLibrary.h"
#include "common/services/StockNameService.h"
#include "common/web/LinkTapOpener.h"
#include "common/web/StockLinkUtils.h"
#include "modules/homestock/HomestockBinding.h"
#include "modules/stockedit/StockeditBinding.h"
#include "modules/tabs/TabsBinding.h"
#include "pages/AppContext.h"
#include "pages/AppRoutes.h"
#include "routes/DeepLink.h"
#include "utils/hud/LxHud.h"

#include <QCoro/QCoroTimer>

#include <chrono>

namespace vantora {

namespace {

int g_pollMs = 50;
int g_afterReplaceMs = 1000;
// With the 50 ms poll, 100 rounds give the first screen about 5 seconds to appear.
constexpr int kPollLimit = 100;

// moduleView("tabs", "TabsView") gives "qrc:/qt/qml/Vantora/modules/tabs/TabsView.qml".
QUrl moduleView(const char* module, const char* view) {
    return appViewUrl(
        QStringLiteral("modules/%1/%2.qml").arg(QLatin1String(module), QLatin1String(view)));
}

// The app's navigator once it shows at least its first route.
Navigator* navigationContext(const AppContext& app) {
    Navigator* nav = app.navigator;
    // A navigator with an empty stack counts as not ready, because links are opened over a first
    // route.
    return nav && nav->depth() > 0 ? nav : nullptr;
}

void toast(const AppContext& app, const QString& key, int seconds = 2) {
    if (LxHud* hud = app.hud)
        hud->showToast(vantora::tr(key), seconds);
}

// Replace-all with "/tabs", then, once the rebuilt frame has settled, push `route` on top.
QCoro::Task<void> rebuildTabsThenPush(const AppContext& app, QString route, QVariant argument) {
    if (Navigator* nav = navigationContext(app))
        nav->offAllNamed(QString::fromLatin1(kFirstRoute));
    co_await QCoro::sleepFor(std::chrono::milliseconds(g_afterReplaceMs));
    // Looked up again, since the navigator may have changed during the wait; without one the push
    // is dropped.
    if (Navigator* nav = navigationContext(app))
        nav->toNamed(route, argument);
}

} // namespace

namespace AppPages {

QUrl placeholderView() {
    return appViewUrl(QStringLiteral("routes/PlaceholderPage.qml"));
}

QList<AppPage> routes(const AppContext& app) {
    const QUrl placeholder = placeholderView();
    const QString slide = QStringLiteral("default");
    // Makes the line of a screen that shows the placeholder. Its binding is left empty, so
    // Navigator::makeEntry() creates the route without running one, and the binding and controller
    // names are only a record.
    const auto later = [&](const char* name, const char* binding, const char* controller,
                           const QString& transition = QStringLiteral("default")) {
        return AppPage{QString::fromLatin1(name),
                       QString::fromLatin1(binding),
                       {QString::fromLatin1(controller)},
                       placeholder,
                       transition,
                       {}};
    };
    // A binding lambda runs when its route is opened, not while the table is built, so it sees the
    // fields of app as they are then.
    return {
        {QStringLiteral("/tabs"),
         QStringLiteral("TabsBinding"),
         {QStringLiteral("TabsController"), QStringLiteral("HomestockController"),
          QStringLiteral("HomenoteController")},
         moduleView("tabs", "TabsView"),
         slide,
         [&app](RouteEntry& e) { tabsBinding(e, app); }},
        {QStringLiteral("/homestock"),
         QStringLiteral("HomestockBinding"),
         {QStringLiteral("HomestockController")},
         moduleView("homestock", "HomestockView"),
         slide,
         [&app](RouteEntry& e) { homestockBinding(e, app); }},
        later("/homenote", "HomenoteBinding", "HomenoteController"),
        later("/stockdetail", "StockdetailBinding", "StockdetailController"),
        later("/notedetail", "NotedetailBinding", "NotedetailController"),
        later("/splash", "SplashBinding", "SplashController"),
        later("/setting", "SettingBinding", "SettingController"),
        later("/about", "AboutBinding", "AboutController"),
        later("/simplesel", "SimpleselBinding", "SimpleselController"),
        {QStringLiteral("/stockedit"),
         QStringLiteral("StockeditBinding"),
         {QStringLiteral("StockeditController")},
         moduleView("stockedit", "StockeditView"),
         slide,
         [&app](RouteEntry& e) { stockeditBinding(e, app); }},
        later("/stocknote", "StocknoteBinding", "StocknoteController", QStringLiteral("downToUp")),
        later("/noteedit", "NoteeditBinding", "NoteeditController", QStringLiteral("zoom")),
        later("/use", "UseBinding", "UseController"),
        later("/datesource", "DatesourceBinding", "DatesourceController"),
        later("/famous", "FamousBinding", "FamousController"),
        later("/tradelist", "TradelistBinding", "TradelistController"),
        later("/messagelist", "MessagelistBinding", "MessagelistController"),
        later("/messagesetting", "MessagesettingBinding", "MessagesettingController"),
    };
}

QCoro::Task<void> handleDeepLink(const AppContext& app, QUrl uri) {
    // 1. A link may arrive before the first screen is up.
    for (int i = 0; i < kPollLimit && !navigationContext(app); ++i)
        co_await QCoro::sleepFor(std::chrono::milliseconds(g_pollMs));
    // The loop ends on success or after its last try; in the second case the link is dropped
    // without a message.
    Navigator* nav = navigationContext(app);
    if (!nav)
        co_return;

    using Kind = DeepLinkRequest::Kind;
    const DeepLinkRequest request = readDeepLink(uri);
    switch (request.kind) {
    case Kind::Nothing:
        break;
    case Kind::BadFile:
        toast(app, QStringLiteral("errorwjmbhsn"));
        break;
    case Kind::ImportFile: {
        // Files go to the data-source screen for import, once a data source exists.
        const QString selected =
            app.cache
                ? app.cache->getString(QStringLiteral("selectedDateSourceKey")).value_or(QString())
                : QString();
        // Import needs a chosen data source. Without one the pages stay as they are and the toast
        // is asked for 4 seconds instead of the default 2.
        if (selected.isEmpty()) {
            toast(app, QStringLiteral("errortishixianchushihuasjy"), 4);
            co_return;
        }
        co_await rebuildTabsThenPush(app, QStringLiteral("/datesource"),
                                     QVariant::fromValue(request.uri));
        break;
    }
    case Kind::OpenRoute:
        // Nothing has suspended since nav was read, so the pointer is still current here.
        nav->toNamed(request.route);
        break;
    case Kind::ReplaceWithTabs:
        // The arguments become the new route's argument, which TabsController::onReady() reads;
        // "#/tabs?op=nearbs" thus reaches deeplinkNearBS().
        nav->offAllNamed(QString::fromLatin1(kFirstRoute), request.arguments);
        break;
    case Kind::ShareText: {
        const std::optional<QString> code = StockNameService::detectStockCode(
            request.text, StockNameService::cachedStockMap(app.cache));
        // Checked before the rebuild, so text without a stock code costs the user no open pages.
        if (!code) {
            toast(app, QStringLiteral("weishibiedaogupiao"));
            co_return;
        }
        // The editor gets the bare code string here, while OpenStock below hands it the stored
        // stock.
        co_await rebuildTabsThenPush(app, QStringLiteral("/stockedit"), *code);
        break;
    }
    case Kind::OpenStock: {
        // Looked up as a tapped link in a note is: the stored stock opens in the editor.
        std::shared_ptr<AppDatabase> db = app.databases ? app.databases->database() : nullptr;
        // The coroutine holds db as a shared pointer, so the database stays alive during the
        // look-up below.
        if (!db)
            co_return;
        const LinkTapOpener opener;
        const LinkTapOpener::Result found =
            co_await opener.open(StockLinkUtils::stockLink(request.text), db);
        if (found.kind != LinkTapOpener::Result::Kind::Stock) {
            toast(app, QStringLiteral("gupiaobucunzai"));
            co_return;
        }
        co_await rebuildTabsThenPush(app, QStringLiteral("/stockedit"),
                                     QVariant::fromValue(*found.stock));
        break;
    }
    }
}

void setDeepLinkTimingForTesting(int navigatorPollMs, int afterReplaceMs) {
    g_pollMs = navigatorPollMs;
    g_afterReplaceMs = afterReplaceMs;
}

} // namespace AppPages

void registerAppPages(Navigator& navigator, const AppContext& app) {
    // Only the name, view, binding and transition reach the navigator; bindingName and controllers
    // stay behind. Routes are stored by name, so a repeated name would replace the earlier line.
    for (const AppPage& page : AppPages::routes(app))
        navigator.addRoute({.name = page.name,
                            .view = page.view,
                            .binding = page.binding,
                            .transition = page.transition});
}

} // namespace vantora

/*
 * Drives the tab frame by passing taps, back presses and deep-link arguments on to the list
 * controllers registered on the same route. A list is looked up by name at each use and may be
 * missing, so calls to it sit behind a null check. Operation mode flows the other way: a list's
 * isOperateChanged signal updates m_isOperate here. The view calls onReady() when it is up, which
 * feeds the route argument to dealWithDeepLink().
 */
#include "modules/tabs/TabsController.h"

#include "common/core/ListPageController.h"
#include "common/langs/TranslationLibrary.h"
#include "modules/homestock/HomestockController.h"
#include "routes/Navigator.h"
#include "routes/RouteEntry.h"

namespace vantora {

TabsController::TabsController(RouteEntry* route, QObject* parent)
    : BaseController(parent)
    , m_route(route)
    , m_navigator(route ? route->navigator() : nullptr)
    , m_back([this] {
        // Back in operation mode only leaves it.
        const bool wasOperate = m_isOperate;
        // cancelUIoP() resets m_isOperate, so the mode is saved first; read afterwards, it would
        // be false even when this press had just ended it.
        cancelUIoP();
        return wasOperate;
    }) {
    if (m_navigator && m_route)
        m_navigator->setWillPop(m_route, [this] {
            // The guard refuses the pop whatever backCommand() returns, so
            // Navigator::backCommand() does not pop the frame; closing goes through
            // closeRequested() and closeApplication().
            backCommand();
            return false;
        });
    // The frame shows its lists from the start; follow their operation mode from now on.
    listController(0);
    listController(1);
}

TabsController::~TabsController() {
    // The guard's lambda captures this, so it must go before the controller does.
    if (m_navigator && m_route)
        m_navigator->setWillPop(m_route, {});
}

ListPageController* TabsController::listController(int index) {
    if (!m_route)
        return nullptr;
    auto* list = qobject_cast<ListPageController*>(m_route->controller(
        index == 0 ? QStringLiteral("HomestockController") : QStringLiteral("HomenoteController")));
    // Repeated look-ups of one list must not connect it twice.
    if (list && !m_followed.contains(list)) {
        m_followed.append(list);
        connect(list, &ListPageController::isOperateChanged, this,
                [this, list] { setIsOperate(list->isOperate()); });
        // A list already in operation mode sends no signal for it now, so its mode is copied, but
        // only for the shown page.
        if (index == m_currentIndex)
            setIsOperate(list->isOperate());
    }
    return list;
}

HomestockController* TabsController::stockList() {
    return qobject_cast<HomestockController*>(listController(0));
}

void TabsController::setIsOperate(bool on) {
    if (m_isOperate == on)
        return;
    m_isOperate = on;
    Q_EMIT isOperateChanged();
}

void TabsController::onReady() {
    if (m_ready || !m_route)
        return;
    m_ready = true;
    const QVariant argument = m_route->argument();
    if (argument.canConvert<QVariantMap>())
        dealWithDeepLink(argument.toMap());
}

void TabsController::dealWithDeepLink(const QVariantMap& map) {
    // For example, a link ending in "#/tabs?op=search" arrives as op = search and ends in
    // deeplinkSearch(); other keys and unknown values do nothing.
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (it.key() != QLatin1String("op"))
            continue;
        const QString value = it.value().toString();
        if (value == QLatin1String("saying"))
            openDrawer();
        else if (value == QLatin1String("meetbs")) {
            if (auto* list = stockList())
                list->deeplinkMeetBS();
        } else if (value == QLatin1String("nearbs")) {
            if (auto* list = stockList())
                list->deeplinkNearBS();
        } else if (value == QLatin1String("search")) {
            if (auto* list = stockList())
                list->deeplinkSearch();
        }
    }
}

void TabsController::clickTab(int index) {
    closeDrawer();
    if (index != m_currentIndex) {
        setCurrentIndex(index);
        Q_EMIT requestJumpToPage(index);
    } else {
        if (auto* list = shownList())
            list->clickScrollToTop();
    }
}

void TabsController::setCurrentIndex(int index) {
    // Paused while m_currentIndex still names the old list. With an unchanged index the same list
    // is paused and resumed and no signal goes out.
    if (auto* list = listController(m_currentIndex))
        list->onPause();
    if (index != m_currentIndex) {
        m_currentIndex = index;
        Q_EMIT currentIndexChanged();
    }
    if (auto* list = listController(m_currentIndex))
        list->onResume();
}

void TabsController::clickOpTab(int index) {
    ListPageController* list = shownList();
    if (index == 0) {
        if (list)
            list->clickTabOpAllCheck();
        return;
    }
    if (list)
        list->clickTabOpBack();
    // Also covers a missing list, which could not report the end of the mode by signal.
    setIsOperate(false);
}

void TabsController::pushCreatePage() {
    closeDrawer();
    if (m_isOperate) {
        if (auto* list = shownList())
            list->clickTabOpBatchDelete();
        return;
    }
    if (m_navigator)
        m_navigator->toNamed(m_currentIndex == 1 ? QStringLiteral("/noteedit")
                                                 : QStringLiteral("/stockedit"));
}

void TabsController::cancelUIoP() {
    // If the stock list's signal already cleared m_isOperate, the second step is skipped;
    // otherwise clickOpTab(1) ends the mode on the shown list.
    if (auto* list = listController(0))
        list->cancelUIoP();
    if (m_isOperate)
        clickOpTab(1);
}

void TabsController::openDrawer() {
    if (auto* list = stockList())
        list->openDrawer();
}

void TabsController::closeDrawer() {
    if (auto* list = stockList())
        list->closeDrawer();
}

bool TabsController::backCommand() {
    switch (m_back.backCommand()) {
    case DoublePressBack::Outcome::Consumed:
        break;
    case DoublePressBack::Outcome::Warned:
        toast(vantora::tr(QStringLiteral("ercihoutui")));
        break;
    case DoublePressBack::Outcome::Close:
        Q_EMIT closeRequested();
        closeApplication();
        return false;
    }
    return true;
}

} // namespace vantora

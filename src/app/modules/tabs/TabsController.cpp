#include "modules/tabs/TabsController.h"

#include "common/langs/TranslationLibrary.h"
#include "routes/Navigator.h"
#include "routes/RouteEntry.h"
#include "utils/hud/LxHud.h"

namespace vantora {

namespace {
void callIfPresent(QObject* target, const char* method) {
    if (target)
        QMetaObject::invokeMethod(target, method);
}
} // namespace

TabsController::TabsController(RouteEntry* route, QObject* parent)
    : QObject(parent)
    , m_route(route)
    , m_navigator(route ? route->navigator() : nullptr)
    , m_back([this] {
        // Back in operation mode only leaves it.
        const bool wasOperate = m_isOperate;
        cancelUIoP();
        return wasOperate;
    }) {
    if (m_navigator && m_route)
        m_navigator->setWillPop(m_route, [this] {
            backCommand();
            return false;
        });
}

TabsController::~TabsController() {
    if (m_navigator && m_route)
        m_navigator->setWillPop(m_route, {});
}

QObject* TabsController::listController(int index) const {
    if (!m_route)
        return nullptr;
    return m_route->controller(index == 0 ? QStringLiteral("HomestockController")
                                          : QStringLiteral("HomenoteController"));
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
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (it.key() != QLatin1String("op"))
            continue;
        const QString value = it.value().toString();
        if (value == QLatin1String("saying"))
            openDrawer();
        else if (value == QLatin1String("meetbs"))
            callIfPresent(listController(0), "deeplinkMeetBS");
        else if (value == QLatin1String("nearbs"))
            callIfPresent(listController(0), "deeplinkNearBS");
        else if (value == QLatin1String("search"))
            callIfPresent(listController(0), "deeplinkSearch");
    }
}

void TabsController::clickTab(int index) {
    closeDrawer();
    if (index != m_currentIndex) {
        setCurrentIndex(index);
        Q_EMIT requestJumpToPage(index);
    } else {
        callIfPresent(shownList(), "clickScrollToTop");
    }
}

void TabsController::setCurrentIndex(int index) {
    callIfPresent(listController(m_currentIndex), "onPause");
    if (index != m_currentIndex) {
        m_currentIndex = index;
        Q_EMIT currentIndexChanged();
    }
    callIfPresent(listController(m_currentIndex), "onResume");
}

void TabsController::clickOpTab(int index) {
    if (index == 0) {
        callIfPresent(shownList(), "clickTabOpAllCheck");
        return;
    }
    callIfPresent(shownList(), "clickTabOpBack");
    setIsOperate(false);
}

void TabsController::pushCreatePage() {
    closeDrawer();
    if (m_isOperate) {
        callIfPresent(shownList(), "clickTabOpBatchDelete");
        return;
    }
    if (Navigator* nav = m_navigator ? m_navigator.data() : Navigator::to())
        nav->toNamed(m_currentIndex == 1 ? QStringLiteral("/noteedit")
                                         : QStringLiteral("/stockedit"));
}

void TabsController::cancelUIoP() {
    callIfPresent(listController(0), "cancelUIoP");
    if (m_isOperate)
        clickOpTab(1);
}

void TabsController::openDrawer() {
    callIfPresent(listController(0), "openDrawer");
}

void TabsController::closeDrawer() {
    callIfPresent(listController(0), "closeDrawer");
}

bool TabsController::backCommand() {
    switch (m_back.backCommand()) {
    case DoublePressBack::Outcome::Consumed:
        break;
    case DoublePressBack::Outcome::Warned:
        if (LxHud* hud = LxHud::to())
            hud->showToast(vantora::tr(QStringLiteral("ercihoutui")));
        break;
    case DoublePressBack::Outcome::Close:
        Q_EMIT closeRequested();
        closeApplication();
        return false;
    }
    return true;
}

} // namespace vantora

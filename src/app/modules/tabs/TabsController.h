#pragma once

#include "common/core/BaseController.h"
#include "modules/homestock/HomestockController.h"
#include "modules/tabs/DoublePressBack.h"

#include <QObject>
#include <QVariantMap>

namespace vantora {

class ListPageController;
class Navigator;
class RouteEntry;

// The main tab frame: which home page is shown, the operation (multi-select) mode shared by the
// two lists, the central "new" button, the drawer of the stock page and the double-back rule.
// The two list controllers live on the same route; the note list's may be absent.
class TabsController : public vantora::BaseController {
    Q_OBJECT
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(bool isOperate READ isOperate NOTIFY isOperateChanged)
    // The stock page's controller, on the same route.
    Q_PROPERTY(vantora::HomestockController* stockList READ stockList CONSTANT)
public:
    explicit TabsController(RouteEntry* route = nullptr, QObject* parent = nullptr);
    ~TabsController() override;

    int currentIndex() const { return m_currentIndex; }
    bool isOperate() const { return m_isOperate; }

    // The frame's view is ready: reads the route argument once.
    Q_INVOKABLE void onReady();
    Q_INVOKABLE void dealWithDeepLink(const QVariantMap& map);
    Q_INVOKABLE void clickTab(int index);
    Q_INVOKABLE void setCurrentIndex(int index);
    Q_INVOKABLE void clickOpTab(int index);
    Q_INVOKABLE void pushCreatePage();
    Q_INVOKABLE void cancelUIoP();
    Q_INVOKABLE void openDrawer();
    Q_INVOKABLE void closeDrawer();
    // The user's back command on the frame; true when it was taken (the frame stays).
    Q_INVOKABLE bool backCommand();

    // The list controller of a page (0 stock list, 1 note list), or null. The frame follows its
    // operation mode from the first time it is asked for.
    ListPageController* listController(int index);
    HomestockController* stockList();

Q_SIGNALS:
    void currentIndexChanged();
    void isOperateChanged();
    // The page container jumps to this page without animation.
    void requestJumpToPage(int index);
    // The double-back rule closes the application.
    void closeRequested();

private:
    void setIsOperate(bool on);
    ListPageController* shownList() { return listController(m_currentIndex); }

    // The route owns this controller and the navigator outlives its routes.
    RouteEntry* m_route;
    Navigator* m_navigator;
    int m_currentIndex = 0;
    bool m_isOperate = false;
    bool m_ready = false;
    QList<ListPageController*> m_followed; // controllers of the same route
    DoublePressBack m_back;
};

} // namespace vantora

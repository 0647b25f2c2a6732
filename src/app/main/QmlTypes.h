#pragma once

#include "common/core/BaseController.h"
#include "common/core/GlobalService.h"
#include "common/core/ListPageController.h"
#include "common/delta/NotePreviewDocument.h"
#include "common/langs/TranslationLibrary.h"
#include "common/styles/AppStyle.h"
#include "common/widget/ClipboardText.h"
#include "common/widget/StockTradeForm.h"
#include "common/widget/StockTradeListModel.h"
#include "modules/homestock/HomestockController.h"
#include "modules/homestock/HomestockListModel.h"
#include "modules/stockedit/StockeditController.h"
#include "modules/stockedit/StockeditExtLinks.h"
#include "modules/stockedit/StockeditTrades.h"
#include "modules/tabs/TabsController.h"
#include "routes/Navigator.h"
#include "routes/RouteEntry.h"
#include "utils/hud/HudDialogModel.h"
#include "utils/hud/HudQml.h"
#include "utils/hud/LxHud.h"

#include <QAbstractItemModel>
#include <QtQml/qqmlregistration.h>

// The C++ types of the module Vantora, as the views name them. The classes live in the
// subsystems' static libraries; they are declared here, in the module's own library, so the
// type registrar writes them into App.qmltypes and registers them when the module is imported.
namespace vantora::qmltypes {

// Screens: each controller is made by its route's binding and handed to its view.
struct BaseControllerQml {
    Q_GADGET
    QML_FOREIGN(vantora::BaseController)
    QML_NAMED_ELEMENT(BaseController)
    QML_UNCREATABLE("The base of every screen's controller.")
};
struct ListPageControllerQml {
    Q_GADGET
    QML_FOREIGN(vantora::ListPageController)
    QML_ANONYMOUS
};
struct HomestockControllerQml {
    Q_GADGET
    QML_FOREIGN(vantora::HomestockController)
    QML_NAMED_ELEMENT(HomestockController)
    QML_UNCREATABLE("Made by the route's binding.")
};
struct HomestockListModelQml {
    Q_GADGET
    QML_FOREIGN(vantora::HomestockListModel)
    QML_NAMED_ELEMENT(HomestockListModel)
    QML_UNCREATABLE("Owned by the stock list controller.")
};
struct TabsControllerQml {
    Q_GADGET
    QML_FOREIGN(vantora::TabsController)
    QML_NAMED_ELEMENT(TabsController)
    QML_UNCREATABLE("Made by the route's binding.")
};
struct StockeditControllerQml {
    Q_GADGET
    QML_FOREIGN(vantora::StockeditController)
    QML_NAMED_ELEMENT(StockeditController)
    QML_UNCREATABLE("Made by the route's binding.")
};
struct StockeditFormQml {
    Q_GADGET
    QML_FOREIGN(vantora::StockeditForm)
    QML_NAMED_ELEMENT(StockeditForm)
    QML_UNCREATABLE("Owned by the stock editor.")
};
struct StockeditTradesQml {
    Q_GADGET
    QML_FOREIGN(vantora::StockeditTrades)
    QML_NAMED_ELEMENT(StockeditTrades)
    QML_UNCREATABLE("Owned by the stock editor.")
};
struct StockeditExtLinksQml {
    Q_GADGET
    QML_FOREIGN(vantora::StockeditExtLinks)
    QML_NAMED_ELEMENT(StockeditExtLinks)
    QML_UNCREATABLE("Owned by the stock editor.")
};

// Navigation and feedback.
struct RouteEntryQml {
    Q_GADGET
    QML_FOREIGN(vantora::RouteEntry)
    QML_NAMED_ELEMENT(RouteEntry)
    QML_UNCREATABLE("Routes are made by the navigator.")
};
struct HudDialogModelQml {
    Q_GADGET
    QML_FOREIGN(vantora::HudDialogModel)
    QML_NAMED_ELEMENT(HudDialogModel)
    QML_UNCREATABLE("The hud owns its dialogs.")
};

// Shared widgets' C++ parts.
struct NotePreviewDocumentQml {
    Q_GADGET
    QML_FOREIGN(vantora::NotePreviewDocument)
    QML_NAMED_ELEMENT(NotePreviewDocument)
};
struct ClipboardTextQml {
    Q_GADGET
    QML_FOREIGN(vantora::ClipboardText)
    QML_NAMED_ELEMENT(ClipboardText)
};
struct StockTradeFormQml {
    Q_GADGET
    QML_FOREIGN(vantora::StockTradeForm)
    QML_NAMED_ELEMENT(StockTradeForm)
};
struct FirstRowsModelQml {
    Q_GADGET
    QML_FOREIGN(vantora::FirstRowsModel)
    QML_NAMED_ELEMENT(FirstRowsModel)
};
// Qt's model base, which no Qt module names for QML (FirstRowsModel reads one).
struct QAbstractItemModelQml {
    Q_GADGET
    QML_FOREIGN(QAbstractItemModel)
    QML_ANONYMOUS
};
struct StockTradeListModelQml {
    Q_GADGET
    QML_FOREIGN(vantora::StockTradeListModel)
    QML_NAMED_ELEMENT(StockTradeListModel)
    QML_UNCREATABLE("Made by the trades of a stock.")
};

// The app-wide objects as singletons, typed for the views and the linter. Each hands out the
// object set in qmlGlobals() by the composition root.

struct NavigatorSingleton {
    Q_GADGET
    QML_FOREIGN(vantora::Navigator)
    QML_NAMED_ELEMENT(Navigator)
    QML_SINGLETON
public:
    static Navigator* create(QQmlEngine*, QJSEngine* js) {
        return qmlGlobal(qmlGlobals().navigator, js);
    }
};

struct GlobalServiceSingleton {
    Q_GADGET
    QML_FOREIGN(vantora::GlobalService)
    QML_NAMED_ELEMENT(GlobalService)
    QML_SINGLETON
public:
    static GlobalService* create(QQmlEngine*, QJSEngine* js) {
        return qmlGlobal(qmlGlobals().settings, js);
    }
};

struct TextsSingleton {
    Q_GADGET
    QML_FOREIGN(vantora::TextsBridge)
    QML_NAMED_ELEMENT(Texts)
    QML_SINGLETON
public:
    static TextsBridge* create(QQmlEngine*, QJSEngine* js) {
        return qmlGlobal(qmlGlobals().texts, js);
    }
};

struct LxHudSingleton {
    Q_GADGET
    QML_FOREIGN(vantora::LxHud)
    QML_NAMED_ELEMENT(LxHud)
    QML_SINGLETON
public:
    static LxHud* create(QQmlEngine*, QJSEngine* js) { return qmlGlobal(qmlGlobals().hud, js); }
};

struct AppStyleSingleton {
    Q_GADGET
    QML_FOREIGN(vantora::AppStyle)
    QML_NAMED_ELEMENT(AppStyle)
    QML_SINGLETON
public:
    static AppStyle* create(QQmlEngine*, QJSEngine* js) {
        return qmlGlobal(qmlGlobals().style, js);
    }
};

} // namespace vantora::qmltypes

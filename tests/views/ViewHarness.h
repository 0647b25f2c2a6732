#pragma once

// Opens the tab frame (and in it the stock list page) in a window, with stand-in controllers and
// the real theme and texts.

#include "ViewFakes.h"

#include "common/langs/TranslationLibrary.h"
#include "common/styles/AppStyle.h"
#include "utils/hud/HudQml.h"
#include "utils/hud/LxHud.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <memory>

namespace viewfakes {

inline QQuickItem* findItem(QQuickItem* root, const QString& name) {
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// Items of that name that are visible on screen (their own and their parents' visibility).
inline QList<QQuickItem*> findVisible(QQuickItem* root, const QString& name) {
    QList<QQuickItem*> out;
    if (!root || !root->isVisible())
        return out;
    if (root->objectName() == name)
        out.append(root);
    for (QQuickItem* child : root->childItems())
        out += findVisible(child, name);
    return out;
}

inline bool shown(QQuickItem* item) {
    return item && item->isVisible() && item->opacity() > 0;
}

inline QPoint centreOf(QQuickItem* item) {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

struct Harness {
    vantora::AppStyle style;
    vantora::LxHud hud;
    Navigator navigator;
    Settings settings;
    StockController stock;
    TabsController tabs;
    std::unique_ptr<QQuickView> view;

    explicit Harness(bool zh = true, bool dark = false) {
        vantora::setCurrentLanguage(zh ? QStringLiteral("zh_CN") : QStringLiteral("en_US"));
        style.setMode(dark ? vantora::AppStyle::Mode::Dark : vantora::AppStyle::Mode::Light);
        settings.msgRedDotEnabled = true;
        stock.orderTitles = texts({"all", "chiyou", "collect", "delete"});
        stock.sortTitles = texts({"paixuBianjiRiqi", "paixuGupiaoJiage", "paixuChiyouE",
                                  "paixuShouyilv", "paixuShouyie", "paixuGupiaoDaima"});
        stock.conditionTitles = texts({"mangzumaimai", "lingjinmaimai"});
        stock.selConditionSegment = QStringLiteral("all");
        const QStringList keys{"all", "bug", "sale"};
        const QStringList titles = texts({"all", "buy", "sale"});
        for (int i = 0; i < keys.size(); ++i)
            stock.conditionSegments.append(QVariantMap{{"key", keys[i]}, {"title", titles[i]}});
        // Objects handed to QML from an invokable would otherwise belong to the engine.
        for (QObject* o : {static_cast<QObject*>(&stock), static_cast<QObject*>(&tabs)})
            QQmlEngine::setObjectOwnership(o, QQmlEngine::CppOwnership);
        tabs.stockList = &stock;
    }

    static QStringList texts(const QStringList& keys) {
        QStringList out;
        for (const QString& key : keys)
            out.append(vantora::tr(key));
        return out;
    }

    // Opens the window; false when the views do not load.
    bool open(QSize size = QSize(375, 812)) {
        view = std::make_unique<QQuickView>();
        vantora::qmlGlobals().navigator = &navigator;
        vantora::qmlGlobals().settings = &settings;
        vantora::registerHudQml(view->engine(), &hud, &style);
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(size);
        view->setInitialProperties({{"tabs", QVariant::fromValue<QObject*>(&tabs)}});
        // The views' module, as the application finds it.
        view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        view->setSource(QUrl::fromLocalFile(QStringLiteral(VIEWS_HARNESS_QML)));
        if (view->status() != QQuickView::Ready) {
            for (const auto& e : view->errors())
                qWarning().noquote() << e.toString();
            return false;
        }
        view->show();
        return QTest::qWaitForWindowExposed(view.get());
    }

    QQuickItem* root() const { return view->rootObject(); }
    // Searches the whole window, pop-ups included.
    QQuickItem* item(const QString& name) const { return findItem(view->contentItem(), name); }
    QQuickItem* list() const { return item("stockList"); }

    // The row delegate that shows this stock id, or null when it is not made.
    QQuickItem* row(qint64 stockId) const {
        QQuickItem* l = list();
        if (!l)
            return nullptr;
        auto* content = l->property("contentItem").value<QQuickItem*>();
        for (QQuickItem* child : content->childItems()) {
            if (child->isVisible() && child->property("stockId").isValid() &&
                child->property("stockId").toLongLong() == stockId)
                return child;
        }
        return nullptr;
    }

    void settle() { QTest::qWait(50); }
};

} // namespace viewfakes

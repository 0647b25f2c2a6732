#pragma once

// Opens the trade section harness in a real window, with the app's theme, texts and hud.

#include "TradesSupport.h"

#include "QuickItems.h"
#include "common/langs/TranslationLibrary.h"
#include "common/styles/AppStyle.h"
#include "modules/stockedit/StockeditTrades.h"
#include "utils/hud/HudQml.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickView>
#include <QTest>

namespace tradestest {

struct View {
    AppStyle style;
    std::unique_ptr<QQuickView> window;

    // Opens the harness with `trades` as the section's model and `lone` (roles of one card, or
    // null) as the lone card.
    bool open(LxHud* hud, QObject* trades, const QVariant& lone, QSize size = {420, 860}) {
        window = std::make_unique<QQuickView>();
        QQmlContext* context = window->engine()->rootContext();
        context->setContextProperty("tradesObject", trades);
        context->setContextProperty("loneTrade", lone);
        registerHudQml(window->engine(), hud, &style);
        window->setResizeMode(QQuickView::SizeRootObjectToView);
        window->resize(size);
        // The views' module, as the application finds it.
        window->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        window->setSource(QUrl::fromLocalFile(QStringLiteral(TRADES_HARNESS_QML)));
        if (window->status() != QQuickView::Ready) {
            for (const auto& e : window->errors())
                qWarning().noquote() << e.toString();
            return false;
        }
        window->show();
        window->requestActivate();
        return QTest::qWaitForWindowExposed(window.get()) &&
               QTest::qWaitForWindowActive(window.get());
    }

    QQuickItem* root() const { return window->rootObject(); }
    QQuickItem* item(const QString& name) const {
        return testsupport::findItem(window->contentItem(), name);
    }
};

// The roles of a card as the model gives them, for a card outside a list.
inline QVariantMap cardRoles(const StockTradeListModel& model, int row) {
    QVariantMap out;
    const auto names = model.roleNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        out.insert(QString::fromLatin1(it.value()), model.data(model.index(row), it.key()));
    return out;
}

} // namespace tradestest

#pragma once

#include "common/web/WebPageArgs.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace vantora {

class LxCache;

// One outside stock page. `url` is an address template where "xxxxxx" stands for the code, or the
// path of a local page among the application's assets. Without a code-form flag the six digits
// alone go in.
struct StockExtLink {
    QString id;
    QString label;
    QString icon;
    QString url;
    bool isLocalHtml = false;
    bool upperPrefix = false;  // SH600519
    bool lowerPrefix = false;  // sh600519
    bool suffixMarket = false; // 600519.SH
};

// What a page button loads for one stock.
struct ExtLinkResource {
    enum class Status {
        Unsupported, // not an A-share: the editor says "zanshibuzhichi"
        Ready,       // `content` is an address (URL) or the text of a local page (HTMLTEXT)
        LoadFailed,  // the local page could not be read: the editor says "jiazashibai"
    };
    Status status = Status::Unsupported;
    WebViewType type = WebViewType::URL;
    QString content;
};

// The fixed table of outside stock pages, the user's choice and order of them, and the address or
// page text for one stock.
class StockExtLinks {
public:
    static QString selectionKey() { return QStringLiteral("stock_ext_link_selection"); }
    static QString orderKey() { return QStringLiteral("stock_ext_link_order"); }

    // Every page, in table order.
    static const QList<StockExtLink>& all();
    static std::optional<StockExtLink> byId(const QString& id);
    static QStringList defaultSelectedIds();

    // Display order: the stored order (unknown ids dropped), then the rest in table order.
    static QStringList orderedIds(LxCache* cache);
    // The ids of orderedIds() that the user turned on (or the default three), in display order.
    static QStringList selectedIds(LxCache* cache);
    static void saveSelectedIds(LxCache* cache, const QStringList& ids);
    static void saveOrderedIds(LxCache* cache, const QStringList& ids);

    // The same rules on given stored values, for callers that already hold them.
    static QStringList orderedIdsFrom(const std::optional<QVariantList>& storedOrder);
    static QStringList selectedIdsFrom(const QStringList& ordered,
                                       const std::optional<QVariantList>& storedSelection);

    // Mainland A-shares only: funds (sh5…, sz1…), Hong Kong and US codes get no outside pages.
    static bool isAStock(const QString& code);

    // The code as a page wants it: SH600519, sh600519, 600519.SH or 600519.
    static QString codeForm(const StockExtLink& link, const QString& code);

    // The address or page text for `code` (for example sh600519). Local pages come from the
    // compiled-in assets, so this never waits on the disk; the task form is what screens await.
    static ExtLinkResource loadResource(const StockExtLink& link, const QString& code);
    static QCoro::Task<ExtLinkResource> buildLoadResource(StockExtLink link, QString code);

    // Puts a script setting window.APP_STOCK_CODE right after the page's first "<head>" (or in
    // front of the page). The value is written as an escaped script string, so no stored code can
    // end the string or the script element.
    static QString _injectStockCode(const QString& html, const QString& digits);
    // `text` as a double-quoted script string that is also safe inside an HTML script element.
    static QString scriptStringLiteral(const QString& text);
};

} // namespace vantora

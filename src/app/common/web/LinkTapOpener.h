#pragma once

#include "common/database/Records.h"

#include <QCoro/QCoroTask>

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace vantora {

class AppDatabase;

// Opens a link the user tapped in a note (the editor's note preview, the note screens): a web
// address (http or https) goes to the link opener at once; a stock link ("vantora://stock/<code>")
// is looked up among the stored stocks, by its lower-cased code first, then as written, and the
// screen shows what was found. Anything else is left alone.
class LinkTapOpener {
public:
    struct Result {
        enum class Kind {
            Ignored,  // neither a web address nor a stock link
            WebLink,  // handed to the link opener
            Stock,    // a stored stock: `stock` holds it
            NotStored // a stock link whose stock is not stored
        };
        Kind kind = Kind::Ignored;
        std::optional<StockItem> stock;
    };

    // `openWebLink` shows a web address (the link opener); may be empty.
    explicit LinkTapOpener(std::function<void(const QString& url)> openWebLink = {});

    // True for a web address: the screen drops the input focus before it opens.
    static bool isWebLink(const QString& target);

    // Opens `target`; a web link is opened before this returns. `db` is only read for a stock
    // link (may be null otherwise). Await it through the screen's alive() before showing a
    // found stock.
    QCoro::Task<Result> open(QString target, std::shared_ptr<AppDatabase> db) const;

private:
    std::function<void(const QString&)> m_openWebLink;
};

} // namespace vantora

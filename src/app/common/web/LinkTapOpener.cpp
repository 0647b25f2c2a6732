/*
 * Sorts a tapped link into web address, stock link or neither, and acts on it. Web addresses go to
 * the callback before any suspension; only stock links reach the database, so only they can make
 * the caller wait. The database pointer is taken by value, which keeps the database alive across
 * both lookups.
 */
#include "common/web/LinkTapOpener.h"

#include "common/database/AppDatabase.h"
#include "common/database/StockOps.h"
#include "common/web/StockLinkUtils.h"

namespace vantora {

LinkTapOpener::LinkTapOpener(std::function<void(const QString&)> openWebLink)
    : m_openWebLink(std::move(openWebLink)) {}

bool LinkTapOpener::isWebLink(const QString& target) {
    const QString lower = target.trimmed().toLower();
    return lower.startsWith(QLatin1String("http://")) ||
           lower.startsWith(QLatin1String("https://"));
}

QCoro::Task<LinkTapOpener::Result> LinkTapOpener::open(QString target,
                                                       std::shared_ptr<AppDatabase> db) const {
    target = target.trimmed();
    if (isWebLink(target)) {
        if (m_openWebLink)
            m_openWebLink(target);
        co_return Result{.kind = Result::Kind::WebLink, .stock = std::nullopt};
    }
    const std::optional<QString> code = StockLinkUtils::parseStockCodeFromLink(target);
    if (!code || code->isEmpty() || !db)
        co_return Result{};
    auto lower = StockOps::getStockItemWithTagsByCode(*db, code->toLower());
    std::optional<StockItem> row = co_await lower;
    // A second query is only worth making when lower-casing changed the code: SH600519 may be
    // tried twice, sh600519 once.
    if (!row && code->toLower() != *code) {
        auto exact = StockOps::getStockItemWithTagsByCode(*db, *code);
        row = co_await exact;
    }
    co_return Result{.kind = row ? Result::Kind::Stock : Result::Kind::NotStored, .stock = row};
}

} // namespace vantora

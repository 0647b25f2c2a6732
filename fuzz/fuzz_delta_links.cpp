// A note's document (a Delta operation list, as a file or a paste may hold it) through the stock
// linker, and any text through the link reader.
#include "common/web/StockLinkUtils.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    static const QList<vantora::StockRef> stocks = {
        {QStringLiteral("sh600519"), QStringLiteral("贵州茅台")},
        {QStringLiteral("sz000001"), QStringLiteral("平安银行")},
        {QStringLiteral("usAAPL"), QStringLiteral("苹果")},
        {QStringLiteral("hk00700"), QStringLiteral("腾讯控股")},
    };
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    const QJsonArray ops =
        doc.isArray() ? doc.array() : doc.object().value(QStringLiteral("ops")).toArray();
    const QJsonArray wrapped = vantora::StockLinkUtils::wrapStockCodesInDelta(ops, stocks);
    (void)vantora::StockLinkUtils::_clearStockCodeLinks(wrapped);
    const QString text = QString::fromUtf8(bytes);
    (void)vantora::StockLinkUtils::_splitTextWithStocks(text, stocks);
    (void)vantora::StockLinkUtils::parseStockCodeFromLink(text);
    return 0;
}

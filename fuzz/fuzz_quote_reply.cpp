// A quote reply as the server sends it: GBK bytes, decoded and parsed as a refresh does.
#include "common/https/GbkText.h"
#include "common/https/LxApi.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray body =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QString> text = vantora::decodeGbk(body);
    if (!text)
        return 0;
    try {
        const auto quotes = vantora::LxApi::parseQuotes(*text);
        for (const auto& quote : quotes)
            (void)quote.toJson();
        (void)vantora::LxApi::parseTencentStockData(*text);
    } catch (const std::exception&) {
        // A reply the parser refuses is reported as a failed refresh.
    }
    return 0;
}

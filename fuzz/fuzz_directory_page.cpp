// One page of the stock directory as the server sends it.
#include "common/services/StockNameService.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto page = vantora::StockNameService::parsePage(body);
    if (page) {
        for (const auto& pair : page->stocks)
            (void)vantora::StockNameService::detectStockCode(pair.first + pair.second);
    }
    return 0;
}

// A link handed to the app from outside (a browser, a file manager, another instance), read as
// the app reads it, and shared text searched for a stock code.
#include "common/services/StockNameService.h"
#include "routes/DeepLink.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>

// Qt warns about every path with a NUL in it; the fuzzer makes millions of them.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString link = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const vantora::DeepLinkRequest request =
        vantora::readDeepLink(vantora::deepLinkUrl(link, QStringLiteral("/tmp")));
    if (request.kind == vantora::DeepLinkRequest::Kind::ShareText)
        (void)vantora::StockNameService::detectStockCode(request.text);
    (void)vantora::StockNameService::detectStockCode(link);
    return 0;
}

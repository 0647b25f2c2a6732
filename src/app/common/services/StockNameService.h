#pragma once

#include "common/https/HttpGet.h"
#include "common/services/StockDirectory.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

namespace vantora {

class LxCache;

// The local directory of all A-share codes and names: paged download from the public
// market-centre service, kept in the key-value cache, ranked search and code recognition in text.
// Everything is static and runs on the UI thread; the cache is the caller's.
class StockNameService {
public:
    // Called after each page with (page number, stocks collected so far).
    using Progress = std::function<void(int page, int count)>;

    static constexpr int kPageSize = 100;
    static constexpr int kMaxPages = 100;
    static constexpr int kMaxSearchResults = 20;

    // Base address of the directory service (scheme and host). Defaults to
    // $VANTORA_DIRECTORY_HOST or the public service.
    static QString host();
    static void setHost(const QString& host);
    static QUrl pageUrl(int page);

    // Limits of each page's GET. A real page of 100 entries is about 20 KB.
    static http::Limits defaultPageLimits() {
        return {std::chrono::seconds(15), std::chrono::seconds(45), 1024 * 1024};
    }
    static http::Limits pageLimits();
    static void setPageLimits(http::Limits limits);

    // Downloads the directory; when anything came back, stores it and its time in `cache` and
    // makes it the in-memory directory. Returns what was downloaded (possibly empty).
    static QCoro::Task<StockDirectory> refreshStockMap(LxCache* cache, Progress onProgress = {});
    // The paged download. Never fails: an error ends it with the pages collected so far.
    static QCoro::Task<StockDirectory> fetchAllAShareStocks(Progress onProgress = {});

    // The in-memory directory, else the one in `cache` (which then stays in memory), else empty.
    static StockDirectory cachedStockMap(LxCache* cache);
    // Time of the last successful refresh, if one is stored in `cache` and readable.
    static std::optional<QDateTime> lastUpdateTime(LxCache* cache);

    // At most 20 (code, name) pairs: codes starting with the query, names starting with it,
    // codes containing it, names containing it. Case and full-width forms do not count. A query
    // with a market prefix ("sh600", "bj92", "hk00700", "hk700") is compared with the codes as
    // the quote service writes them, so it finds the stocks of that market.
    static QList<StockNamePair> search(const QString& query, const StockDirectory& directory);

    // The stock code a free text refers to, if any.
    static std::optional<QString> detectStockCode(const QString& text,
                                                  const StockDirectory& directory);

    // One page of the directory reply: the (code, name) pairs, how many array elements it had,
    // and whether it means "no more pages". Absent when the body is not a JSON array. Entries with
    // a code longer than any real one are dropped, over-long names are cut.
    struct Page {
        QList<StockNamePair> stocks;
        qsizetype elementCount = 0;
        bool last = false;
    };
    static std::optional<Page> parsePage(const QByteArray& body);

    // Tests only: forget the in-memory directory.
    static void resetForTesting();
};

} // namespace vantora

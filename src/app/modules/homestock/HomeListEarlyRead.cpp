/*
 * Starts the stock list's first read ahead of the list's own request and hands its futures over
 * later. start works out the saved query, submits one or two jobs to the database and notes its
 * issued count; take gives the futures out only if database, query and count still match.
 */
#include "modules/homestock/HomeListEarlyRead.h"

#include "common/core/LxCache.h"
#include "common/database/AppDatabase.h"
#include "common/database/DatabaseManager.h"

#include <algorithm>
#include <utility>

namespace vantora {

namespace {

bool sameQuery(const HomeListQuery& a, const HomeListQuery& b) {
    return a.order == b.order && a.byMeet == b.byMeet && a.byNear == b.byNear &&
           a.sortField == b.sortField && a.sortAscending == b.sortAscending;
}

} // namespace

HomeListQuery savedHomeListQuery(LxCache* cache) {
    // A missing cache or key gives 0, and stored values are forced into range: with max 3, 7
    // becomes 3 and -1 becomes 0.
    const auto index = [cache](const char* key, int max) {
        const qint64 v = cache ? cache->getInt(QLatin1String(key)).value_or(0) : 0;
        return int(std::clamp<qint64>(v, 0, max));
    };
    HomeListQuery query;
    query.order = index(kOrderIndexKey, 3);
    query.sortField = index(kSortIndexKey, kSortFieldCount - 1);
    query.sortAscending =
        cache ? cache->getBool(QLatin1String(kSortAscendingKey)).value_or(false) : false;
    return query;
}

void HomeListEarlyRead::start(DatabaseManager* manager, LxCache* cache) {
    if (!manager || !manager->hasDatabase())
        return;
    const std::shared_ptr<AppDatabase> db = manager->database();
    Read read;
    read.db = db;
    read.query = savedHomeListQuery(cache);
    if (headReadable(read.query)) {
        // Both jobs run on the database thread, one after the other: the whole read takes over
        // the first rows as they were built.
        auto first = std::make_shared<QList<HomeRowPtr>>();
        read.futures.first = db->submit([query = read.query, first](DbConnection& c) {
            HomeListLoad head = loadHomeListHead(c, query, kFirstScreenRows);
            *first = head.rows;
            return head;
        });
        read.futures.all = db->submit([query = read.query, first](DbConnection& c) {
            // The shared list is emptied when this job runs, not when it is submitted, so it holds
            // what the first job put there.
            return loadHomeList(c, query, std::exchange(*first, {}));
        });
    } else {
        read.futures.all =
            db->submit([query = read.query](DbConnection& c) { return loadHomeList(c, query); });
    }
    // Noted after the submits, so this read's own jobs are not mistaken for later ones.
    read.issuedAfter = db->issuedCount();
    m_read = std::move(read);
}

std::optional<HomeListEarlyRead::Taken>
HomeListEarlyRead::take(const std::shared_ptr<AppDatabase>& db, const HomeListQuery& query) {
    if (!m_read)
        return std::nullopt;
    const Read read = std::move(*m_read);
    m_read.reset();
    // An expired weak pointer locks to null, which would equal a null db, so db is checked first.
    if (!db || read.db.lock() != db || !sameQuery(read.query, query) ||
        db->issuedCount() != read.issuedAfter)
        return std::nullopt;
    return read.futures;
}

} // namespace vantora

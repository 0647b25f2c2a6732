#include "modules/homestock/HomeListEarlyRead.h"

#include "common/core/LxCache.h"
#include "common/core/ServiceRegistry.h"
#include "common/database/AppDatabase.h"
#include "common/database/DatabaseManager.h"

#include <QCoreApplication>

#include <algorithm>

namespace vantora {

namespace {

// Lives in the registry until the list takes it, or with the application.
class EarlyHomeListRead : public QObject {
public:
    using QObject::QObject;
    std::weak_ptr<AppDatabase> db;
    HomeListQuery query;
    quint64 issuedAfter = 0; // the database's issued count right after the read
    QFuture<HomeListLoad> future;
};

bool sameQuery(const HomeListQuery& a, const HomeListQuery& b) {
    return a.order == b.order && a.byMeet == b.byMeet && a.byNear == b.byNear &&
           a.sortField == b.sortField && a.sortAscending == b.sortAscending;
}

} // namespace

HomeListQuery savedHomeListQuery(LxCache* cache) {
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

void startEarlyHomeListRead(DatabaseManager* manager, LxCache* cache) {
    if (!manager || !manager->hasDatabase())
        return;
    const std::shared_ptr<AppDatabase> db = manager->database();
    auto* read = new EarlyHomeListRead(QCoreApplication::instance());
    read->db = db;
    read->query = savedHomeListQuery(cache);
    read->future =
        db->submit([query = read->query](DbConnection& c) { return loadHomeList(c, query); });
    read->issuedAfter = db->issuedCount();
    delete services().get<EarlyHomeListRead>();
    services().put(read);
}

std::optional<QFuture<HomeListLoad>> takeEarlyHomeListRead(const std::shared_ptr<AppDatabase>& db,
                                                           const HomeListQuery& query) {
    auto* read = services().get<EarlyHomeListRead>();
    if (!read)
        return std::nullopt;
    services().remove<EarlyHomeListRead>();
    const std::unique_ptr<EarlyHomeListRead> owned(read);
    if (!db || read->db.lock() != db || !sameQuery(read->query, query) ||
        db->issuedCount() != read->issuedAfter)
        return std::nullopt;
    return read->future;
}

} // namespace vantora

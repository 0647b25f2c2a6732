#pragma once

// The stock list's first read, started on the database thread as soon as the database exists,
// while the first screen is still being built. The list takes it over for its own first read
// when it asks the same database for the same rows and nothing else was issued there since.
// Where the sort allows it, the first screenful of rows is read first, on its own, so a large
// list shows its top while the rest is read.

#include "modules/homestock/HomestockRows.h"

#include <QFuture>

#include <memory>
#include <optional>

namespace vantora {

class AppDatabase;
class DatabaseManager;
class LxCache;

// Where the list keeps its chosen list and sort in the key-value cache.
inline constexpr auto kOrderIndexKey = "homestockSelectedOrderIndexKey";
inline constexpr auto kSortIndexKey = "homestockSelectedSortIndexKeyV2";
inline constexpr auto kSortAscendingKey = "homestockSortAscendingKey";

// The query the list makes first: the list and sort saved in `cache`, no condition.
HomeListQuery savedHomeListQuery(LxCache* cache);

// Kept by the composition root and handed to the list through its services.
class HomeListEarlyRead {
public:
    // Starts the read of the current database of `manager` with the saved choices of `cache`
    // (replacing one not taken yet). Does nothing without a database.
    void start(DatabaseManager* manager, LxCache* cache);

    struct Taken {
        // The first rows (loadHomeListHead), when the sort allows reading them first.
        std::optional<QFuture<HomeListLoad>> first;
        // The whole read; rows it shares with `first` are the same objects.
        QFuture<HomeListLoad> all;
    };
    // The early read when it is the read `query` asks `db` for; empty otherwise. Either way it
    // is handed out at most once.
    std::optional<Taken> take(const std::shared_ptr<AppDatabase>& db, const HomeListQuery& query);

private:
    struct Read {
        std::weak_ptr<AppDatabase> db;
        HomeListQuery query;
        quint64 issuedAfter = 0; // the database's issued count right after the read
        Taken futures;
    };
    std::optional<Read> m_read;
};

} // namespace vantora

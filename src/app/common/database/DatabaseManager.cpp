#include "common/database/DatabaseManager.h"

#include "common/core/LxCache.h"
#include "common/database/DataSourceFiles.h"
#include "common/database/Schema.h"
#include "common/langs/TranslationLibrary.h"

#include <QDir>
#include <QLoggingCategory>

namespace vantora {

namespace {
Q_LOGGING_CATEGORY(lcDataSources, "vantora.db.sources")

DatabaseManager::BoxRestore restoreDataSources(LxCache* cache) {
    using Kind = DatabaseManager::BoxRestore::Kind;
    switch (cache->recovery()) {
    case LxCache::Recovery::None:
        return {};
    case LxCache::Recovery::FromBackup:
        return {.kind = Kind::FromBackup};
    case LxCache::Recovery::Lost:
        break;
    }
    if (cache->getList(QLatin1String(kDateSourceListKey)))
        return {.kind = Kind::Lost}; // someone stored a list since; leave it
    const QVariantList list = dataSourceListFromFiles();
    if (list.isEmpty())
        return {.kind = Kind::Lost};
    const QString selected = list.first().toMap().value(QStringLiteral("name")).toString();
    cache->set(QLatin1String(kDateSourceListKey), list);
    cache->set(QLatin1String(kSelectedDateSourceKey), selected);
    qCWarning(lcDataSources) << "rebuilt the data-source list from" << list.size()
                             << "files; selected" << selected;
    return {.kind = Kind::Rebuilt, .selected = selected, .sources = int(list.size())};
}
} // namespace

DatabaseManager::DatabaseManager(QObject* parent)
    : QObject(parent) {}

DatabaseManager::~DatabaseManager() = default;

void DatabaseManager::init(LxCache* cache) {
    m_restore = cache ? restoreDataSources(cache) : BoxRestore{};
    const QString path = _defaultDbPath(cache);
    m_database = std::make_shared<AppDatabase>(path);
    m_path = path;
    checkSchema();
}

void DatabaseManager::checkSchema() {
    std::weak_ptr<AppDatabase> checked = m_database;
    QCoro::connect(newerSchemaOf(m_database), this, [this, checked](int version) {
        if (version <= 0 || checked.lock() != m_database)
            return;
        qCWarning(lcDataSources) << "the data source" << m_path << "has schema version" << version
                                 << "(newer than this build's); opened read-only";
        Q_EMIT openedReadOnly(userMessage(DatabaseError::Kind::NewerSchema));
    });
}

QCoro::Task<int> DatabaseManager::newerSchemaOf(std::shared_ptr<AppDatabase> database) {
    try {
        auto probe = database->run(schema::newerSchemaVersion);
        co_return co_await probe;
    } catch (...) {
        // A file that does not open is explained by the first screen that reads it.
        co_return 0;
    }
}

std::shared_ptr<AppDatabase> DatabaseManager::database() const {
    if (!m_database)
        throw DatabaseError(QStringLiteral("Database not initialized"));
    return m_database;
}

void DatabaseManager::useDatabase(std::shared_ptr<AppDatabase> database, QString path) {
    m_database = std::move(database);
    m_path = std::move(path);
    Q_EMIT databaseChanged();
}

QCoro::Task<void> DatabaseManager::switchDatabase(QString path) {
    if (std::shared_ptr<AppDatabase> old = m_database) {
        auto closing = old->close();
        co_await closing;
    }
    m_database = std::make_shared<AppDatabase>(path);
    m_path = path;
    Q_EMIT databaseChanged();
    checkSchema();
}

QString DatabaseManager::boxRestoreMessage(const BoxRestore& restore) {
    switch (restore.kind) {
    case BoxRestore::Kind::None:
        return {};
    case BoxRestore::Kind::FromBackup:
        return vantora::tr(QStringLiteral("storageBoxRestoredFromCopy"));
    case BoxRestore::Kind::Rebuilt:
        return vantora::trArgs(QStringLiteral("storageBoxRebuilt"),
                               {QString::number(restore.sources), restore.selected});
    case BoxRestore::Kind::Lost:
        return vantora::tr(QStringLiteral("storageBoxLost"));
    }
    return {};
}

QString DatabaseManager::_defaultDbPath(LxCache* cache) {
    const QString local = loadLocalDbPath(cache);
    if (!local.isEmpty())
        return local;
    return QDir(appDataDir()).filePath(QLatin1String(kDefaultDbFileName));
}

QString DatabaseManager::loadLocalDbPath(LxCache* cache) {
    if (!cache)
        return {};
    const QString name =
        cache->getString(QLatin1String(kSelectedDateSourceKey)).value_or(QString());
    if (name.isEmpty())
        return {};
    const auto list = cache->getList(QLatin1String(kDateSourceListKey));
    if (!list)
        return {};
    for (const QVariant& entry : *list) {
        const QVariantMap map = entry.toMap();
        if (map.value(QStringLiteral("name")).toString() != name)
            continue;
        const QString path = map.value(QStringLiteral("path")).toString();
        if (path.isEmpty() || isInsideDataDir(path))
            return path;
        qCWarning(lcDataSources) << "refused the stored path of" << name
                                 << "outside the data directory:" << path;
        return {};
    }
    return {};
}

} // namespace vantora

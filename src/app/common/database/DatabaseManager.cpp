#include "common/database/DatabaseManager.h"

#include "common/core/LxCache.h"
#include "common/database/DataSourceFiles.h"

#include <QDir>

namespace vantora {

DatabaseManager::DatabaseManager(QObject* parent)
    : QObject(parent) {}

DatabaseManager::~DatabaseManager() = default;

void DatabaseManager::init() {
    const QString path = _defaultDbPath();
    m_database = std::make_shared<AppDatabase>(path);
    m_path = path;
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
}

QString DatabaseManager::_defaultDbPath() {
    const QString local = loadLocalDbPath();
    if (!local.isEmpty())
        return local;
    return QDir(appDataDir()).filePath(QLatin1String(kDefaultDbFileName));
}

QString DatabaseManager::loadLocalDbPath() {
    LxCache* cache = LxCache::getInstance();
    const QString name =
        cache->getString(QLatin1String(kSelectedDateSourceKey)).value_or(QString());
    if (name.isEmpty())
        return {};
    const auto list = cache->getList(QLatin1String(kDateSourceListKey));
    if (!list)
        return {};
    for (const QVariant& entry : *list) {
        const QVariantMap map = entry.toMap();
        if (map.value(QStringLiteral("name")).toString() == name)
            return map.value(QStringLiteral("path")).toString();
    }
    return {};
}

} // namespace vantora

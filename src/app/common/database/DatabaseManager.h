#pragma once

// Holder of the current database object and its file. Created once at start-up and put in the
// service registry; controllers take database() when they need it.

#include "common/database/AppDatabase.h"

#include <QObject>
#include <QString>

#include <memory>

namespace vantora {

class DatabaseManager : public QObject {
    Q_OBJECT
public:
    explicit DatabaseManager(QObject* parent = nullptr);
    ~DatabaseManager() override;

    // Creates the database object of the selected data source (the file opens on first use).
    void init();

    // The current database; throws DatabaseError("Database not initialized") before init().
    std::shared_ptr<AppDatabase> database() const;
    bool hasDatabase() const { return bool(m_database); }
    QString path() const { return m_path; }

    // Makes `database` (already open elsewhere, e.g. by a test or a tool) the current one.
    void useDatabase(std::shared_ptr<AppDatabase> database, QString path = QString());
    // Closes the current database, waits for the close, then opens `path` and notifies.
    QCoro::Task<void> switchDatabase(QString path);

    // loadLocalDbPath() when not empty, else the default file in the data directory.
    static QString _defaultDbPath();
    // The path of the selected data source in the stored list, or "".
    static QString loadLocalDbPath();

Q_SIGNALS:
    void databaseChanged();

private:
    std::shared_ptr<AppDatabase> m_database;
    QString m_path;
};

} // namespace vantora

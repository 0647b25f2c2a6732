#pragma once

// Holder of the current database object and its file. Created once at start-up by the
// composition root and handed to the controllers, which take database() when they need it.

#include "common/core/DatabaseSource.h"
#include "common/database/AppDatabase.h"

#include <QObject>
#include <QString>

#include <memory>

namespace vantora {

class LxCache;

class DatabaseManager : public QObject, public DatabaseSource {
    Q_OBJECT
public:
    explicit DatabaseManager(QObject* parent = nullptr);
    ~DatabaseManager() override;

    // What start-up had to do because the key-value box (which holds the data-source list) was
    // damaged.
    struct BoxRestore {
        enum class Kind {
            None,
            FromBackup, // the box came back whole from its copy
            Rebuilt,    // box and copy lost; the list was made again from the files on disk
            Lost,       // box and copy lost, and no data-source file to rebuild the list from
        };
        Kind kind = Kind::None;
        QString selected; // Rebuilt: the data source selected now
        int sources = 0;  // Rebuilt: entries in the new list
    };

    // The selected data source could not be opened as the box stores it, so the default file
    // was opened instead.
    struct Fallback {
        enum class Reason {
            None,
            NotListed,         // no entry of the list has the selected name
            NoPath,            // the entry of that name names no file
            Unreadable,        // the selection, the list or the entry is not of the stored kind
            OutsideDataFolder, // the entry's file is not directly inside the data folder
        };
        Reason reason = Reason::None;
        QString selected; // the selected name, as far as it could be read
    };

    // What the user is told at start-up about the data source that opened: the text (empty when
    // there is nothing to tell) and the other data sources they may open instead, as list
    // entries {name, path} (at most kMaxOffered, newest file first).
    struct StartNotice {
        QString text;
        QVariantList others;
    };
    static constexpr int kMaxOffered = 5;

    // Creates the database object of the selected data source (the file opens on first use).
    // When the box had to start empty, the data-source list is first rebuilt from the
    // "vantora_*.db" files and the most recently written one is selected: it is the likeliest
    // to be the one the user was working in. The list lives in `cache`.
    void init(LxCache* cache);

    BoxRestore boxRestore() const { return m_restore; }
    Fallback fallback() const { return m_fallback; }
    // In the current language.
    StartNotice startNotice() const;
    // Makes `entry` (one of startNotice().others) the selected data source and switches to it.
    // A list the box could not read is replaced by the one made from the files on disk.
    QCoro::Task<void> openOffered(QVariantMap entry);
    // The text that tells the user what was restored, in the current language; "" for None.
    static QString boxRestoreMessage(const BoxRestore& restore);

    // The current database; throws DatabaseError("Database not initialized") before init().
    std::shared_ptr<AppDatabase> database() const;
    std::shared_ptr<AppDatabase> currentDatabase() const override { return database(); }
    bool hasDatabase() const { return bool(m_database); }
    QString path() const { return m_path; }

    // Makes `database` (already open elsewhere, e.g. by a test or a tool) the current one.
    void useDatabase(std::shared_ptr<AppDatabase> database, QString path = QString());
    // Closes the current database, waits for the close, then opens `path` and notifies.
    QCoro::Task<void> switchDatabase(QString path);

    // loadLocalDbPath() when not empty, else the default file in the data directory.
    static QString _defaultDbPath(LxCache* cache);
    // The path of the selected data source in the list stored in `cache`, or "". A stored path
    // outside the data directory is refused (""), so the default file opens instead.
    static QString loadLocalDbPath(LxCache* cache);
    // The same, and why the stored selection could not be taken when it could not.
    static QString loadLocalDbPath(LxCache* cache, Fallback* fallback);

Q_SIGNALS:
    void databaseChanged();
    // The file opened by init() or switchDatabase() was written by a newer build: it is open
    // read-only. `message` tells the user so, in the current language.
    void openedReadOnly(const QString& message);

private:
    // Opens the file at once to learn whether it is of a newer schema (openedReadOnly).
    void checkSchema();
    QCoro::Task<int> newerSchemaOf(std::shared_ptr<AppDatabase> database);

    std::shared_ptr<AppDatabase> m_database;
    QString m_path;
    BoxRestore m_restore;
    Fallback m_fallback;
    LxCache* m_cache = nullptr;
};

} // namespace vantora

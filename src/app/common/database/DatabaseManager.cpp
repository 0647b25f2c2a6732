/*
 * Picks the database file at start-up from the name and list stored in the cache, holds the
 * current database object and replaces it on a switch. init() first rebuilds a lost list from the
 * files on disk, then looks up the selected path, and keeps the outcome of the two steps in
 * m_restore and m_fallback. startNotice() turns these into the text and the alternatives shown to
 * the user; openOffered() stores the user's choice, clears both and switches. The check for a
 * newer schema runs asynchronously after the object is in place and reports through a signal.
 */
#include "common/database/DatabaseManager.h"

#include "common/core/LxCache.h"
#include "common/database/DataSourceFiles.h"
#include "common/database/Schema.h"
#include "common/langs/TranslationLibrary.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>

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
    // The list is sorted newest first, so this selects the most recently written file.
    const QString selected = list.first().toMap().value(QStringLiteral("name")).toString();
    // List and selection are stored together: with no selected name, loadLocalDbPath() would
    // ignore the new list and the default file would open.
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
    // Kept as a plain pointer for startNotice() and openOffered(), so the cache must outlive their
    // use of it. Null is accepted: nothing is restored and the default file is chosen.
    m_cache = cache;
    // Must come before loadLocalDbPath(), which reads the two keys that a rebuild writes.
    m_restore = cache ? restoreDataSources(cache) : BoxRestore{};
    m_fallback = {};
    QString path = loadLocalDbPath(cache, &m_fallback);
    if (path.isEmpty())
        path = QDir(appDataDir()).filePath(QLatin1String(kDefaultDbFileName));
    m_database = std::make_shared<AppDatabase>(path);
    m_path = path;
    checkSchema();
}

void DatabaseManager::checkSchema() {
    // A weak pointer, so that waiting for the answer does not itself keep a replaced database
    // alive. If a switch happens meanwhile, lock() gives null or the old object, neither equals
    // m_database, and the late answer is dropped instead of being reported for the new file.
    std::weak_ptr<AppDatabase> checked = m_database;
    QCoro::connect(newerSchemaOf(m_database), this, [this, checked](int version) {
        if (version <= 0 || checked.lock() != m_database)
            return;
        qCWarning(lcDataSources) << "the data source" << m_path << "has schema version" << version
                                 << "(newer than this build's); opened read-only";
        Q_EMIT openedReadOnly(userMessage(DatabaseError::Kind::NewerSchema));
    });
}

// Gives the newer schema version, or 0 when the check fails, which checkSchema() treats as nothing
// to report. The shared pointer is taken by value so that the coroutine holds the database until
// the answer is in.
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

// Unlike switchDatabase(), this neither closes the previous database nor checks the schema of the
// new one.
void DatabaseManager::useDatabase(std::shared_ptr<AppDatabase> database, QString path) {
    m_database = std::move(database);
    m_path = std::move(path);
    Q_EMIT databaseChanged();
}

// The path is taken by value because the coroutine still needs it after the wait, when a caller's
// string might be gone.
QCoro::Task<void> DatabaseManager::switchDatabase(QString path) {
    if (std::shared_ptr<AppDatabase> old = m_database) {
        auto closing = old->close();
        // The members change only after the close has finished. If it throws, the lines below do
        // not run: m_database and m_path stay as they were and no signal is sent.
        co_await closing;
    }
    m_database = std::make_shared<AppDatabase>(path);
    m_path = path;
    // Sent once object and path are both set, so a slot that calls database() or path() gets the
    // new ones, and before the schema check, so openedReadOnly for this file comes later.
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
    return loadLocalDbPath(cache, nullptr);
}

QString DatabaseManager::loadLocalDbPath(LxCache* cache, Fallback* fallback) {
    using Reason = Fallback::Reason;
    // An empty result can mean that nothing was selected or that the selection was refused; only
    // the reason tells them apart. Each return below goes through give(), so the caller's fallback
    // is filled in on success too, with Reason::None.
    Fallback found;
    const auto give = [&](Reason reason, QString path = {}) {
        found.reason = reason;
        if (reason != Reason::None)
            qCWarning(lcDataSources) << "the selected data source" << found.selected
                                     << "cannot be opened as stored:" << int(reason);
        if (fallback)
            *fallback = found;
        return path;
    };
    if (!cache)
        return give(Reason::None);
    // The box is a plain file anything can have written: every value is checked for its kind.
    const std::optional<QVariant> selected = cache->get(QLatin1String(kSelectedDateSourceKey));
    if (!selected)
        return give(Reason::None);
    if (selected->typeId() != QMetaType::QString)
        return give(Reason::Unreadable);
    found.selected = selected->toString();
    // An empty name counts as no selection, not as a damaged one, so the default file opens
    // without a notice.
    if (found.selected.isEmpty())
        return give(Reason::None);
    const std::optional<QVariant> stored = cache->get(QLatin1String(kDateSourceListKey));
    if (!stored)
        return give(Reason::NotListed);
    if (stored->typeId() != QMetaType::QVariantList)
        return give(Reason::Unreadable);
    // A damaged entry does not end the search. With the list [5, {name: a, path: ...}] and a
    // selected, the 5 sets this flag and the second entry still decides the result; with b
    // selected nothing matches, and the result is Unreadable instead of NotListed.
    bool unreadable = false;
    for (const QVariant& entry : stored->toList()) {
        if (entry.typeId() != QMetaType::QVariantMap) {
            unreadable = true;
            continue;
        }
        const QVariantMap map = entry.toMap();
        const QVariant name = map.value(QStringLiteral("name"));
        if (name.typeId() != QMetaType::QString) {
            unreadable = true;
            continue;
        }
        // The first entry with the selected name settles the result, good or bad; a later
        // duplicate of that name is not tried.
        if (name.toString() != found.selected)
            continue;
        const QVariant path = map.value(QStringLiteral("path"));
        // A missing or empty path is NoPath, while a path of another type is Unreadable; the type
        // test stands between the two because toString() would convert a number to text.
        if (!path.isValid())
            return give(Reason::NoPath);
        if (path.typeId() != QMetaType::QString)
            return give(Reason::Unreadable);
        if (path.toString().isEmpty())
            return give(Reason::NoPath);
        if (isInsideDataDir(path.toString()))
            return give(Reason::None, path.toString());
        qCWarning(lcDataSources) << "refused the stored path of" << found.selected
                                 << "outside the data directory:" << path.toString();
        return give(Reason::OutsideDataFolder);
    }
    // An entry the box could not read may have been the selected one.
    return give(unreadable ? Reason::Unreadable : Reason::NotListed);
}

namespace {
// The data sources the user may open instead of `opened`: the sound entries of the stored list
// whose file is there, or the files on disk when the list is unreadable or none of its entries
// can be opened.
QVariantList offeredSources(LxCache* cache, const QString& opened) {
    QVariantList candidates;
    if (cache) {
        const std::optional<QVariant> stored = cache->get(QLatin1String(kDateSourceListKey));
        if (stored && stored->typeId() == QMetaType::QVariantList)
            candidates = stored->toList();
    }
    // Read from disk even when the stored list has entries, as it may be needed for the second
    // pass below.
    const QVariantList fromFiles = dataSourceListFromFiles();
    if (candidates.isEmpty())
        candidates = fromFiles;
    // The stored entries first; when none of them can be opened (every path outside the data
    // folder, say, after the folder was copied elsewhere), the files that are there.
    QVariantList out;
    const auto take = [&](const QVariantList& entries) {
        for (const QVariant& entry : entries) {
            if (entry.typeId() != QMetaType::QVariantMap)
                continue;
            const QVariantMap map = entry.toMap();
            const QVariant name = map.value(QStringLiteral("name"));
            const QVariant path = map.value(QStringLiteral("path"));
            // `opened` must already be a cleaned path, as startNotice() passes it, or the file in
            // use could be offered again. An entry whose file has been deleted is left out too.
            if (name.typeId() != QMetaType::QString || path.typeId() != QMetaType::QString ||
                name.toString().isEmpty() || QDir::cleanPath(path.toString()) == opened ||
                !isInsideDataDir(path.toString()) || !QFileInfo::exists(path.toString()))
                continue;
            out.append(QVariantMap{{QStringLiteral("name"), name}, {QStringLiteral("path"), path}});
        }
    };
    take(candidates);
    // Skipped when the first pass already went through the files on disk, since the same entries
    // would fail again.
    if (out.isEmpty() && candidates != fromFiles)
        take(fromFiles);
    // Newest file first, as the user most likely worked in it last.
    std::stable_sort(out.begin(), out.end(), [](const QVariant& a, const QVariant& b) {
        return QFileInfo(a.toMap().value(QStringLiteral("path")).toString()).lastModified() >
               QFileInfo(b.toMap().value(QStringLiteral("path")).toString()).lastModified();
    });
    // Cut only after sorting, so the oldest files are the ones dropped: of seven sources the five
    // newest stay.
    if (out.size() > DatabaseManager::kMaxOffered)
        out.resize(DatabaseManager::kMaxOffered);
    return out;
}

QString fallbackReasonText(DatabaseManager::Fallback::Reason reason) {
    using Reason = DatabaseManager::Fallback::Reason;
    switch (reason) {
    case Reason::NotListed:
        return vantora::tr(QStringLiteral("storageSourceNotListed"));
    case Reason::NoPath:
        return vantora::tr(QStringLiteral("storageSourceNoPath"));
    case Reason::Unreadable:
        return vantora::tr(QStringLiteral("storageSourceUnreadable"));
    case Reason::OutsideDataFolder:
        return vantora::tr(QStringLiteral("storageSourceOutside"));
    case Reason::None:
        break;
    }
    return {};
}
} // namespace

DatabaseManager::StartNotice DatabaseManager::startNotice() const {
    StartNotice notice;
    // Cleaned here because offeredSources() compares it with cleaned entry paths.
    const QString opened = QDir::cleanPath(m_path);
    if (m_fallback.reason != Fallback::Reason::None) {
        const QString selected = m_fallback.selected.isEmpty()
                                     ? vantora::tr(QStringLiteral("storageSourceUnknownName"))
                                     : m_fallback.selected;
        notice.text = vantora::trArgs(QStringLiteral("storageSourceFallback"),
                                      {selected, fallbackReasonText(m_fallback.reason),
                                       vantora::tr(QStringLiteral("storageSourceDefault"))});
        // A box restored from its copy may have brought a bad selection with it: both are told.
        if (m_restore.kind != BoxRestore::Kind::None)
            notice.text = boxRestoreMessage(m_restore) + QLatin1Char('\n') + notice.text;
    } else {
        notice.text = boxRestoreMessage(m_restore);
    }
    // No restore and no fallback leave the text empty, and then the disk is not searched for
    // alternatives.
    if (notice.text.isEmpty())
        return notice;
    // The offer below follows a fallback text after a space, but starts a new line after a restore
    // message that stands alone.
    notice.others = offeredSources(m_cache, opened);
    // The offer is made only when there is something to open.
    if (!notice.others.isEmpty())
        notice.text += QLatin1Char(m_fallback.reason == Fallback::Reason::None ? '\n' : ' ') +
                       vantora::tr(QStringLiteral("storageSourceOffer"));
    return notice;
}

QCoro::Task<void> DatabaseManager::openOffered(QVariantMap entry) {
    const QString name = entry.value(QStringLiteral("name")).toString();
    const QString path = entry.value(QStringLiteral("path")).toString();
    // Checked again before anything is stored, so an entry with an empty name or a path outside
    // the data folder leaves the cache and the current database untouched.
    if (name.isEmpty() || !isInsideDataDir(path))
        co_return;
    if (m_cache) {
        const std::optional<QVariant> stored = m_cache->get(QLatin1String(kDateSourceListKey));
        // Name and path must both match within one entry. If the stored list has the name with a
        // path outside the data folder, storing the name alone would make the next start refuse
        // that path again, so the list is replaced by the one from disk.
        bool listed = false;
        if (stored && stored->typeId() == QMetaType::QVariantList) {
            for (const QVariant& e : stored->toList())
                listed = listed || (e.typeId() == QMetaType::QVariantMap &&
                                    e.toMap().value(QStringLiteral("name")) == name &&
                                    e.toMap().value(QStringLiteral("path")) == path);
        }
        // The stored list is left alone unless it could not have opened this choice again.
        if (!listed)
            m_cache->set(QLatin1String(kDateSourceListKey), dataSourceListFromFiles());
        // Stored before the switch, so the next init() finds the choice even if closing the old
        // database fails.
        m_cache->set(QLatin1String(kSelectedDateSourceKey), name);
    }
    // These describe the start-up that the user has now answered; once cleared, startNotice()
    // returns an empty notice.
    m_fallback = {};
    m_restore = {};
    auto switching = switchDatabase(path);
    co_await switching;
}

} // namespace vantora

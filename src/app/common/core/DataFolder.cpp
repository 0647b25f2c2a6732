/*
 * Moves the entries of one data folder into another and then corrects the absolute paths stored in
 * the box file there. moveLegacyDataFolder() picks the two folders, moveDataFolder() checks them
 * and runs the steps, and moveEntries() records in one DataFolderMove what went and what stayed.
 * The list of moved entries decides which stored paths change, so the box can only be rewritten
 * after the move.
 */
#include "common/core/DataFolder.h"

#include "common/core/Logging.h"
#include "common/core/LxCache.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace vantora {

namespace {

// Descends only into folders that exist on both sides. A folder whose name is free at the target
// is renamed whole, so it appears in out->moved once, without its contents.
void moveEntries(const QString& from, const QString& to, const QString& skip, DataFolderMove* out) {
    const QFileInfoList entries = QDir(from).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString source = entry.filePath();
        const QString target = QDir(to).filePath(entry.fileName());
        // exists() follows links and is false for a broken one, so the test for a free name below
        // also asks isSymLink().
        const QFileInfo there(target);
        // When /d/v/v moves into /d/v, an entry /d/v/v/v would land on /d/v/v, the very folder
        // being emptied.
        if (QDir::cleanPath(target) == skip) {
            // The old folder sits inside the new one; an entry named like it stays.
            out->kept << source;
            qCWarning(lcCore) << "data folder move: left" << source << "where it is";
        } else if (!there.exists() && !there.isSymLink()) {
            if (QFile::rename(source, target)) {
                out->moved << source;
            } else {
                out->kept << source;
                qCWarning(lcCore) << "data folder move: cannot move" << source << "to" << target;
            }
        } else if (entry.isDir() && !entry.isSymLink() && there.isDir() && !there.isSymLink()) {
            moveEntries(source, target, skip, out);
            QDir().rmdir(source); // only when everything inside went
        } else {
            out->kept << source;
            qCWarning(lcCore) << "data folder move:" << target << "already exists; kept" << source;
        }
    }
}

// With /d/v/v/db moved from /d/v/v to /d/v, the text /d/v/v/db/x becomes /d/v/db/x. A path into a
// kept entry matches nothing in the list and stays valid as it is.
QString rewritten(const QString& text, const QString& from, const QString& to,
                  const QStringList& moved) {
    // The added slash keeps a sibling such as /d/v/v2 from matching /d/v/v.
    if (!text.startsWith(from + QLatin1Char('/')))
        return text;
    for (const QString& old : moved) {
        if (text == old || text.startsWith(old + QLatin1Char('/')))
            return to + text.mid(from.size());
    }
    return text;
}

// Rebuilds nested arrays and maps with their strings rewritten. The changed flag is set but not
// reset here, so one hit at any depth marks the whole tree. Map keys and other value types pass
// through as they are.
QCborValue rewriteValue(const QCborValue& value, const QString& from, const QString& to,
                        const QStringList& moved, bool* changed) {
    if (value.isString()) {
        const QString text = value.toString();
        const QString now = rewritten(text, from, to, moved);
        if (now == text)
            return value;
        *changed = true;
        return now;
    }
    if (value.isArray()) {
        QCborArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i)
            array[i] = rewriteValue(array.at(i), from, to, moved, changed);
        return array;
    }
    if (value.isMap()) {
        QCborMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            it.value() = rewriteValue(it.value(), from, to, moved, changed);
        return map;
    }
    return value;
}

// The box stores absolute paths (the list of data sources); point those into moved entries at
// their new place. A box that does not decode is left alone for the cache to deal with.
bool rewriteBoxPaths(const QString& boxPath, const QString& from, const QString& to,
                     const QStringList& moved) {
    QFile file(boxPath);
    if (moved.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    QCborParserError error;
    const QCborValue root = QCborValue::fromCbor(file.readAll(), &error);
    file.close();
    if (error.error != QCborError::NoError || !root.isMap())
        return false;
    bool changed = false;
    const QCborValue updated = rewriteValue(root, from, to, moved, &changed);
    if (!changed)
        return false;
    // QSaveFile writes to a temporary file and replaces the box only on commit, so a failed write
    // leaves the old box whole.
    QSaveFile save(boxPath);
    if (!save.open(QIODevice::WriteOnly) || save.write(updated.toCbor()) < 0 || !save.commit()) {
        qCWarning(lcCore) << "data folder move: cannot update the paths in" << boxPath;
        return false;
    }
    return true;
}

} // namespace

QString legacyAppDataDir() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/vantora/vantora");
}

DataFolderMove moveDataFolder(const QString& fromDir, const QString& toDir) {
    DataFolderMove result;
    // Both paths need the same clean absolute form, because the later checks compare them as plain
    // text.
    const QString from = QDir::cleanPath(QDir(fromDir).absolutePath());
    const QString to = QDir::cleanPath(QDir(toDir).absolutePath());
    if (from == to || !QFileInfo(from).isDir() || QFileInfo(from).isSymLink())
        return result;
    if (!QDir().mkpath(to)) {
        qCWarning(lcCore) << "data folder move: cannot create" << to;
        return result;
    }
    moveEntries(from, to, from, &result);
    result.boxUpdated =
        rewriteBoxPaths(QDir(to).filePath(QLatin1String(kBoxFileName)), from, to, result.moved);
    // rmdir() refuses a folder that is not empty, so kept entries also keep the old folder.
    if (QDir().rmdir(from))
        qCInfo(lcCore) << "moved the data folder" << from << "to" << to;
    else if (!result.kept.isEmpty())
        qCWarning(lcCore) << "data folder move:" << result.kept.size() << "entries stay in" << from;
    return result;
}

DataFolderMove moveLegacyDataFolder() {
    if (!qEnvironmentVariableIsEmpty("VANTORA_DATA_DIR"))
        return {};
    const QString legacy = legacyAppDataDir();
    if (!QFileInfo::exists(legacy))
        return {};
    return moveDataFolder(legacy, appDataDir());
}

} // namespace vantora

/*
 * Maps data-source names to files in the data directory and back, and rebuilds the list of sources
 * from the files found there. The name check guards both directions: a path is built only from a
 * name that passes it, and a file found on disk is listed only if its derived name passes. Paths
 * that were stored earlier go through a separate test of their parent folder.
 */
#include "common/database/DataSourceFiles.h"

#include "common/core/LxCache.h"

#include <QDir>
#include <QFileInfo>

namespace vantora {

bool isSafeDataSourceName(const QString& name) {
    if (name.isEmpty() || name.contains(QLatin1String("..")))
        return false;
    for (const QChar ch : name) {
        if (ch == u'/' || ch == u'\\' || ch.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

std::optional<QString> dataSourceFileName(const QString& name) {
    if (!isSafeDataSourceName(name))
        return std::nullopt;
    return QLatin1String(kDataSourcePrefix) + name + QLatin1String(kDataSourceSuffix);
}

std::optional<QString> dataSourcePath(const QString& name, const QString& dir) {
    const auto file = dataSourceFileName(name);
    if (!file)
        return std::nullopt;
    return QDir(dir.isEmpty() ? appDataDir() : dir).filePath(*file);
}

std::optional<QString> importedFilePath(const QString& fileName, const QString& dir) {
    if (!isSafeDataSourceName(fileName))
        return std::nullopt;
    return QDir(dir.isEmpty() ? appDataDir() : dir).filePath(fileName);
}

QString dataSourceNameFromFileName(const QString& fileName) {
    QString base = QFileInfo(fileName).completeBaseName();
    // The prefix is looked for anywhere in the name, not just at its start, so my_vantora_x.db
    // gives my_x. Only the last extension has been cut before this: vantora_a.b.db gives a.b.
    const qsizetype at = base.indexOf(QLatin1String(kDataSourcePrefix));
    if (at >= 0)
        base.remove(at, qsizetype(qstrlen(kDataSourcePrefix)));
    return base;
}

bool isInsideDataDir(const QString& path, const QString& dir) {
    const QFileInfo file(path);
    // A relative path would depend on the working directory.
    if (path.isEmpty() || !file.isAbsolute() || !isSafeDataSourceName(file.fileName()))
        return false;
    // Only the direct parent folder is compared, so a file in a subfolder of the data directory
    // fails.
    const QString folder = QDir::cleanPath(file.absolutePath());
    const QString data = QDir::cleanPath(QDir(dir.isEmpty() ? appDataDir() : dir).absolutePath());
    if (folder == data)
        return true;
    // The same folder reached through a link.
    const QString realFolder = QFileInfo(folder).canonicalFilePath();
    // canonicalFilePath() is empty for a folder that does not exist; without the first test two
    // missing folders would count as the same one.
    return !realFolder.isEmpty() && realFolder == QFileInfo(data).canonicalFilePath();
}

QVariantList dataSourceListFromFiles(const QString& dir) {
    const QDir folder(dir.isEmpty() ? appDataDir() : dir);
    const QString pattern =
        QLatin1String(kDataSourcePrefix) + QLatin1Char('*') + QLatin1String(kDataSourceSuffix);
    QVariantList list;
    // QDir::Time puts the latest modification first, and restoreDataSources() relies on that when
    // it selects the first entry.
    const QFileInfoList files = folder.entryInfoList({pattern}, QDir::Files, QDir::Time);
    for (const QFileInfo& file : files) {
        const QString name = dataSourceNameFromFileName(file.fileName());
        // The pattern also matches vantora_.db, whose name comes out empty.
        if (name.isEmpty() || !isSafeDataSourceName(name))
            continue;
        list.append(QVariantMap{{QStringLiteral("name"), name},
                                {QStringLiteral("path"), file.absoluteFilePath()}});
    }
    return list;
}

} // namespace vantora

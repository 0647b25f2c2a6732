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
    const qsizetype at = base.indexOf(QLatin1String(kDataSourcePrefix));
    if (at >= 0)
        base.remove(at, qsizetype(qstrlen(kDataSourcePrefix)));
    return base;
}

} // namespace vantora

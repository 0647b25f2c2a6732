#pragma once
// A temporary folder for one test program, with the program's cache, settings and data inside
// it: Qt's test paths, the XDG folders and the data folder point there, and the key-value cache
// starts from it.

#include "common/core/LxCache.h"

#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class PrivateFolders {
public:
    PrivateFolders() {
        QStandardPaths::setTestModeEnabled(true);
        qputenv("XDG_CACHE_HOME", (m_dir.path() + QStringLiteral("/cache")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (m_dir.path() + QStringLiteral("/config")).toUtf8());
        qputenv("VANTORA_DATA_DIR", (m_dir.path() + QStringLiteral("/data")).toUtf8());
        vantora::LxCache::preInit();
    }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

} // namespace testsupport

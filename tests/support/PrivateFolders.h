#pragma once
// A temporary folder for one test program, with the program's cache, settings and data inside
// it: Qt's test paths, the XDG folders and the data folder point there, and a key-value cache
// opens from it (cache()).

#include "common/core/LxCache.h"

#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace testsupport {

class PrivateFolders {
public:
    PrivateFolders() {
        QStandardPaths::setTestModeEnabled(true);
        qputenv("XDG_CACHE_HOME", (m_dir.path() + QStringLiteral("/cache")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (m_dir.path() + QStringLiteral("/config")).toUtf8());
        qputenv("VANTORA_DATA_DIR", (m_dir.path() + QStringLiteral("/data")).toUtf8());
        m_cache = std::make_unique<vantora::LxCache>();
        m_cache->init();
    }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    vantora::LxCache* cache() const { return m_cache.get(); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<vantora::LxCache> m_cache; // saved before the folder goes
};

} // namespace testsupport

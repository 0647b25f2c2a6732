#pragma once
// A temporary folder for one test program, with the program's cache, settings and data inside
// it: Qt's test paths, the XDG folders, the preference store and the data folder point there,
// and a key-value cache opens from it (cache()), or, for a test that starts the whole program,
// is left for the program to open.

#include "common/core/LxCache.h"

#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace testsupport {

class PrivateFolders {
public:
    enum class CacheStart { Now, ByProgram };

    explicit PrivateFolders(CacheStart cache = CacheStart::Now) {
        QStandardPaths::setTestModeEnabled(true);
        // In test mode Qt reads no XDG variables; they are for programs the test starts.
        qputenv("XDG_CACHE_HOME", (m_dir.path() + QStringLiteral("/cache")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (m_dir.path() + QStringLiteral("/config")).toUtf8());
        // The preference store: without this it is the one file under ~/.qttest that every
        // test program shares.
        qputenv("VANTORA_CONFIG_DIR", (m_dir.path() + QStringLiteral("/config")).toUtf8());
        qputenv("VANTORA_DATA_DIR", (m_dir.path() + QStringLiteral("/data")).toUtf8());
        if (cache == CacheStart::Now) {
            m_cache = std::make_unique<vantora::LxCache>();
            m_cache->init();
        }
    }
    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    vantora::LxCache* cache() const { return m_cache.get(); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<vantora::LxCache> m_cache; // saved before the folder goes
};

} // namespace testsupport

#pragma once
// Helpers for tests of files that must not change: a digest of a file's bytes, and read-only
// files that refuse writes even to root.

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QString>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport {

// Root writes to read-only files anyway. Dropping the override from this thread's effective
// capabilities makes permissions count again; threads started meanwhile (the database worker)
// inherit that. Restored on destruction.
class FilePermissionsApply {
public:
    FilePermissionsApply() {
        if (::geteuid() != 0 || syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct dropped[2] = {m_saved[0], m_saved[1]};
        dropped[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        m_dropped = syscall(SYS_capset, &m_header, dropped) == 0;
    }
    ~FilePermissionsApply() {
        if (m_dropped)
            syscall(SYS_capset, &m_header, m_saved);
    }
    FilePermissionsApply(const FilePermissionsApply&) = delete;
    FilePermissionsApply& operator=(const FilePermissionsApply&) = delete;
    bool ok() const { return ::geteuid() != 0 || m_dropped; }

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_dropped = false;
};

// SHA-256 of the file's bytes; empty when it cannot be read.
inline QByteArray digest(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace testsupport

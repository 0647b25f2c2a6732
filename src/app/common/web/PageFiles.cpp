#include "common/web/PageFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <QTemporaryDir>
#include <QTemporaryFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(lcPages, "vantora.web.pages")

namespace vantora {

namespace {

const QString kRunPattern = QStringLiteral("run-XXXXXX");
const QString kLockName = QStringLiteral(".lock");

// The root may sit in a folder others can write to (/tmp): it is only used when it is a real
// folder (not a link) of this user that nobody else can enter, so nobody else can read the pages,
// swap them or plant links in it.
bool privateFolder(const QString& path) {
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    if ((st.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return false;
    return true;
#else
    return QDir().mkpath(path);
#endif
}

} // namespace

PageFiles::PageFiles(QString root)
    : m_root(std::move(root)) {}

PageFiles::~PageFiles() {
    clear();
}

QString PageFiles::defaultRoot() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return QDir(runtime).filePath(QStringLiteral("vantora-pages"));
#ifdef Q_OS_UNIX
    const QString user = QString::number(::getuid());
#else
    const QString user = qEnvironmentVariable("USERNAME");
#endif
    return QDir(QDir::tempPath()).filePath(QStringLiteral("vantora-pages-") + user);
}

bool PageFiles::ensureRunFolder() {
    if (m_run)
        return true;
    QString pattern;
    if (privateFolder(m_root)) {
        pattern = QDir(m_root).filePath(kRunPattern);
    } else {
        qCWarning(lcPages) << "page folder not private, using a fresh one:" << m_root;
        pattern = QDir(QDir::tempPath()).filePath(QStringLiteral("vantora-pages-XXXXXX"));
    }
    auto run = std::make_unique<QTemporaryDir>(pattern); // 0700, a name of its own
    if (!run->isValid())
        return false;
    auto lock = std::make_unique<QLockFile>(run->filePath(kLockName));
    lock->setStaleLockTime(0); // a live run keeps its lock however long it runs
    if (!lock->tryLock(0))
        return false;
    m_run = std::move(run);
    m_lock = std::move(lock);
    return true;
}

QString PageFiles::write(const QString& html) {
    QMutexLocker locker(&m_mutex);
    if (!ensureRunFolder())
        return {};
    QTemporaryFile file(m_run->filePath(QStringLiteral("page-XXXXXX.html")));
    file.setAutoRemove(false);
    if (!file.open())
        return {};
    const QByteArray bytes = html.toUtf8();
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.remove();
        return {};
    }
    file.close();
    return QFileInfo(file.fileName()).absoluteFilePath();
}

int PageFiles::removeStale() {
    QMutexLocker locker(&m_mutex);
    const QDir root(m_root);
    if (!root.exists())
        return 0;
    const QString own = m_run ? QFileInfo(m_run->path()).fileName() : QString();
    int removed = 0;
    const QStringList runs =
        root.entryList({QStringLiteral("run-*")}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& name : runs) {
        if (name == own)
            continue;
        QDir run(root.filePath(name));
        const QFileInfo info(run.path());
        if (info.isSymLink())
            continue;
        // A lock we can take belongs to a run that is over (its program is gone).
        QLockFile lock(run.filePath(kLockName));
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0))
            continue;
        lock.unlock();
        if (run.removeRecursively())
            ++removed;
    }
    if (removed > 0)
        qCDebug(lcPages) << "removed pages of" << removed << "earlier runs";
    return removed;
}

void PageFiles::clear() {
    QMutexLocker locker(&m_mutex);
    if (!m_run)
        return;
    m_lock->unlock();
    m_lock.reset();
    m_run->remove();
    m_run.reset();
}

QString PageFiles::runFolder() const {
    QMutexLocker locker(&m_mutex);
    return m_run ? m_run->path() : QString();
}

} // namespace vantora

#pragma once

#include <QMutex>
#include <QString>

#include <memory>

class QLockFile;
class QTemporaryDir;

namespace vantora {

// Pages the application builds itself (a local page with the stock code filled in) as files a
// browser can open. They live in one folder per run of the program, inside a root folder that
// only this user can enter: the run's folder and its files go when the run ends (at the latest
// when the program quits); folders of runs that ended without cleaning up (a crash) are removed
// at the next start. A run holds a lock in its folder, so a second program running at the same
// time keeps its pages.
//
// Every function may be called from a worker thread (they touch the disk); they are serialised.
class PageFiles {
public:
    // `root` is created (0700) when missing. A root that is not a folder of this user's, only
    // open to this user, is not used: the run then keeps its pages in a fresh private folder of
    // the temporary directory instead.
    explicit PageFiles(QString root = defaultRoot());
    ~PageFiles();

    PageFiles(const PageFiles&) = delete;
    PageFiles& operator=(const PageFiles&) = delete;

    // The per-user runtime folder when the session has one, else the temporary directory.
    static QString defaultRoot();

    // Writes `html` (UTF-8) to a new file of this run with a name of its own ("page-….html",
    // 0600). Its absolute path, or empty when it could not be written.
    QString write(const QString& html);

    // Removes the folders of other runs that are over (no live program holds their lock).
    // Returns how many were removed.
    int removeStale();

    // Removes this run's folder and every page in it (the program quits).
    void clear();

    // This run's folder, empty before the first page.
    QString runFolder() const;
    QString root() const { return m_root; }

private:
    bool ensureRunFolder();

    mutable QMutex m_mutex;
    QString m_root;
    std::unique_ptr<QTemporaryDir> m_run;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace vantora

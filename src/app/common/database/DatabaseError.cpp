/*
 * Sorts SQLite result codes into the few kinds a user can act on and gives each kind its
 * translated text. The newer-schema kind has no result code here: it comes from the flag set by
 * newerSchema(), which kind() tests before the code.
 */
#include "common/database/DatabaseError.h"

#include "common/langs/TranslationLibrary.h"

#include <sqlite3.h>

namespace vantora {

DatabaseError::Kind DatabaseError::kindOfCode(int sqliteCode) {
    // Masking a negative code could turn it into a real one: -248 & 0xff is 8, SQLITE_READONLY.
    if (sqliteCode < 0)
        return Kind::Other;
    // The low byte of an extended code is its primary code: SQLITE_IOERR_SHORT_READ is 522, and
    // 522 & 0xff is 10, SQLITE_IOERR.
    switch (sqliteCode & 0xff) {
    case SQLITE_NOTADB:
        return Kind::NotADatabase;
    case SQLITE_CORRUPT:
        return Kind::Corrupt;
    case SQLITE_IOERR:
        // A short read is a file cut short; other I/O errors are the disk's.
        return (sqliteCode == SQLITE_IOERR_SHORT_READ) ? Kind::Corrupt : Kind::Other;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return Kind::ReadOnly;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Kind::Locked;
    default:
        return Kind::Other;
    }
}

QString userMessage(DatabaseError::Kind kind, const QString& detail) {
    switch (kind) {
    case DatabaseError::Kind::NotADatabase:
        return tr(QStringLiteral("dbErrorNotDatabase"));
    case DatabaseError::Kind::Corrupt:
        return tr(QStringLiteral("dbErrorCorrupt"));
    case DatabaseError::Kind::ReadOnly:
        return tr(QStringLiteral("dbErrorReadOnly"));
    case DatabaseError::Kind::Locked:
        return tr(QStringLiteral("dbErrorLocked"));
    case DatabaseError::Kind::NewerSchema:
        return tr(QStringLiteral("dbErrorNewerSchema"));
    case DatabaseError::Kind::Other:
        break;
    }
    // Only this text takes the detail; the other kinds drop it.
    return trArgs(QStringLiteral("dbErrorOther"), {detail});
}

QString userMessage(const DatabaseError& error) {
    return userMessage(error.kind(), error.message());
}

QString DatabaseError::userText() const {
    return userMessage(*this);
}

QString DatabaseError::waitText() const {
    return tr(QStringLiteral("dbErrorLockedWaiting"));
}

} // namespace vantora

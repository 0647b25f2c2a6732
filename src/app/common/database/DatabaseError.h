#pragma once

#include "common/core/UserFeedback.h"

#include <QString>

namespace vantora {

// The one failure type of the storage layer. Operations fail with it when SQLite reports an
// error (code is the SQLite result code), when a change set lacks a required column, when the
// database object is closed, and when no database is open yet ("Database not initialized").
class DatabaseError : public UserFacingError {
public:
    // What the user is told: each kind asks for something different of them.
    enum class Kind {
        NotADatabase, // the file is not an SQLite database (a photo, a text file, encrypted)
        Corrupt,      // a database, but damaged or cut short
        ReadOnly,     // the file or its folder cannot be written
        Locked,       // another connection held the file longer than we waited
        NewerSchema,  // written by a newer build: opened read-only, changes refused
        Other,
    };

    explicit DatabaseError(const QString& message, int sqliteCode = -1)
        : UserFacingError(message.toStdString())
        , m_code(sqliteCode) {}
    // A change refused because the file's schema is newer than this build's.
    static DatabaseError newerSchema(const QString& message, int sqliteCode) {
        DatabaseError error(message, sqliteCode);
        error.m_newerSchema = true;
        return error;
    }
    int sqliteCode() const { return m_code; }
    QString message() const { return QString::fromUtf8(what()); }
    Kind kind() const { return m_newerSchema ? Kind::NewerSchema : kindOfCode(m_code); }

    // The kind of an SQLite result code, primary or extended.
    static Kind kindOfCode(int sqliteCode);

    // UserFacingError: the translated text of the kind; a locked file is waited for.
    QString userText() const override;
    bool isTransient() const override { return kind() == Kind::Locked; }
    QString waitText() const override;

private:
    int m_code;
    bool m_newerSchema = false;
};

// The translated text shown for a failure: what happened, that nothing was changed, and what the
// user can do. Stays on screen until dismissed; the raw SQLite text only appears for Other.
QString userMessage(const DatabaseError& error);
QString userMessage(DatabaseError::Kind kind, const QString& detail = {});

} // namespace vantora

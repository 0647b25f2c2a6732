#pragma once

#include <QString>

#include <stdexcept>

namespace vantora {

// The one failure type of the storage layer. Operations fail with it when SQLite reports an
// error (code is the SQLite result code), when a change set lacks a required column, when the
// database object is closed, and when no database is open yet ("Database not initialized").
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message, int sqliteCode = -1)
        : std::runtime_error(message.toStdString())
        , m_code(sqliteCode) {}
    int sqliteCode() const { return m_code; }
    QString message() const { return QString::fromUtf8(what()); }

private:
    int m_code;
};

} // namespace vantora

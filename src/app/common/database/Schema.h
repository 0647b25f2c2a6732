#pragma once

#include <QString>

#include <string>

namespace vantora {
class DbConnection;

namespace schema {

inline constexpr int kSchemaVersion = 13;

// CREATE TABLE IF NOT EXISTS statement of a table's current definition.
std::string createTableSql(const std::string& table);
// Full definition of one current column, as ALTER TABLE … ADD COLUMN takes it.
std::string columnDefinition(const std::string& table, const std::string& column);

// Reads user_version and creates or upgrades the schema. Creation or upgrade and the new
// user_version are written in one transaction: either the file is brought fully up to date or
// it is left as it was. A file newer than this build is not touched, and the connection is made
// read-only (see DbConnection::newerSchemaVersion).
void openAndMigrate(DbConnection& c);

// The version of the open file when it is newer than this build's schema, else 0.
int newerSchemaVersion(DbConnection& c);

// The upgrade steps from `from` (1-12) to the current schema; no transaction of its own.
void upgrade(DbConnection& c, int from);

} // namespace schema
} // namespace vantora

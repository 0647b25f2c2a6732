#pragma once

// Names of the data-source files and the keys of the stored data-source list.

#include <QString>
#include <QVariantList>

#include <optional>

namespace vantora {

inline constexpr auto kDefaultDbFileName = "stock_database.sqlite";
inline constexpr auto kDataSourcePrefix = "vantora_";
inline constexpr auto kDataSourceSuffix = ".db";
inline constexpr auto kDateSourceListKey = "dateSourceListKey";
inline constexpr auto kSelectedDateSourceKey = "selectedDateSourceKey";

// Whether `name` can be part of a file name in the data directory: not empty, no path
// separator, no "..", no control character. Anything else could name a file elsewhere.
bool isSafeDataSourceName(const QString& name);

// "vantora_" + name + ".db", or nothing when the name is not safe.
std::optional<QString> dataSourceFileName(const QString& name);
// That file in `dir` (the data directory when empty), or nothing when the name is not safe.
std::optional<QString> dataSourcePath(const QString& name, const QString& dir = {});
// Where an imported file of this name is kept: the data directory; nothing when the file name
// is not safe.
std::optional<QString> importedFilePath(const QString& fileName, const QString& dir = {});
// List name of an imported file: the file name without its extension, with the first
// "vantora_" removed (vantora_abc.db gives abc, old.db gives old).
QString dataSourceNameFromFileName(const QString& fileName);

// Whether `path` names a file directly inside `dir` (the data directory when empty) under a safe
// name. Paths read back from the key-value box must pass this before anything opens them: the
// box is a plain file that anything can have written.
bool isInsideDataDir(const QString& path, const QString& dir = {});

// A data-source list made from the "vantora_*.db" files in `dir` (the data directory when
// empty), as entries {name, path}, the most recently written file first.
QVariantList dataSourceListFromFiles(const QString& dir = {});

} // namespace vantora

#pragma once

// What the stock list takes from services that are wired by the entry: the current database and
// the chosen saying. Both are hooks so the list works (and is testable) on its own; the entry
// installs the real sources.

#include "common/database/AppDatabase.h"

#include <QString>

#include <functional>
#include <memory>

namespace vantora::homeservices {

using DatabaseSource = std::function<std::shared_ptr<AppDatabase>()>;
void setDatabaseSource(DatabaseSource source);
// The database the manager currently holds. Fails with "Database not initialized" when there is
// none.
std::shared_ptr<AppDatabase> currentDatabase();

using FamousSource = std::function<QString()>;
void setFamousSource(FamousSource source);
// The chosen saying. Without a source installed: read from the sayings list in the key-value
// cache ("FamousDataKey"), the default saying's text for the key "zhufuhuayu".
QString chosenFamousText();

} // namespace vantora::homeservices

#pragma once

#include "common/database/AppDatabase.h"
#include "common/database/Records.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace vantora {

// The edits of the stock tag list that every tag screen offers (create, rename, reorder, delete),
// on the database handed in. Each returns what happened so the screen can say so; the screen
// reloads its tags afterwards.
namespace StockTagOperations {

enum class Outcome {
    Done,
    NameTaken, // another tag already has that name: nothing was written
    Ignored,   // nothing to do (empty name, same name, unknown tag, same place)
};

// A new tag named `name` (trimmed) at the end of `currentCount` tags.
QCoro::Task<Outcome> create(std::shared_ptr<AppDatabase> db, QString name, qsizetype currentCount);
QCoro::Task<Outcome> rename(std::shared_ptr<AppDatabase> db, StockItemTag tag, QString name);
// Moves the tag at `oldIndex` so it stands before the tag now at `newIndex` (`tags.size()`: to
// the end), then stores the new order.
QCoro::Task<Outcome> reorder(std::shared_ptr<AppDatabase> db, QList<StockItemTag> tags,
                             int oldIndex, int newIndex);
QCoro::Task<Outcome> remove(std::shared_ptr<AppDatabase> db, StockItemTag tag);

} // namespace StockTagOperations

} // namespace vantora

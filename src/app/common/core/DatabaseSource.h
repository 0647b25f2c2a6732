#pragma once

#include <memory>

namespace vantora {

class AppDatabase;

// Where screens take the database they work on: the one of the data source chosen now. It is
// another object after the user switches data sources, so screens ask again for every job
// instead of keeping one.
class DatabaseSource {
public:
    virtual ~DatabaseSource() = default;
    // The current database; throws a failure with words for the user when there is none.
    virtual std::shared_ptr<AppDatabase> currentDatabase() const = 0;
};

} // namespace vantora

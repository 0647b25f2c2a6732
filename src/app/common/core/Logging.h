#pragma once

#include <QLoggingCategory>

namespace vantora {

// Debug log of the application core (settings, cache, navigation, startup).
Q_DECLARE_LOGGING_CATEGORY(lcCore)

} // namespace vantora

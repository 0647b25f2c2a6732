/*
 * Defines the category; logging rules can filter its messages by the name "vantora.core".
 */
#include "common/core/Logging.h"

namespace vantora {

Q_LOGGING_CATEGORY(lcCore, "vantora.core")

} // namespace vantora

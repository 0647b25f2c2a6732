#pragma once

#include <QtGlobal>

namespace vantora {

// How many times, in this process, a database job was run again because another program held
// its file. The storage counts each retry; a screen waiting for its rows watches the count, so
// the user hears that the list waits from the first retry on, not once every retry is spent.
quint64 heldFileRetries();
void countHeldFileRetry();

} // namespace vantora

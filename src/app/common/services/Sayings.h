#pragma once

#include <QString>

namespace vantora {

class LxCache;

// The saying the user chose for the drawer: read from the sayings list in the key-value cache
// ("FamousDataKey"); the default saying's text for the key "zhufuhuayu" or when there is no list.
QString chosenFamousText(LxCache* cache);

} // namespace vantora

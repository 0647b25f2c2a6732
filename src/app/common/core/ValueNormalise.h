#pragma once

#include <QVariant>

namespace vantora {

// Cache values come back in one shape whatever was stored: every map (of any key type) becomes a
// QVariantMap with the keys' text forms, every list (QStringList, QList<int>, ...) a QVariantList,
// recursively; JSON values become their plain equivalents; anything else is returned as is.
QVariant normaliseValue(const QVariant& value);
QVariantMap normaliseMap(const QVariantMap& map);

// True for the integer kinds (int, qint64, unsigned, ...), false for reals, booleans and texts.
bool isIntegerKind(const QVariant& value);

} // namespace vantora

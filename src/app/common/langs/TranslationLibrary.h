#pragma once

#include <QString>
#include <QStringList>

namespace vantora {

// Text of a key in the current language, with the fallback rules of the translation table.
QString tr(const QString& key);
// Same, with each "%s" replaced by the next argument.
QString trArgs(const QString& key, const QStringList& args);

} // namespace vantora

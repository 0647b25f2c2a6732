#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace vantora {

// Decodes GBK bytes (read as GB18030, its superset). Invalid or truncated byte sequences make the
// whole decoding fail instead of being replaced, so a garbled reply is never taken for data.
std::optional<QString> decodeGbk(const QByteArray& bytes);

} // namespace vantora

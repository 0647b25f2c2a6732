#include "common/https/GbkText.h"

#include <QStringDecoder>

namespace vantora {

std::optional<QString> decodeGbk(const QByteArray& bytes) {
    // Stateless: a multi-byte sequence cut off at the end counts as an error too.
    QStringDecoder decoder("GB18030", QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace vantora

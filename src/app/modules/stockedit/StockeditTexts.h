#pragma once
// Small text helpers the editor's sources share.

#include "common/langs/TranslationLibrary.h"

#include <QString>

#include <optional>

namespace vantora::stockedit {

constexpr int kMaxAliasLength = 10;

// Empty text is stored as null.
inline std::optional<QString> textOrNull(const QString& text) {
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace vantora::stockedit

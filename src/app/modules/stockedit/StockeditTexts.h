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

// Two texts joined without a separator ("保存" + "成功").
inline QString tr2(const char* a, const char* b) {
    return vantora::tr(QLatin1String(a)) + vantora::tr(QLatin1String(b));
}

} // namespace vantora::stockedit

#pragma once

#include <QStringView>

#include <span>

namespace vantora::langs {

// One row of the text table: a key and its text in each language.
struct TextRow {
    QStringView key;
    QStringView zh;
    QStringView en;
};

// Every row, in table order.
std::span<const TextRow> textRows();

} // namespace vantora::langs

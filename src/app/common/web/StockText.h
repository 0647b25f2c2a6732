#pragma once

#include <QString>

#include <concepts>

namespace vantora {

// What the note linker needs of a stock. Any record with `code` and `name` text fields (the
// stored `StockItem`, for one) can be passed to the template overload directly.
struct StockRef {
    QString code;
    QString name;
};

template <typename T>
concept StockLike = requires(const T& s) {
    { s.code } -> std::convertible_to<QString>;
    { s.name } -> std::convertible_to<QString>;
};

// A piece of note text: plain, or a mention of the stock with `code`.
struct StockTextSegment {
    QString text;
    bool isStock = false;
    QString code;

    bool operator==(const StockTextSegment&) const = default;
};

} // namespace vantora

#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace vantora {

// Numbers are kept as the text the user typed or the quote service sent, and read only when a
// calculation needs them. Reading ignores white space at both ends and accepts the decimal forms
// (12, -3.5, .5, 1e3) as well as NaN and Infinity with an optional sign. A text stored with
// commas that group whole thousands ("1,000", "-12,345.5") reads as that number, the way the
// number fields store it now (NumberInput.h). Anything else, and an empty or absent text, gives
// no number.
std::optional<double> readNumber(QStringView text);
std::optional<double> readNumber(const std::optional<QString>& text);
inline std::optional<double> readNumber(const QString& text) {
    return readNumber(QStringView(text));
}

// Fixed notation with `decimals` digits after the point, rounded half away from zero on the exact
// binary value of `value` (so 2.675 stays 2.67 while 0.125 becomes 0.13). A negative value keeps
// its minus sign even when it rounds to zero (-0.4 gives "-0"). NaN and the infinities are written
// "NaN", "Infinity" and "-Infinity".
QString toFixedText(double value, int decimals);

// "+" for a value above 0, then the fixed text.
QString signedFixedText(double value, int decimals);

// A fraction as a signed percentage with one decimal: 0.12345 gives "+12.3%", -0.05 "-5.0%".
QString signedPercentText(double rate);

} // namespace vantora

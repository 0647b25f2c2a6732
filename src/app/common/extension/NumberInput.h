#pragma once

#include <QString>
#include <QStringView>

namespace vantora {

// Whether a number field takes a minus sign. Prices, share counts and market values cannot be
// negative; a P/E can.
enum class NumberSign { NonNegative, Signed };

// A typed number turned into the plain text the record calculations read (readNumber).
struct NumberInput {
    enum class Problem {
        None,
        NotANumber, // letters, two points, an exponent, a lone sign, ...
        Negative,   // a minus sign where the field takes none
        Grouping,   // separators that do not group whole thousands ("12,5", "1,00")
    };
    // The plain number ("1000", "280.5", "-3"); empty for an empty field and for a refused one.
    QString text;
    Problem problem = Problem::None;
    bool ok() const { return problem == Problem::None; }
};

// What a person types into a number field, made plain:
// - ASCII or full-width digits, one decimal point ("." or the full-width "．" and "。");
// - thousands separators (",", "，" or a space) between whole groups of three digits before the
//   point: "1,000", "12 345.6";
// - white space of any kind at both ends, and one leading sign ("+" or "-", also full-width).
// The result has ASCII digits, no separators, no leading zeros before the integer digit, a
// leading "0" before a bare point and no trailing point (".5" gives "0.5", "5." gives "5").
// Anything else is refused with the reason, and an empty text is a valid empty field.
NumberInput normaliseNumberInput(QStringView typed, NumberSign sign);

// Text key of the message a field shows for `problem` (empty for none).
QString numberProblemKey(NumberInput::Problem problem);

} // namespace vantora

#include "common/extension/NumberText.h"

#include "common/extension/NumberInput.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace vantora {

namespace {

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Checks the decimal grammar and copies the text (without its sign) into `ascii`. Returns the
// decimal exponent of the leading significant digit, used only to tell overflow from underflow.
bool scanDecimal(QStringView s, std::string& ascii, long& magnitude) {
    qsizetype i = 0;
    const qsizetype n = s.size();
    long intDigits = 0;   // significant digits before the point
    long leadingFrac = 0; // zeros after the point before the first significant digit
    bool seenSignificant = false;
    bool anyDigit = false;
    while (i < n && isDigit(s[i].unicode())) {
        if (s[i] != u'0' || seenSignificant) {
            seenSignificant = true;
            ++intDigits;
        }
        anyDigit = true;
        ++i;
    }
    if (i < n && s[i] == u'.') {
        ++i;
        while (i < n && isDigit(s[i].unicode())) {
            if (!seenSignificant) {
                if (s[i] == u'0')
                    ++leadingFrac;
                else
                    seenSignificant = true;
            }
            anyDigit = true;
            ++i;
        }
    }
    if (!anyDigit)
        return false;
    long exponent = 0;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        bool negExp = false;
        if (i < n && (s[i] == u'+' || s[i] == u'-')) {
            negExp = s[i] == u'-';
            ++i;
        }
        if (i >= n || !isDigit(s[i].unicode()))
            return false;
        while (i < n && isDigit(s[i].unicode())) {
            exponent = std::min<long>(exponent * 10 + (s[i].unicode() - u'0'), 100000);
            ++i;
        }
        if (negExp)
            exponent = -exponent;
    }
    if (i != n)
        return false;
    // Every character is ASCII by now; short texts stay in the string's own buffer.
    ascii.resize(std::size_t(n));
    for (qsizetype k = 0; k < n; ++k)
        ascii[std::size_t(k)] = char(s[k].unicode());
    magnitude = exponent + (intDigits > 0 ? intDigits : -leadingFrac);
    return true;
}

std::optional<double> readPlainNumber(QStringView s) {
    if (s.isEmpty())
        return std::nullopt;
    bool negative = false;
    if (s.front() == u'+' || s.front() == u'-') {
        negative = s.front() == u'-';
        s = s.mid(1);
    }
    const double sign = negative ? -1.0 : 1.0;
    if (s == u"NaN")
        return std::nan("");
    if (s == u"Infinity")
        return sign * HUGE_VAL;

    std::string ascii;
    long magnitude = 0;
    if (!scanDecimal(s, ascii, magnitude))
        return std::nullopt;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (ec == std::errc::result_out_of_range)
        value = magnitude > 0 ? HUGE_VAL : 0.0;
    else if (ec != std::errc() || ptr != ascii.data() + ascii.size())
        return std::nullopt;
    return sign * value;
}

// Numbers stored before the fields made them plain may hold thousands separators ("1,000"). A
// text of ASCII digits whose commas group whole thousands reads as that number; any other comma
// ("12,5", which could mean 12.5) still gives no number.
std::optional<double> readGroupedNumber(QStringView s) {
    if (!s.contains(u','))
        return std::nullopt;
    for (QChar c : s)
        if (!(isDigit(c.unicode()) || c == u',' || c == u'.' || c == u'+' || c == u'-'))
            return std::nullopt;
    const NumberInput plain = normaliseNumberInput(s, NumberSign::Signed);
    if (!plain.ok() || plain.text.isEmpty())
        return std::nullopt;
    return readPlainNumber(plain.text);
}

} // namespace

std::optional<double> readNumber(QStringView text) {
    QStringView s = text.trimmed();
    if (const auto value = readPlainNumber(s))
        return value;
    return readGroupedNumber(s);
}

std::optional<double> readNumber(const std::optional<QString>& text) {
    if (!text)
        return std::nullopt;
    return readNumber(QStringView(*text));
}

QString toFixedText(double value, int decimals) {
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    decimals = std::clamp(decimals, 0, 20);

    const bool negative = value < 0;
    const double magnitude = std::fabs(value);
    // A double m·2^e (53-bit m) has at most 53 - e decimals; printing that many is exact, so the
    // rounding below sees the true binary value rather than an already rounded text.
    int binaryExponent = 0;
    std::frexp(magnitude, &binaryExponent);
    const int exactDigits = std::max({0, 53 - binaryExponent, decimals + 1});
    std::array<char, 1500> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                         std::chars_format::fixed, exactDigits);
    if (ec != std::errc())
        return QString::number(value, 'f', decimals);

    std::string digits(buffer.data(), end);
    const std::size_t point = digits.find('.');
    std::string integer = digits.substr(0, point);
    std::string fraction = digits.substr(point + 1);
    const bool roundUp = fraction[std::size_t(decimals)] >= '5';
    std::string kept = integer + fraction.substr(0, std::size_t(decimals));
    if (roundUp) {
        int i = int(kept.size()) - 1;
        for (; i >= 0; --i) {
            if (kept[std::size_t(i)] == '9') {
                kept[std::size_t(i)] = '0';
            } else {
                ++kept[std::size_t(i)];
                break;
            }
        }
        if (i < 0)
            kept.insert(kept.begin(), '1');
    }
    const std::size_t intLen = kept.size() - std::size_t(decimals);
    std::string out = negative ? "-" : "";
    out += kept.substr(0, intLen);
    if (decimals > 0) {
        out += '.';
        out += kept.substr(intLen);
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

QString signedFixedText(double value, int decimals) {
    return (value > 0 ? QStringLiteral("+") : QString()) + toFixedText(value, decimals);
}

QString signedPercentText(double rate) {
    return signedFixedText(rate * 100, 1) + QLatin1Char('%');
}

} // namespace vantora

#include "common/extension/NumberInput.h"

#include <algorithm>
#include <string>

namespace vantora {

namespace {

// The half-width form of the characters a number field takes in other forms; spaces of every
// kind become ' '. Anything else is returned as it is.
char16_t foldChar(QChar c) {
    const char16_t u = c.unicode();
    if (u >= 0xFF10 && u <= 0xFF19) // full-width digits
        return char16_t(u'0' + (u - 0xFF10));
    switch (u) {
    case 0xFF0E: // ．
    case 0x3002: // 。 (the point key of a Chinese input method)
        return u'.';
    case 0xFF0C: // ，
        return u',';
    case 0xFF0B: // ＋
        return u'+';
    case 0xFF0D: // －
    case 0x2212: // −
        return u'-';
    default:
        break;
    }
    return c.isSpace() || u == 0xFEFF ? u' ' : u;
}

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

bool isSeparator(char16_t c) {
    return c == u',' || c == u' ';
}

} // namespace

NumberInput normaliseNumberInput(QStringView typed, NumberSign sign) {
    using Problem = NumberInput::Problem;
    std::u16string s;
    s.reserve(std::size_t(typed.size()));
    for (QChar c : typed)
        s.push_back(foldChar(c));
    // Both ends' white space goes; so does white space after the sign.
    std::size_t begin = s.find_first_not_of(u' ');
    if (begin == std::u16string::npos)
        return {};
    const std::size_t end = s.find_last_not_of(u' ') + 1;
    bool negative = false;
    if (s[begin] == u'+' || s[begin] == u'-') {
        negative = s[begin] == u'-';
        begin = s.find_first_not_of(u' ', begin + 1);
        if (begin == std::u16string::npos || begin >= end)
            return {{}, Problem::NotANumber};
    }

    // Integer groups, then an optional point and fraction digits.
    QString integer;
    QString fraction;
    bool grouped = false;   // a separator was seen
    bool badGroups = false; // a group that is not a whole thousand
    std::size_t groupLength = 0;
    bool firstGroup = true;
    std::size_t i = begin;
    for (; i < end && s[i] != u'.'; ++i) {
        const char16_t c = s[i];
        if (isDigit(c)) {
            integer.append(QChar(c));
            ++groupLength;
            continue;
        }
        if (!isSeparator(c))
            return {{}, Problem::NotANumber};
        // A separator ends a group: the first holds 1 to 3 digits, every other exactly 3.
        if (groupLength == 0 || (firstGroup ? groupLength > 3 : groupLength != 3))
            badGroups = true;
        grouped = true;
        firstGroup = false;
        groupLength = 0;
    }
    if (grouped && groupLength != 3)
        badGroups = true;
    if (i < end) { // the point
        for (++i; i < end; ++i) {
            const char16_t c = s[i];
            if (isDigit(c))
                fraction.append(QChar(c));
            else if (isSeparator(c) && grouped)
                badGroups = true; // "1,000.5,5": still a grouping mistake
            else
                return {{}, Problem::NotANumber};
        }
    }
    if (integer.isEmpty() && fraction.isEmpty())
        return {{}, Problem::NotANumber};
    if (badGroups)
        return {{}, Problem::Grouping};

    qsizetype zeros = 0;
    while (zeros < integer.size() - 1 && integer.at(zeros) == u'0')
        ++zeros;
    QString plain = integer.isEmpty() ? QStringLiteral("0") : integer.mid(zeros);
    if (!fraction.isEmpty())
        plain += QLatin1Char('.') + fraction;
    const bool zero =
        std::all_of(plain.cbegin(), plain.cend(), [](QChar c) { return c == u'0' || c == u'.'; });
    if (negative && !zero) {
        if (sign == NumberSign::NonNegative)
            return {{}, Problem::Negative};
        plain.prepend(QLatin1Char('-'));
    }
    return {plain, Problem::None};
}

QString numberProblemKey(NumberInput::Problem problem) {
    switch (problem) {
    case NumberInput::Problem::None:
        return {};
    case NumberInput::Problem::NotANumber:
        return QStringLiteral("shuzigeshicuowu");
    case NumberInput::Problem::Negative:
        return QStringLiteral("bunengweifushu");
    case NumberInput::Problem::Grouping:
        return QStringLiteral("qianweifengefu");
    }
    return {};
}

} // namespace vantora

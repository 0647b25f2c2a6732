#include "common/extension/DateTimeExtension.h"

#include <QLocale>

namespace vantora::DateTimeExtension {

QString dateFormat(const QDateTime& dateTime, const QString& pattern) {
    // The C locale keeps digits ASCII and month names English in both languages.
    return QLocale::c().toString(dateTime.toLocalTime(), pattern);
}

QString toDateString(const QDateTime& dateTime) {
    return dateFormat(dateTime, QStringLiteral("yyyy-MM-dd"));
}

QString toDateTimeString(const QDateTime& dateTime) {
    return dateFormat(dateTime, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString format(const QDateTime& dateTime) {
    return dateFormat(dateTime, QStringLiteral("MM-dd HH:mm"));
}

} // namespace vantora::DateTimeExtension

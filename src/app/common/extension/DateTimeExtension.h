#pragma once

#include <QDateTime>
#include <QString>

namespace vantora::DateTimeExtension {

// Date texts of the app. Patterns use yyyy, MM, dd, HH, mm, ss; digits are always ASCII, whatever
// the language. An invalid date-time gives an empty text.
QString dateFormat(const QDateTime& dateTime, const QString& pattern);

// "yyyy-MM-dd", e.g. 2024-03-05.
QString toDateString(const QDateTime& dateTime);
// "yyyy-MM-dd HH:mm:ss", e.g. 2024-03-05 09:07:00.
QString toDateTimeString(const QDateTime& dateTime);
// "MM-dd HH:mm", e.g. 03-05 09:07.
QString format(const QDateTime& dateTime);

} // namespace vantora::DateTimeExtension

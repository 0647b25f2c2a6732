#pragma once

#include "LoopbackServer.h"
#include "TaskWait.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <optional>
#include <source_location>

using testsupport::LoopbackServer;

// The task's value; absent when it failed or did not finish within `timeoutMs`.
template <typename T>
std::optional<T> waitForTask(QCoro::Task<T> task, int timeoutMs = 10000,
                             std::source_location at = std::source_location::current()) {
    return testsupport::runValue(std::move(task), nullptr, timeoutMs, at);
}

// A file of tests/data/market.
inline QByteArray readFixture(const QString& name) {
    QFile file(QStringLiteral(VANTORA_TEST_DATA "/market/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// The codes of a quote request target ("/q=a,b,c"), decoded.
inline QStringList requestedCodes(const QByteArray& target) {
    const QString path = QString::fromUtf8(QByteArray::fromPercentEncoding(target));
    const qsizetype at = path.indexOf(QStringLiteral("/q="));
    return at < 0 ? QStringList() : path.mid(at + 3).split(u',', Qt::SkipEmptyParts);
}

// Answers a quote request as the real service does: the known record of every requested code,
// in request order, and nothing for unknown ones. `records` maps a code to its whole line.
inline LoopbackServer::Answer quoteServiceAnswer(const QByteArray& target,
                                                 const QHash<QString, QByteArray>& records) {
    QByteArray body;
    for (const QString& code : requestedCodes(target))
        body += records.value(code);
    return LoopbackServer::Answer::ok(body.isEmpty() ? QByteArray("v_pv_none_match=\"1\";\n")
                                                     : body);
}

// The records of a fixture reply by code ("v_<code>=...;" lines).
inline QHash<QString, QByteArray> fixtureRecords(const QString& name) {
    QHash<QString, QByteArray> records;
    for (const QByteArray& line : readFixture(name).split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (line.startsWith("v_") && eq > 2)
            records.insert(QString::fromLatin1(line.mid(2, eq - 2)), line + '\n');
    }
    return records;
}

#pragma once

#include "TaskWait.h"

#include <QByteArray>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

// A minimal HTTP/1.1 server on 127.0.0.1 for one test: every request gets the answer the test's
// handler picks for its target (path and query).
class LoopbackServer : public QObject {
public:
    struct Answer {
        // Endless: a body without length that never stops. Trickle: a long announced body sent
        // one byte at a time, never stalling long enough for a stall limit.
        enum Mode { Reply, Close, Hang, Endless, Trickle };
        Mode mode = Reply;
        int status = 200;
        QByteArray body;

        static Answer ok(QByteArray body) { return {Reply, 200, std::move(body)}; }
        static Answer status_(int status) { return {Reply, status, "error"}; }
        static Answer close() { return {Close, 0, {}}; }
        static Answer hang() { return {Hang, 0, {}}; }
        static Answer endless() { return {Endless, 200, {}}; }
        static Answer trickle() { return {Trickle, 200, {}}; }
    };
    using Handler = std::function<Answer(const QByteArray& target)>;

    explicit LoopbackServer(Handler handler)
        : m_handler(std::move(handler)) {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }

    QString baseUrl() const {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
    }
    // Request targets in arrival order.
    const QList<QByteArray>& targets() const { return m_targets; }

private:
    void serve(QTcpSocket* socket) {
        socket->setParent(this);
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            while (true) {
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                const QByteArray requestLine = buffer->left(buffer->indexOf("\r\n"));
                buffer->remove(0, end + 4);
                const QList<QByteArray> parts = requestLine.split(' ');
                const QByteArray target = parts.size() > 1 ? parts.at(1) : QByteArray();
                m_targets.append(target);
                const Answer answer = m_handler(target);
                if (answer.mode == Answer::Hang)
                    return;
                if (answer.mode == Answer::Close) {
                    socket->abort();
                    return;
                }
                if (answer.mode == Answer::Endless) {
                    sendEndless(socket);
                    return;
                }
                if (answer.mode == Answer::Trickle) {
                    sendTrickle(socket);
                    return;
                }
                QByteArray response = "HTTP/1.1 " + QByteArray::number(answer.status) + " X\r\n";
                response += "Content-Type: text/plain\r\nContent-Length: " +
                            QByteArray::number(answer.body.size()) + "\r\n\r\n" + answer.body;
                socket->write(response);
            }
        });
    }

    static void sendEndless(QTcpSocket* socket) {
        socket->write("HTTP/1.1 200 X\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n");
        const QByteArray chunk(64 * 1024, 'v');
        auto topUp = [socket, chunk] {
            // Keeps a little queued at a time, as a fast server would.
            while (socket->state() == QAbstractSocket::ConnectedState &&
                   socket->bytesToWrite() < 4 * chunk.size())
                socket->write(chunk);
        };
        connect(socket, &QTcpSocket::bytesWritten, socket, topUp);
        topUp();
    }

    static void sendTrickle(QTcpSocket* socket) {
        socket->write("HTTP/1.1 200 X\r\nContent-Type: text/plain\r\nContent-Length: 2000"
                      "\r\n\r\n");
        auto* timer = new QTimer(socket);
        connect(timer, &QTimer::timeout, socket, [socket] {
            if (socket->state() == QAbstractSocket::ConnectedState)
                socket->write("v");
        });
        timer->start(20);
    }

    QTcpServer m_server;
    Handler m_handler;
    QList<QByteArray> m_targets;
};

// The task's value; absent when it failed or did not finish within `timeoutMs`.
template <typename T> std::optional<T> waitForTask(QCoro::Task<T> task, int timeoutMs = 10000) {
    return testsupport::runValue(std::move(task), nullptr, timeoutMs);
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

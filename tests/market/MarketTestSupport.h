#pragma once

#include <QByteArray>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QList>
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
        enum Mode { Reply, Close, Hang };
        Mode mode = Reply;
        int status = 200;
        QByteArray body;

        static Answer ok(QByteArray body) { return {Reply, 200, std::move(body)}; }
        static Answer status_(int status) { return {Reply, status, "error"}; }
        static Answer close() { return {Close, 0, {}}; }
        static Answer hang() { return {Hang, 0, {}}; }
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
                QByteArray response = "HTTP/1.1 " + QByteArray::number(answer.status) + " X\r\n";
                response += "Content-Type: text/plain\r\nContent-Length: " +
                            QByteArray::number(answer.body.size()) + "\r\n\r\n" + answer.body;
                socket->write(response);
            }
        });
    }

    QTcpServer m_server;
    Handler m_handler;
    QList<QByteArray> m_targets;
};

// Runs the event loop until the task finishes or `timeoutMs` passes (then: absent).
template <typename T> std::optional<T> waitForTask(QCoro::Task<T> task, int timeoutMs = 10000) {
    std::optional<T> result;
    QEventLoop loop;
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    QCoro::connect(std::move(task), &loop, [&](T value) {
        result = std::move(value);
        loop.quit();
    });
    if (!result)
        loop.exec();
    return result;
}

// A file of tests/data/market.
inline QByteArray readFixture(const QString& name) {
    QFile file(QStringLiteral(VANTORA_TEST_DATA "/market/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

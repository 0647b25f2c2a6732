#pragma once

// The one HTTP server of the tests: HTTP/1.1 on 127.0.0.1 at a free port. Every request gets
// the answer the test's handler picks for its target (path and query); requests on one
// connection are answered in turn.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>

#include <functional>

class QTcpSocket;

namespace testsupport {

class LoopbackServer : public QObject {
public:
    struct Answer {
        // Close: the connection is cut without a reply. Hang: the request is taken and held
        // until release(). Endless: a body without length that never stops. Trickle: a long
        // announced body sent one byte at a time, never stalling long enough for a stall limit.
        enum Mode { Reply, Close, Hang, Endless, Trickle };
        Mode mode = Reply;
        int status = 200;
        QByteArray body;
        QByteArray contentType = "text/plain";

        static Answer ok(QByteArray body, QByteArray contentType = "text/plain") {
            return {Reply, 200, std::move(body), std::move(contentType)};
        }
        static Answer status_(int status) { return {Reply, status, "error"}; }
        static Answer close() { return {Close, 0, {}}; }
        static Answer hang() { return {Hang, 0, {}}; }
        static Answer endless() { return {Endless, 200, {}}; }
        static Answer trickle() { return {Trickle, 200, {}}; }
    };
    using Handler = std::function<Answer(const QByteArray& target)>;

    explicit LoopbackServer(Handler handler, QObject* parent = nullptr);

    // "http://127.0.0.1:<port>", without a slash at the end.
    QString baseUrl() const;
    // The address of `path` on this server ("chart.png" or "/chart.png").
    QString url(const QString& path) const;
    bool isListening() const { return m_server.isListening(); }

    // Every reply ends its connection ("Connection: close"), as a plain web server may do;
    // otherwise connections stay open for the next request.
    void setCloseAfterReply(bool close) { m_closeAfterReply = close; }

    // Request targets in arrival order.
    const QList<QByteArray>& targets() const { return m_targets; }
    // Held requests (Answer::hang) whose connection the client has not closed.
    int hanging() const;
    // Asks the handler again for every held request and answers it (or holds it again).
    void release();

private:
    void serve(QTcpSocket* socket);
    // False when the connection takes no further request.
    bool answer(QTcpSocket* socket, const QByteArray& target);
    void reply(QTcpSocket* socket, const Answer& answer);
    static void sendEndless(QTcpSocket* socket);
    static void sendTrickle(QTcpSocket* socket);

    struct Held {
        QPointer<QTcpSocket> socket;
        QByteArray target;
    };

    QTcpServer m_server;
    Handler m_handler;
    QList<QByteArray> m_targets;
    QList<Held> m_held;
    bool m_closeAfterReply = false;
};

} // namespace testsupport

/*
 * Answers HTTP requests on the loopback address with whatever the test's handler picks. Each new
 * connection goes to serve(), which gathers bytes, cuts out complete request heads and passes
 * their targets to answer(). That asks the handler and then replies, cuts the connection, starts a
 * stream or parks the request in m_held, from where release() sends it through answer() again.
 * Everything runs on socket signals, so a client on the same thread gets nothing until the event
 * loop runs.
 */
#include "LoopbackServer.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include <memory>
#include <utility>

namespace testsupport {

LoopbackServer::LoopbackServer(Handler handler, QObject* parent)
    : QObject(parent)
    , m_handler(std::move(handler)) {
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections.
        while (QTcpSocket* socket = m_server.nextPendingConnection())
            serve(socket);
    });
    // Without a port argument the system picks a free one, which baseUrl() reads back.
    m_server.listen(QHostAddress::LocalHost);
}

QString LoopbackServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

QString LoopbackServer::url(const QString& path) const {
    return baseUrl() + (path.startsWith(u'/') ? path : QLatin1Char('/') + path);
}

int LoopbackServer::hanging() const {
    int open = 0;
    // The QPointer turns null once a disconnected socket is deleted.
    for (const Held& held : m_held)
        if (held.socket && held.socket->state() == QAbstractSocket::ConnectedState)
            ++open;
    return open;
}

void LoopbackServer::release() {
    // The list is emptied first, because answer() may append to m_held again while this loop runs.
    for (const Held& held : std::exchange(m_held, {}))
        if (held.socket && held.socket->state() == QAbstractSocket::ConnectedState)
            answer(held.socket, held.target);
}

void LoopbackServer::serve(QTcpSocket* socket) {
    socket->setParent(this);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // Lives as long as the connection, since a request head may arrive in pieces.
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
        buffer->append(socket->readAll());
        while (true) {
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QByteArray requestLine = buffer->left(buffer->indexOf("\r\n"));
            // Drops the head and its 4-byte end mark; the rest stays as the start of the next
            // request.
            buffer->remove(0, end + 4);
            const QList<QByteArray> parts = requestLine.split(' ');
            // "GET /a HTTP/1.1" gives "/a"; a line without a space gives an empty target.
            const QByteArray target = parts.size() > 1 ? parts.at(1) : QByteArray();
            m_targets.append(target);
            // A connection that is cut, held or streaming takes no further request.
            if (!answer(socket, target))
                return;
        }
    });
}

bool LoopbackServer::answer(QTcpSocket* socket, const QByteArray& target) {
    const Answer answer = m_handler(target);
    switch (answer.mode) {
    case Answer::Hang:
        m_held.append({socket, target});
        return false;
    case Answer::Close:
        socket->abort();
        return false;
    case Answer::Endless:
        sendEndless(socket);
        return false;
    case Answer::Trickle:
        sendTrickle(socket);
        return false;
    case Answer::Reply:
        reply(socket, answer);
        return !m_closeAfterReply;
    }
    return false;
}

void LoopbackServer::reply(QTcpSocket* socket, const Answer& answer) {
    QByteArray response = "HTTP/1.1 " + QByteArray::number(answer.status) + " X\r\n";
    if (!answer.contentType.isEmpty())
        response += "Content-Type: " + answer.contentType + "\r\n";
    if (m_closeAfterReply)
        response += "Connection: close\r\n";
    response += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n\r\n";
    socket->write(response + answer.body);
    // Closes only after the queued bytes are written.
    if (m_closeAfterReply)
        socket->disconnectFromHost();
}

void LoopbackServer::sendEndless(QTcpSocket* socket) {
    socket->write("HTTP/1.1 200 X\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n");
    const QByteArray chunk(64 * 1024, 'v');
    // At most about 4 × 64 KiB wait in the queue; each bytesWritten signal refills it.
    auto topUp = [socket, chunk] {
        // Keeps a little queued at a time, as a fast server would.
        while (socket->state() == QAbstractSocket::ConnectedState &&
               socket->bytesToWrite() < 4 * chunk.size())
            socket->write(chunk);
    };
    connect(socket, &QTcpSocket::bytesWritten, socket, topUp);
    topUp();
}

void LoopbackServer::sendTrickle(QTcpSocket* socket) {
    socket->write("HTTP/1.1 200 X\r\nContent-Type: text/plain\r\nContent-Length: 2000\r\n\r\n");
    // Child of the socket, so it stops with it. At 20 ms a byte, the 2000 announced bytes take
    // about 40 s.
    auto* timer = new QTimer(socket);
    connect(timer, &QTimer::timeout, socket, [socket] {
        if (socket->state() == QAbstractSocket::ConnectedState)
            socket->write("v");
    });
    timer->start(20);
}

} // namespace testsupport

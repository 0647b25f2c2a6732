/*
 * Serves slices of one prepared reply over HTTP. replyFor builds a record line per stock,
 * QuoteServer indexes such lines by code, and a request gets back the lines of the codes it names,
 * in the order it names them. ThreadedQuoteServer creates and deletes the server on its worker
 * thread, so sockets and handlers run there while the caller just needs url().
 */
#pragma once
// A loopback quote service for benchmarks: answers "/q=code,code,…" with the records of those
// codes, from a thread of its own so its work is never counted as the program's.

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <memory>

namespace vantora::bench {

class QuoteServer : public QObject {
public:
    explicit QuoteServer(const QByteArray& body) {
        // In a line starting v_sh600000= the equals sign is at index 10, so the key is the 8
        // characters from index 2, sh600000. The newline lost in the split is put back.
        for (const QByteArray& line : body.split('\n'))
            if (const qsizetype eq = line.indexOf('='); line.startsWith("v_") && eq > 2)
                m_records.insert(line.mid(2, eq - 2), line + '\n');
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                s->setParent(this);
                auto buffer = std::make_shared<QByteArray>();
                connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
                    buffer->append(s->readAll());
                    // A request can arrive in pieces, so bytes gather per connection until the
                    // blank line that ends the headers.
                    const qsizetype end = buffer->indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    const QByteArray line = buffer->left(buffer->indexOf("\r\n"));
                    buffer->remove(0, end + 4);
                    // Decoding first turns %2C back into commas for the split below. A code
                    // without a record adds nothing to the body.
                    const QByteArray target =
                        QByteArray::fromPercentEncoding(line.split(' ').value(1));
                    QByteArray body;
                    for (const QByteArray& code : target.mid(target.indexOf("/q=") + 3).split(','))
                        body += m_records.value(code);
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                             QByteArray::number(body.size()) + "\r\n\r\n" + body);
                });
            }
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

private:
    QTcpServer m_server;
    QHash<QByteArray, QByteArray> m_records;
};

inline QString codeOf(int i) {
    return QStringLiteral("sh%1").arg(600000 + i);
}

// Every stock meets its buy point in all three dimensions: three once-a-day checks each.
inline QByteArray replyFor(int count) {
    QByteArray body;
    for (int i = 0; i < count; ++i) {
        QStringList f(50, QStringLiteral("0"));
        f[1] = QStringLiteral("Stock%1").arg(i);
        f[2] = codeOf(i).mid(2);
        // For i = 95 the price is 10 + 95 % 90 = 15, written as 15.25.
        f[3] = QStringLiteral("%1.25").arg(10 + i % 90);
        f[39] = QStringLiteral("12.5");
        f[45] = QStringLiteral("830.4");
        f[46] = QStringLiteral("1.3");
        body += "v_" + codeOf(i).toLatin1() + "=\"" + f.join(QLatin1Char('~')).toLatin1() + "\";\n";
    }
    return body;
}

// The server above on a thread of its own, for as long as this object lives.
class ThreadedQuoteServer {
public:
    explicit ThreadedQuoteServer(const QByteArray& reply) {
        m_thread.start();
        m_context.moveToThread(&m_thread);
        // Blocks until the constructor has run on the worker, so the captured reply stays valid
        // and m_server is set before url() can be called.
        QMetaObject::invokeMethod(
            &m_context, [&] { m_server = new QuoteServer(reply); }, Qt::BlockingQueuedConnection);
    }
    ~ThreadedQuoteServer() {
        // Must come before quit(): with the event loop ended, this blocking call would never
        // return.
        QMetaObject::invokeMethod(
            &m_context, [&] { delete m_server; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    ThreadedQuoteServer(const ThreadedQuoteServer&) = delete;
    ThreadedQuoteServer& operator=(const ThreadedQuoteServer&) = delete;
    QString url() const { return m_server->url(); }

private:
    QThread m_thread;
    QObject m_context;
    QuoteServer* m_server = nullptr;
};

} // namespace vantora::bench

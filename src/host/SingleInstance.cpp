#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QUrl>

namespace {

QString userName() {
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    return user;
}

QByteArray encode(const QStringList& links) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << links;
    return bytes;
}

} // namespace

SingleInstance::SingleInstance(const QString& key, QObject* parent)
    : vantora::DeepLinkSource(parent) {
    const QByteArray digest = QCryptographicHash::hash(
        (userName() + QLatin1Char('\n') + QDir::cleanPath(key)).toUtf8(), QCryptographicHash::Sha1);
    m_name = QStringLiteral("vantora-") + QString::fromLatin1(digest.toHex().left(16));
    // Only this user may connect and hand links over.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
}

SingleInstance::~SingleInstance() {
    m_server.close();
}

QStringList SingleInstance::linksFromArguments(const QStringList& arguments,
                                               const QStringList& optionsWithValue) {
    QStringList links;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        if (arg.startsWith(QLatin1Char('-'))) {
            if (optionsWithValue.contains(arg))
                ++i;
            continue;
        }
        if (arg.isEmpty())
            continue;
        const QFileInfo file(arg);
        if (file.exists()) {
            links << QUrl::fromLocalFile(file.absoluteFilePath()).toString();
            continue;
        }
        const QUrl url(arg, QUrl::StrictMode);
        if (url.isValid() && url.scheme().size() > 1) // "c:" is a drive, not a scheme
            links << arg;
    }
    return links;
}

bool SingleInstance::forwardOrListen(const QStringList& links, int timeoutMs) {
    // Connect first: in Qt 6.4 listen() may take over the socket of a live instance.
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (socket.waitForConnected(timeoutMs)) {
        const QByteArray payload = encode(links);
        QDataStream out(&socket);
        out << quint32(payload.size());
        socket.write(payload);
        socket.waitForBytesWritten(timeoutMs);
        // Wait for the receiver's one-byte acknowledgement, so the links are not lost when this
        // process exits right away.
        socket.waitForReadyRead(timeoutMs);
        socket.disconnectFromServer();
        return true;
    }
    // Nobody answered: any socket file left is stale.
    QLocalServer::removeServer(m_name);
    m_server.listen(m_name);
    m_pending = links;
    return false;
}

QStringList SingleInstance::takePendingLinks() {
    return std::exchange(m_pending, {});
}

void SingleInstance::onNewConnection() {
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->bytesAvailable() < qint64(sizeof(quint32)))
                return;
            QDataStream peek(socket->peek(sizeof(quint32)));
            quint32 size = 0;
            peek >> size;
            if (size > 1024 * 1024) { // not one of ours
                socket->abort();
                return;
            }
            if (socket->bytesAvailable() < qint64(sizeof(quint32) + size))
                return;
            socket->read(sizeof(quint32));
            QStringList links;
            QDataStream in(socket->read(size));
            in >> links;
            socket->write("k");
            socket->flush();
            Q_EMIT activationRequested();
            for (const QString& link : std::as_const(links))
                Q_EMIT linkReceived(link);
        });
    }
}

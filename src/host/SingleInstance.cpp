#include "SingleInstance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QThread>
#include <QUrl>
#include <QtEndian>

#include <cstdio>
#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(lcInstance, "vantora.instance")

constexpr auto kLockFileName = "instance.lock";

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
    m_lockPath = QDir(key).filePath(QLatin1String(kLockFileName));
    // Only this user may connect and hand links over.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
}

SingleInstance::~SingleInstance() {
    m_server.close();
    // m_lock unlocks on destruction, after the socket is gone.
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
    QDir().mkpath(QFileInfo(m_lockPath).absolutePath());
    m_lock = std::make_unique<QLockFile>(m_lockPath);
    // Never stale by age: a running instance holds it for days. A lock left by a process that
    // has died is taken over (QLockFile checks the process).
    m_lock->setStaleLockTime(0);
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (m_lock->tryLock(0)) {
            listen(links);
            return false;
        }
        if (m_lock->error() != QLockFile::LockFailedError) {
            // The data directory cannot hold a lock (read-only, full): the program cannot work
            // there anyway, so run and let the storage report it.
            qCWarning(lcInstance) << "cannot create the instance lock" << m_lockPath;
            m_lock.reset();
            listen(links);
            return false;
        }
        // Another start holds the lock; it listens right after taking it.
        if (handOver(links, int(qMax<qint64>(1, deadline.remainingTime()))))
            return true;
        if (deadline.hasExpired())
            break;
        QThread::msleep(20);
    }
    qCWarning(lcInstance) << "another instance holds" << m_lockPath
                          << "but does not answer; this start quits";
    return true;
}

void SingleInstance::listen(const QStringList& links) {
    // Only the holder of the lock gets here, so any socket file left is stale.
    QLocalServer::removeServer(m_name);
    if (!m_server.listen(m_name))
        qCWarning(lcInstance) << "cannot listen on" << m_name << m_server.errorString();
    m_pending = links;
}

bool SingleInstance::handOver(const QStringList& links, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(qMin(timeoutMs, 1000)))
        return false;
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

std::optional<QStringList> SingleInstance::decodeLinks(const QByteArray& body) {
    // The layout QDataStream gives a QStringList (count, then per text its byte length and
    // UTF-16 big-endian units), read by hand: QDataStream would reserve whatever count the
    // sender declares before reading a single element.
    if (body.size() > qsizetype(kMaxMessageBytes))
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const uchar*>(body.constData());
    const qsizetype size = body.size();
    qsizetype at = 0;
    const auto readCount = [&](quint32* value) {
        if (size - at < 4)
            return false;
        *value = qFromBigEndian<quint32>(bytes + at);
        at += 4;
        return true;
    };
    quint32 count = 0;
    if (!readCount(&count) || count > kMaxLinks || count > quint32(size - at) / 4)
        return std::nullopt;
    QStringList links;
    links.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        quint32 length = 0;
        if (!readCount(&length))
            return std::nullopt;
        if (length == 0xffffffffu) { // a null text
            links.append(QString());
            continue;
        }
        if (length % 2 != 0 || length > kMaxLinkBytes || qsizetype(length) > size - at)
            return std::nullopt;
        QString link(qsizetype(length / 2), Qt::Uninitialized);
        qFromBigEndian<char16_t>(bytes + at, length / 2, link.data());
        at += length;
        links.append(link);
    }
    if (at != size)
        return std::nullopt;
    return links;
}

int SingleInstance::runProbe(const QString& key, const QStringList& links) {
    SingleInstance instance(key);
    if (instance.forwardOrListen(links)) {
        std::fputs("forwarded\n", stdout);
        return 0;
    }
    int received = int(instance.takePendingLinks().size());
    connect(&instance, &SingleInstance::linkReceived, &instance, [&received] { ++received; });
    std::fputs("primary\n", stdout);
    std::fflush(stdout);
    // Like the real program loading its first screen: a while without serving the socket.
    QThread::msleep(1500);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &input, [&input] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
        }
    });
    QCoreApplication::exec();
    std::printf("received %d\n", received);
    return 0;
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
            if (size > kMaxMessageBytes) { // not one of ours
                qCWarning(lcInstance) << "refused a message of" << size << "bytes";
                socket->abort();
                return;
            }
            if (socket->bytesAvailable() < qint64(sizeof(quint32) + size))
                return;
            socket->read(sizeof(quint32));
            const std::optional<QStringList> decoded = decodeLinks(socket->read(size));
            if (!decoded) {
                qCWarning(lcInstance) << "refused a malformed message";
                socket->abort();
                return;
            }
            const QStringList links = *decoded;
            socket->write("k");
            socket->flush();
            Q_EMIT activationRequested();
            for (const QString& link : std::as_const(links))
                Q_EMIT linkReceived(link);
        });
    }
}

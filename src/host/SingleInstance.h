#pragma once

#include "platform/NativeServices.h"

#include <QLocalServer>
#include <QStringList>

#include <memory>
#include <optional>

class QLockFile;

// Deep links on the desktop: the links of this start's command line, and links that a second
// start of the program forwards to the running one. Only one instance runs per user and data
// directory; a later start hands its links over and quits.
//
// Which start runs is decided by a lock file in the data directory, held for the life of the
// running instance: taking it is atomic, so any number of simultaneous starts leave exactly one.
// The local socket only carries links from later starts to the holder of the lock.
class SingleInstance : public vantora::DeepLinkSource {
    Q_OBJECT
public:
    // Bounds of one message on the socket; anything larger is not one of ours.
    static constexpr quint32 kMaxMessageBytes = 1024 * 1024;
    static constexpr quint32 kMaxLinks = 256;
    static constexpr quint32 kMaxLinkBytes = 64 * 1024; // UTF-16, so 32 Ki characters

    // `key` is the data directory: it separates instances and holds the lock file; the socket
    // name adds the user.
    explicit SingleInstance(const QString& key, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Links found among command-line arguments: URLs with a scheme and paths of existing files
    // (as file: URLs). Options (starting with "-") and their values are not links.
    static QStringList linksFromArguments(const QStringList& arguments,
                                          const QStringList& optionsWithValue = {});

    // Decides whether this start runs. True when this start should quit: a running instance took
    // `links`, or one holds the lock but did not answer within `timeoutMs` (running beside it
    // would write the same files). False when this start took the lock: it listens for later
    // starts and keeps `links` as pending.
    bool forwardOrListen(const QStringList& links, int timeoutMs = 10000);
    // For a start outside the one-instance rule (pictures, measurements): it neither hands over
    // nor listens, but still opens `links` itself.
    void keepPending(const QStringList& links) { m_pending = links; }

    QString socketName() const { return m_name; }
    QString lockPath() const { return m_lockPath; }
    bool isListening() const { return m_server.isListening(); }

    QStringList takePendingLinks() override;

    // The links of one message body, or nothing when it is malformed or exceeds the bounds
    // above. Never allocates more than the body's own size.
    static std::optional<QStringList> decodeLinks(const QByteArray& body);

    // Hidden check of the decision for tests: decides like a real start; a start that runs prints
    // "primary", then counts the links it receives until its standard input closes and prints
    // "received N"; a start that hands over prints "forwarded". Returns the exit code.
    static int runProbe(const QString& key, const QStringList& links);

Q_SIGNALS:
    // A later start handed links over (the window should come to the front).
    void activationRequested();

private:
    void onNewConnection();
    bool handOver(const QStringList& links, int timeoutMs);
    void listen(const QStringList& links);

    QString m_name;
    QString m_lockPath;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer m_server;
    QStringList m_pending;
};

#pragma once

#include "platform/NativeServices.h"

#include <QLocalServer>
#include <QStringList>

// Deep links on the desktop: the links of this start's command line, and links that a second
// start of the program forwards to the running one. Only one instance runs per user and data
// directory; a later start hands its links over and quits.
class SingleInstance : public vantora::DeepLinkSource {
    Q_OBJECT
public:
    // `key` separates instances (the data directory); the socket name adds the user.
    explicit SingleInstance(const QString& key, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Links found among command-line arguments: URLs with a scheme and paths of existing files
    // (as file: URLs). Options (starting with "-") and their values are not links.
    static QStringList linksFromArguments(const QStringList& arguments,
                                          const QStringList& optionsWithValue = {});

    // Tries to hand `links` to a running instance. True when one took them: this start should
    // quit. Otherwise this instance starts listening and keeps `links` as pending.
    bool forwardOrListen(const QStringList& links, int timeoutMs = 1000);

    QString socketName() const { return m_name; }
    bool isListening() const { return m_server.isListening(); }

    QStringList takePendingLinks() override;

Q_SIGNALS:
    // A later start handed links over (the window should come to the front).
    void activationRequested();

private:
    void onNewConnection();

    QString m_name;
    QLocalServer m_server;
    QStringList m_pending;
};

#pragma once

// Shared set-up of the stock list tests: private folders, a database file, the hud, a loopback
// quote server and helpers to wait for coroutines and for the controller to settle.

#include "../market/MarketTestSupport.h"

#include "common/core/Clock.h"
#include "common/core/LxCache.h"
#include "common/core/ServiceRegistry.h"
#include "common/database/AppDatabase.h"
#include "common/https/LxApi.h"
#include "modules/homestock/HomeServices.h"
#include "utils/hud/LxHud.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <exception>
#include <memory>

namespace stocklisttest {

using namespace vantora;

// Runs the event loop until the task finishes; false (with the reason in `error`) when it failed
// or did not finish within the time-out.
inline bool runTask(QCoro::Task<void> task, QString* error = nullptr, int timeoutMs = 15000) {
    bool done = false;
    QString failure;
    auto wrapped = [](QCoro::Task<void> t, bool* ok, QString* why) -> QCoro::Task<void> {
        try {
            co_await t;
        } catch (const std::exception& e) {
            *why = QString::fromUtf8(e.what());
        } catch (...) {
            *why = QStringLiteral("failed");
        }
        *ok = true;
    }(std::move(task), &done, &failure);
    QElapsedTimer timer;
    timer.start();
    while (!done && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    if (!done)
        failure = QStringLiteral("timed out");
    if (error)
        *error = failure;
    return done && failure.isEmpty();
}

template <typename T> T runValue(QCoro::Task<T> task) {
    std::optional<T> out;
    auto wrapper = [](QCoro::Task<T> t, std::optional<T>* o) -> QCoro::Task<void> {
        *o = co_await t;
    }(std::move(task), &out);
    QString error;
    if (!runTask(std::move(wrapper), &error))
        qFatal("task failed: %s", qPrintable(error));
    return *out;
}

// Waits until `pred` holds (or 15 s pass).
template <typename P> bool waitUntil(P pred, int timeoutMs = 15000) {
    QElapsedTimer timer;
    timer.start();
    while (!pred() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    return pred();
}

// One quote line of the service's reply for an A-share code: name, price, P/E TTM, market cap
// and P/B at their field positions.
struct FakeQuote {
    QString name;
    QString price;
    QString peTtm;
    QString marketCap;
    QString pb;
};

inline QByteArray quoteReply(const QMap<QString, FakeQuote>& quotes) {
    QByteArray body;
    for (auto it = quotes.cbegin(); it != quotes.cend(); ++it) {
        QStringList fields(50, QStringLiteral("0"));
        fields[1] = it->name;
        fields[2] = it.key().mid(2);
        fields[3] = it->price;
        fields[39] = it->peTtm;
        fields[45] = it->marketCap;
        fields[46] = it->pb;
        body +=
            "v_" + it.key().toLatin1() + "=\"" + fields.join(QLatin1Char('~')).toLatin1() + "\";\n";
    }
    return body;
}

// Private folders, the cache, the hud and the quote server, for one test program.
class Environment {
    QTemporaryDir m_dir; // first: it outlives the database files in it

public:
    Environment() {
        QStandardPaths::setTestModeEnabled(true);
        qputenv("XDG_CACHE_HOME", (m_dir.path() + QStringLiteral("/cache")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (m_dir.path() + QStringLiteral("/config")).toUtf8());
        qputenv("VANTORA_DATA_DIR", (m_dir.path() + QStringLiteral("/data")).toUtf8());
        LxCache::preInit();
        services().put<LxHud>(&hud);
        services().put<LxApi>(&quotes);
        server = std::make_unique<LoopbackServer>(
            [this](const QByteArray&) { return LoopbackServer::Answer::ok(reply); });
        LxApi::setHost(server->baseUrl());
    }
    ~Environment() {
        services().remove<LxHud>();
        services().remove<LxApi>();
        homeservices::setDatabaseSource({});
        clock::setNowForTesting({});
    }

    // A fresh database file that the list controllers use from now on.
    std::shared_ptr<AppDatabase> newDatabase() {
        db = std::make_shared<AppDatabase>(
            m_dir.filePath(QStringLiteral("db%1.sqlite").arg(++m_files)));
        std::weak_ptr<AppDatabase> weak = db;
        homeservices::setDatabaseSource([weak] { return weak.lock(); });
        return db;
    }

    // Pins "now".
    void setNow(const QDateTime& now) {
        m_now = std::make_shared<QDateTime>(now);
        auto shared = m_now;
        clock::setNowForTesting([shared] { return *shared; });
    }

    LxHud hud;
    LxApi quotes;
    std::unique_ptr<LoopbackServer> server;
    QByteArray reply;
    std::shared_ptr<AppDatabase> db;

private:
    int m_files = 0;
    std::shared_ptr<QDateTime> m_now;
};

} // namespace stocklisttest

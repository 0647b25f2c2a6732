#pragma once

// Shared set-up of the stock list tests: private folders, a database file, the hud, a loopback
// quote server and helpers to wait for coroutines and for the controller to settle.

#include "../market/MarketTestSupport.h"

#include "common/core/Clock.h"
#include "common/core/EventBus.h"
#include "common/core/LxCache.h"
#include "common/database/AppDatabase.h"
#include "common/database/DatabaseManager.h"
#include "common/https/LxApi.h"
#include "common/langs/TranslationLibrary.h"
#include "common/plan/QuoteRefresh.h"
#include "modules/homestock/HomestockController.h"
#include "pages/AppContext.h"
#include "utils/hud/LxHud.h"

#include "PrivateFolders.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QStandardPaths>
#include <QStringList>

#include <QTemporaryDir>
#include <QTest>

#include <exception>
#include <memory>
#include <source_location>

namespace stocklisttest {

using namespace vantora;

using testsupport::runTask;
using testsupport::waitUntil;

// The task's value; a failure ends the test program with its reason.
template <typename T>
T runValue(QCoro::Task<T> task, std::source_location at = std::source_location::current()) {
    QString error;
    std::optional<T> out = testsupport::runValue(std::move(task), &error, 15000, at);
    if (!out)
        qFatal("task failed: %s", qPrintable(error));
    return std::move(*out);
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
    testsupport::PrivateFolders m_dir; // first: it outlives the database files in it

public:
    Environment() {
        server = std::make_unique<LoopbackServer>([this](const QByteArray& target) {
            return answer ? answer(target) : LoopbackServer::Answer::ok(reply);
        });
        LxApi::setHost(server->baseUrl());
    }
    ~Environment() { clock::setNowForTesting({}); }

    // A fresh database file that the list controllers use from now on.
    std::shared_ptr<AppDatabase> newDatabase() {
        db = std::make_shared<AppDatabase>(
            m_dir.filePath(QStringLiteral("db%1.sqlite").arg(++m_files)));
        databases.useDatabase(db);
        return db;
    }

    LxCache* cache() const { return m_dir.cache(); }

    // Pins "now".
    void setNow(const QDateTime& now) {
        m_now = std::make_shared<QDateTime>(now);
        auto shared = m_now;
        clock::setNowForTesting([shared] { return *shared; });
    }

    // What the list's binding hands it in the app, here from this environment.
    HomestockServices listServices(Navigator* navigator = nullptr) {
        return HomestockServices{
            .databases = &databases,
            .cache = cache(),
            .events = &events,
            .navigator = navigator,
            .feedback = &hud,
            .refresher = std::make_shared<QuoteRefresher>(QuoteRefresher::Deps{.quotes = &quotes}),
            .famousText = {},
            .earlyRead = nullptr,
            .texts = TextsBridge::instance(),
        };
    }

    // The app's services as the composition root hands them to the route table, from this
    // environment.
    AppContext appContext(Navigator* navigator = nullptr) {
        AppContext app;
        app.cache = cache();
        app.events = &events;
        app.databases = &databases;
        app.quotes = &quotes;
        app.refresher = &refresher;
        app.navigator = navigator;
        app.hud = &hud;
        app.texts = TextsBridge::instance();
        return app;
    }

    LxHud hud;
    DatabaseManager databases;
    EventBus events;
    LxApi quotes;
    QuoteRefresher refresher{QuoteRefresher::Deps{.quotes = &quotes}};
    std::unique_ptr<LoopbackServer> server;
    QByteArray reply;
    // When set, answers each request instead of `reply`.
    std::function<LoopbackServer::Answer(const QByteArray& target)> answer;
    std::shared_ptr<AppDatabase> db;

private:
    int m_files = 0;
    std::shared_ptr<QDateTime> m_now;
};

} // namespace stocklisttest

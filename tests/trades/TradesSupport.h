#pragma once

// Shared set-up of the trade tests: private folders, the cache, the hud and a database file
// with one stored stock.

#include "TaskWait.h"

#include "common/core/Clock.h"
#include "common/core/LxCache.h"
#include "common/database/AppDatabase.h"
#include "common/database/DatabaseManager.h"
#include "common/database/StockOps.h"
#include "common/database/TradeOps.h"
#include "modules/stockedit/StockeditBinding.h"
#include "modules/stockedit/StockeditTrades.h"
#include "utils/hud/LxHud.h"

#include "PrivateFolders.h"
#include <QStandardPaths>

#include <QTemporaryDir>

#include <memory>

namespace tradestest {

using namespace vantora;

class Environment {
    testsupport::PrivateFolders m_dir; // first: it outlives the database files in it

public:
    Environment() = default;
    ~Environment() { clock::setNowForTesting({}); }

    LxCache* cache() const { return m_dir.cache(); }

    // What the editor's binding hands its trades section in the app, here from this environment.
    StockeditTradesServices tradesServices() {
        return stockeditTradesServices(&databases, cache(), &hud);
    }

    // A fresh database file with one stored stock (stockId).
    std::shared_ptr<AppDatabase> newDatabase() {
        db = std::make_shared<AppDatabase>(
            m_dir.filePath(QStringLiteral("db%1.sqlite").arg(++m_files)));
        databases.useDatabase(db);
        stockId = testsupport::awaitTask(
            db->run(StockOps::addStock, stockItemsInsert("sh", "贵州茅台", "sh600519", {})));
        return db;
    }

    QList<StockTrade> storedTrades() {
        return testsupport::awaitTask(db->run(TradeOps::getStockTradesByStockId, stockId));
    }

    qint64 addTrade(StockTradesCompanion rest) {
        return testsupport::awaitTask(
            db->run(TradeOps::addStockTrade,
                    stockTradesInsert(
                        stockId, rest.tradeType.present() ? rest.tradeType.value() : 0, rest)));
    }

    LxHud hud;
    DatabaseManager databases;
    std::shared_ptr<AppDatabase> db;
    qint64 stockId = 0;

private:
    int m_files = 0;
};

} // namespace tradestest

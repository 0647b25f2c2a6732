#pragma once

// Shared set-up of the stock editor tests: private folders, a database file, the hud, and a
// loopback quote server that answers like the real service from recorded replies.

#include "../market/MarketTestSupport.h"

#include "common/core/LxCache.h"
#include "common/database/AppDatabase.h"
#include "common/database/DatabaseManager.h"
#include "common/https/LxApi.h"
#include "modules/stockedit/StockeditController.h"
#include "utils/hud/LxHud.h"

#include "PrivateFolders.h"
#include <QStandardPaths>

#include <QTemporaryDir>

#include <memory>

namespace stockedittest {

using namespace vantora;

// What the editor asked the user, and the answers a test gives.
struct Questions {
    int confirms = 0;
    QString lastTitle;
    std::function<void()> confirm; // the last confirm action
    int unsavedAsks = 0;
    std::function<void()> saveAnswer;
    std::function<void()> discardAnswer;
    QStringList openedLinks;
};

class Environment {
    testsupport::PrivateFolders m_dir;
    int m_files = 0;

public:
    Environment() {
        records = fixtureRecords(QStringLiteral("reply_20261015_sh_sz_cyb_kcb_bj_bjold.gbk"));
        records.insert(
            fixtureRecords(QStringLiteral("reply_20261001_us_usidx_hk_hkidx_shidx.gbk")));
        server = std::make_unique<LoopbackServer>([this](const QByteArray& target) {
            if (failing)
                return LoopbackServer::Answer::status_(500);
            return quoteServiceAnswer(target, records);
        });
        LxApi::setHost(server->baseUrl());
    }
    std::shared_ptr<AppDatabase> newDatabase() {
        db = std::make_shared<AppDatabase>(
            m_dir.filePath(QStringLiteral("db%1.sqlite").arg(++m_files)));
        databases.useDatabase(db);
        return db;
    }

    StockeditServices editorServices(Questions* questions, Navigator* navigator = nullptr) {
        return StockeditServices{
            .databases = &databases,
            .quotes = &quotes,
            .navigator = navigator,
            .feedback = &hud,
            .searchNames = {},
            .holdFilter = [this] { return holdFilter; },
            .confirm =
                [questions](const QString& title, const QString&, const QString&,
                            std::function<void()> onConfirm) {
                    ++questions->confirms;
                    questions->lastTitle = title;
                    questions->confirm = std::move(onConfirm);
                },
            .askUnsaved =
                [questions](std::function<void()> onSave, std::function<void()> onDiscard) {
                    ++questions->unsavedAsks;
                    questions->saveAnswer = std::move(onSave);
                    questions->discardAnswer = std::move(onDiscard);
                },
            .openWebLink = [questions](const QString& url) { questions->openedLinks << url; },
        };
    }

    LxHud hud;
    DatabaseManager databases;
    LxApi quotes;
    QHash<QString, QByteArray> records;
    std::unique_ptr<LoopbackServer> server;
    std::shared_ptr<AppDatabase> db;
    bool failing = false;
    bool holdFilter = true;
};

} // namespace stockedittest

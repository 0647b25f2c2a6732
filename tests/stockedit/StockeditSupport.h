/*
 * Lets a test drive the stock editor with no outside network and no user. Environment owns the
 * services and editorServices hands out raw pointers to them, with Questions as the feedback, so
 * both objects must outlive the editor that uses them. Notices go straight on to the hud, while
 * questions and prompts are recorded and stay open until the test calls the stored answer.
 */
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

// The editor's feedback: the hud, with the questions it asks recorded and answered by the test.
class Questions : public UserFeedback {
public:
    // Set by Environment::editorServices; the forwarding methods below dereference it, so that
    // call has to come first.
    LxHud* hud = nullptr;
    int confirms = 0;
    QString lastTitle;
    std::function<void()> confirm; // answers the last confirm question
    int unsavedAsks = 0;
    std::function<void()> saveAnswer;
    std::function<void()> discardAnswer;
    int prompts = 0;
    Prompt lastPrompt;
    std::function<void(std::optional<QString>)> promptAnswer;
    QStringList openedLinks;

    // A new screen: nothing asked yet (open questions end unanswered).
    void reset() {
        confirms = unsavedAsks = prompts = 0;
        lastTitle.clear();
        confirm = saveAnswer = discardAnswer = nullptr;
        lastPrompt = {};
        promptAnswer = nullptr;
        openedLinks.clear();
    }
    // Types `text` into the open prompt and presses OK: false when its check kept it open.
    bool answerPrompt(const QString& text) {
        // A refused text leaves promptAnswer in place, so the test can try another one on the same
        // prompt.
        if (lastPrompt.accept && !lastPrompt.accept(text))
            return false;
        // The callback is taken out before it runs, because it may open a further prompt; clearing
        // the field afterwards would wipe the new prompt's callback. With no prompt open nothing
        // is called and the result is still true.
        if (auto answer = std::exchange(promptAnswer, nullptr))
            answer(text);
        return true;
    }

    void toast(const QString& text, int seconds) override { hud->toast(text, seconds); }
    void startLoading() override { hud->startLoading(); }
    void stopLoading() override { hud->stopLoading(); }
    void showError(const QString& text) override { hud->showError(text); }
    int showWaitNotice(const QString& text, std::function<void()> onGiveUp) override {
        return hud->showWaitNotice(text, std::move(onGiveUp));
    }
    void closeNotice(int id) override { hud->closeNotice(id); }
    void ask(const Question& question, std::function<void(Answer)> answered) override {
        // Unsaved-changes questions have their own counter and leave confirms and lastTitle
        // untouched, so a test can tell the two kinds apart.
        if (question.kind == Question::Kind::UnsavedChanges) {
            ++unsavedAsks;
            saveAnswer = [answered] { answered(Answer::Confirmed); };
            discardAnswer = [answered] { answered(Answer::Declined); };
            return;
        }
        ++confirms;
        lastTitle = question.title;
        confirm = [answered] { answered(Answer::Confirmed); };
    }
    void prompt(const Prompt& prompt,
                std::function<void(std::optional<QString>)> answered) override {
        ++prompts;
        lastPrompt = prompt;
        promptAnswer = std::move(answered);
    }
};

class Environment {
    // Declared first and therefore destroyed last, after the members that use the database files
    // inside it.
    testsupport::PrivateFolders m_dir;
    int m_files = 0;

public:
    Environment() {
        // If both recorded replies hold the same key, the second one wins, since QHash::insert
        // replaces existing values.
        records = fixtureRecords(QStringLiteral("reply_20261015_sh_sz_cyb_kcb_bj_bjold.gbk"));
        records.insert(
            fixtureRecords(QStringLiteral("reply_20261001_us_usidx_hk_hkidx_shidx.gbk")));
        server = std::make_unique<LoopbackServer>([this](const QByteArray& target) {
            // Read on every request, so a test can switch the server to status 500 and back while
            // an editor is open.
            if (failing)
                return LoopbackServer::Answer::status_(500);
            return quoteServiceAnswer(target, records);
        });
        LxApi::setHost(server->baseUrl());
        cache.init();
    }
    std::shared_ptr<AppDatabase> newDatabase() {
        // The counter gives each call a fresh file, db1.sqlite and then db2.sqlite, so a second
        // database in one test starts without the rows of the first.
        db = std::make_shared<AppDatabase>(
            m_dir.filePath(QStringLiteral("db%1.sqlite").arg(++m_files)));
        databases.useDatabase(db);
        return db;
    }

    StockeditServices editorServices(Questions* questions, Navigator* navigator = nullptr) {
        questions->hud = &hud;
        return StockeditServices{
            .databases = &databases,
            .quotes = &quotes,
            .navigator = navigator,
            .feedback = questions,
            .searchNames = {},
            .holdFilter = [this] { return holdFilter; },
            .openWebLink = [questions](const QString& url) { questions->openedLinks << url; },
            .clipboard = nullptr,
            .cache = &cache,
        };
    }

    LxHud hud;
    LxCache cache;
    DatabaseManager databases;
    LxApi quotes;
    QHash<QString, QByteArray> records;
    std::unique_ptr<LoopbackServer> server;
    std::shared_ptr<AppDatabase> db;
    bool failing = false;
    // The lambda in editorServices reads this at each call, so a change also reaches an editor
    // that already exists.
    bool holdFilter = true;
};

} // namespace stockedittest

// The stock editor's controller against a real database file and a loopback quote server that
// answers from recorded replies: adding by code, not found, saving with its alert checks, the
// toggles, delete and restore, the alias, the double-save guard, the save-first rule and the
// unsaved-changes question.
#include "StockeditSupport.h"
#include "common/database/MessageOps.h"
#include "common/database/StockOps.h"

#include "common/core/Clock.h"
#include "common/langs/TranslationLibrary.h"
#include "common/plan/MeetDecision.h"
#include "common/plan/StockConditions.h"
#include "routes/Navigator.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using namespace vantora;
using namespace stockedittest;
using testsupport::awaitTask;
using testsupport::waitUntil;

namespace {

QString trJoin(const char* a, const char* b) {
    return vantora::tr(QLatin1String(a)) + vantora::tr(QLatin1String(b));
}

template <typename T> T value(QCoro::Task<T> task) {
    return awaitTask(std::move(task));
}

} // namespace

class TestStockedit : public QObject {
    Q_OBJECT

    std::unique_ptr<Environment> m_env;
    Questions m_questions;

    std::unique_ptr<StockeditController> open(const QVariant& argument = {},
                                              Navigator* navigator = nullptr) {
        m_questions.reset();
        auto c =
            std::make_unique<StockeditController>(m_env->editorServices(&m_questions, navigator));
        c->setOpenDelaysMs(0, 0);
        c->onInit(argument);
        return c;
    }
    // Runs what the controller launched until nothing is left.
    static void settle(StockeditController& c) {
        QVERIFY(waitUntil([&] { return !c.busy(); }));
    }
    QList<StockItem> rows() { return value(m_env->db->run(StockOps::getAllStockItems)); }
    QList<MessageItem> messages() { return value(m_env->db->run(MessageOps::getMessages)); }
    // A new stock found by a search of `code` and saved, staying on the screen.
    std::unique_ptr<StockeditController> savedStock(const QString& code) {
        auto c = open();
        c->setCodeText(code);
        awaitTask(c->searchTask(code));
        awaitTask(c->saveTask(false));
        return c;
    }

private Q_SLOTS:
    void initTestCase() { m_env = std::make_unique<Environment>(); }
    void init() {
        m_env->newDatabase();
        m_env->failing = false;
        m_env->holdFilter = true;
        clock::setNowForTesting({});
    }
    void cleanupTestCase() { m_env.reset(); }

    void addsByCode_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("market");
        QTest::addColumn<QString>("name");
        QTest::addRow("A share") << "600519"
                                 << "sh600519"
                                 << "sh" << QStringLiteral("贵州茅台");
        QTest::addRow("A share with prefix") << "sh600519"
                                             << "sh600519"
                                             << "sh" << QStringLiteral("贵州茅台");
        QTest::addRow("A share, spaces around") << " 000001 "
                                                << "sz000001"
                                                << "sz"
                                                << "";
        QTest::addRow("HK") << "700"
                            << "hk00700"
                            << "hk" << QStringLiteral("腾讯控股");
        QTest::addRow("HK with prefix") << "hk00700"
                                        << "hk00700"
                                        << "hk" << QStringLiteral("腾讯控股");
        QTest::addRow("US") << "aapl"
                            << "usAAPL"
                            << "us" << QStringLiteral("苹果");
        QTest::addRow("US with prefix") << "usAAPL"
                                        << "usAAPL"
                                        << "us" << QStringLiteral("苹果");
    }
    // A typed code finds its quote; the first save inserts one row and stays on a stored stock.
    void addsByCode() {
        QFETCH(QString, typed);
        QFETCH(QString, code);
        QFETCH(QString, market);
        QFETCH(QString, name);
        auto c = open();
        c->setCodeText(typed);
        c->setInput(QStringLiteral("pPriceBuy"), QStringLiteral("100"));
        c->search();
        QVERIFY(waitUntil([&] { return c->quoteFound(); }));
        QCOMPARE(c->quoteCode(), code);
        if (!name.isEmpty())
            QCOMPARE(c->quoteName(), name);
        QVERIFY(c->card().value("price").toString() != "--");
        QVERIFY(c->dirty());

        c->save(false);
        QVERIFY(waitUntil([&] { return c->stored(); }));
        settle(*c);
        const QList<StockItem> stored = rows();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored[0].code, code);
        QCOMPARE(stored[0].marketType, market);
        QCOMPARE(stored[0].pPriceBuy, std::optional<QString>("100"));
        QCOMPARE(stored[0].pPriceSale, std::optional<QString>("")); // empty text, not null
        QCOMPARE(c->storedId(), stored[0].id);
        QCOMPARE(c->stockCode(), code);
        QVERIFY(!c->dirty());
        QCOMPARE(m_env->hud.toastText(), trJoin("baochun", "success"));
    }

    // An unknown code leaves no quote, keeps what was typed, and saving refuses.
    void notFound() {
        auto c = open();
        c->setCodeText("999999");
        c->setInput(QStringLiteral("rAllRemark"), QStringLiteral("keep me"));
        awaitTask(c->searchTask("999999"));
        QVERIFY(!c->quoteFound());
        QCOMPARE(c->input(QStringLiteral("rAllRemark")), QStringLiteral("keep me"));
        QCOMPARE(c->codeText(), QStringLiteral("999999"));
        awaitTask(c->saveTask(true));
        QCOMPARE(m_env->hud.toastText(), vantora::tr(QStringLiteral("shurugupiaotishi")));
        QVERIFY(rows().isEmpty());
    }

    // A failing quote service loses nothing: a new stock keeps what was typed; a stored stock
    // keeps its quote, so its plan can still be saved.
    void failedLookupLosesNothing() {
        auto c = savedStock(QStringLiteral("600519"));
        QVERIFY(c->stored());
        c->setInput(QStringLiteral("pPriceSale"), QStringLiteral("2000"));
        m_env->failing = true;
        awaitTask(c->searchTask(c->codeText()));
        QVERIFY(c->quoteFound());
        QCOMPARE(c->quoteCode(), QStringLiteral("sh600519"));
        awaitTask(c->saveTask(false));
        QCOMPARE(rows().value(0).pPriceSale, std::optional<QString>("2000"));

        auto fresh = open();
        fresh->setCodeText("000001");
        fresh->setInput(QStringLiteral("pPriceBuy"), QStringLiteral("9"));
        awaitTask(fresh->searchTask("000001"));
        QVERIFY(!fresh->quoteFound());
        QCOMPARE(fresh->input(QStringLiteral("pPriceBuy")), QStringLiteral("9"));
        QCOMPARE(fresh->codeText(), QStringLiteral("000001"));
    }

    // Searching a code that is stored switches to the stored stock and fills the form from it.
    void searchFindsStoredStock() {
        savedStock(QStringLiteral("600519"));
        awaitTask(m_env->db->run(StockOps::updateStockAlias, rows()[0].id, QStringLiteral("茅台")));
        auto c = open();
        c->setCodeText("600519");
        c->setInput(QStringLiteral("pPriceBuy"), QStringLiteral("1"));
        QSignalSpy taken(c.get(), &StockeditController::storedRecordTaken);
        awaitTask(c->searchTask("600519"));
        QVERIFY(c->stored());
        QCOMPARE(taken.size(), 1);
        QCOMPARE(c->alias(), QStringLiteral("茅台"));
        QCOMPARE(c->codeText(), QStringLiteral("sh600519"));
        QVERIFY(!c->dirty());
    }

    // A reply is applied only to the code asked for: refreshing the stored sh600519 while the
    // service answers with sz000001's record changes neither stored code.
    void swappedCodeReply() {
        savedStock(QStringLiteral("000001"));
        savedStock(QStringLiteral("600519"));
        const QByteArray own = m_env->records.value(QStringLiteral("sh600519"));
        m_env->records.insert(QStringLiteral("sh600519"),
                              m_env->records.value(QStringLiteral("sz000001")));
        const auto restore =
            qScopeGuard([&] { m_env->records.insert(QStringLiteral("sh600519"), own); });
        StockItem stored;
        for (const StockItem& row : rows())
            if (row.code == QLatin1String("sh600519"))
                stored = row;
        QVERIFY(stored.id > 0);
        auto c = open(QVariant::fromValue(stored));
        settle(*c);
        awaitTask(c->searchTask(c->codeText()));
        settle(*c);
        QCOMPARE(c->stockCode(), QStringLiteral("sh600519"));
        QStringList codes;
        for (const StockItem& row : rows())
            codes << row.code;
        codes.sort();
        QCOMPARE(codes, (QStringList{"sh600519", "sz000001"}));
    }

    void figures_data() {
        QTest::addColumn<QStringList>("inputs"); // buy, sale, cost, shares
        QTest::addColumn<double>("yield");
        QTest::addColumn<double>("buyGap");
        QTest::addColumn<double>("holdingYield");
        QTest::addColumn<bool>("sharesShown");
        QTest::addColumn<double>("value");
        QTest::addColumn<QStringList>("stored"); // buy and cost as stored; empty: refused
        const double none = StockeditFigures::kNoHoldingYield;
        const QStringList plain{"1000", "1000"};
        // price 1309.88
        const double gap1000 = (1000 - 1309.88) / 1309.88;
        QTest::addRow("plain") << QStringList{"1000", "1500", "1000", "100"} << 0.5 << gap1000
                               << 0.30988 << true << 130988.0 << plain;
        // Typed forms of the same numbers: read alike and stored plain.
        QTest::addRow("spaces are read") << QStringList{" 1000 ", "1500 ", " 1000", "100 "} << 0.5
                                         << gap1000 << 0.30988 << true << 130988.0 << plain;
        QTest::addRow("comma") << QStringList{"1,000", "1500", "1,000", "100"} << 0.5 << gap1000
                               << 0.30988 << true << 130988.0 << plain;
        QTest::addRow("full-width digits")
            << QStringList{QStringLiteral("１０００"), "1500", "1000", QStringLiteral("１００")}
            << 0.5 << gap1000 << 0.30988 << true << 130988.0 << plain;
        // Refused: counts as no number, and the save stores nothing.
        QTest::addRow("word and negative cost") << QStringList{"abc", "1500", "-5", "100"} << 0.0
                                                << 0.0 << none << true << 130988.0 << QStringList{};
        QTest::addRow("sale below buy")
            << QStringList{"1500", "1000", "", ""} << -1.0 / 3 << (1500 - 1309.88) / 1309.88 << none
            << false << 0.0 << QStringList{"1500", ""};
        QTest::addRow("cost 0") << QStringList{"", "", "0", "100"} << 0.0 << 0.0 << none << true
                                << 130988.0 << QStringList{"", "0"};
        QTest::addRow("shares 0") << QStringList{"", "", "1000", "0"} << 0.0 << 0.0 << 0.30988
                                  << false << 0.0 << QStringList{"", "1000"};
    }
    // Plan yields, gaps and holding figures as the form shows them, for numbers typed in
    // different ways, and what the save stores of them.
    void figures() {
        QFETCH(QStringList, inputs);
        QFETCH(double, yield);
        QFETCH(double, buyGap);
        QFETCH(double, holdingYield);
        QFETCH(bool, sharesShown);
        QFETCH(double, value);
        QFETCH(QStringList, stored);
        auto c = open();
        c->setCodeText("600519");
        awaitTask(c->searchTask("600519"));
        c->setInput(QStringLiteral("pPriceBuy"), inputs[0]);
        c->setInput(QStringLiteral("pPriceSale"), inputs[1]);
        c->setInput(QStringLiteral("rBuyPrice"), inputs[2]);
        c->setInput(QStringLiteral("rHoldShares"), inputs[3]);
        const StockeditFigures& f = c->figures();
        QVERIFY2(qAbs(f.priceYield - yield) < 1e-9, qPrintable(QString::number(f.priceYield)));
        QVERIFY2(qAbs(f.priceBuyGap - buyGap) < 1e-9, qPrintable(QString::number(f.priceBuyGap)));
        QVERIFY2(qAbs(f.holdingYield - holdingYield) < 1e-9,
                 qPrintable(QString::number(f.holdingYield)));
        QCOMPARE(f.sharesPositive, sharesShown);
        QVERIFY(qAbs(f.holdingValue - value) < 1e-6);
        QSignalSpy focus(c.get(), &StockeditController::requestInputFocus);
        awaitTask(c->saveTask(false));
        if (stored.isEmpty()) {
            QVERIFY(rows().isEmpty());
            QCOMPARE(focus.size(), 1);
            QCOMPARE(focus[0][0].toString(), QStringLiteral("pPriceBuy"));
            const QString label = vantora::tr("jige") + " " + vantora::tr("buy");
            QCOMPARE(m_env->hud.toastText(),
                     vantora::trArgs("shuzicuowubaocun", {label, vantora::tr("shuzigeshicuowu")}));
            QVERIFY(c->dirty());
            return;
        }
        QCOMPARE(rows().value(0).pPriceBuy, std::optional<QString>(stored[0]));
        QCOMPARE(rows().value(0).rBuyPrice, std::optional<QString>(stored[1]));
        // The fields show what was stored, and nothing is left unsaved.
        QCOMPARE(c->input(QStringLiteral("pPriceBuy")), stored[0]);
        QVERIFY(!c->dirty());
    }

    void saveAlerts_data() {
        QTest::addColumn<QString>("buy");
        QTest::addColumn<QString>("sale");
        QTest::addColumn<QString>("shares");
        QTest::addColumn<bool>("holdFilter");
        QTest::addColumn<int>("holdStatus");
        QTest::addColumn<QList<int>>("types"); // message types written, in order
        // price 1309.88
        QTest::addRow("nothing met") << "1000"
                                     << "2000"
                                     << "" << true << 0 << QList<int>{};
        QTest::addRow("buy met") << "1400"
                                 << "2000"
                                 << "" << true << 0 << QList<int>{kMsgTypeBuy};
        QTest::addRow("sell met, held") << "1000"
                                        << "1300"
                                        << "100" << true << 0 << QList<int>{kMsgTypeSell};
        QTest::addRow("sell met, not held, filter on") << "1000"
                                                       << "1300"
                                                       << "" << true << 0 << QList<int>{};
        QTest::addRow("sell met, not held, filter off")
            << "1000"
            << "1300"
            << "" << false << 0 << QList<int>{kMsgTypeSell};
        QTest::addRow("both met") << "1400"
                                  << "1300"
                                  << "100" << true << 0 << QList<int>{kMsgTypeBuy, kMsgTypeSell};
        QTest::addRow("both met, no buying") << "1400"
                                             << "1300"
                                             << "100" << true << 2 << QList<int>{kMsgTypeSell};
        QTest::addRow("both met, no selling") << "1400"
                                              << "1300"
                                              << "100" << true << 3 << QList<int>{kMsgTypeBuy};
        QTest::addRow("near only") << "1300"
                                   << "2000"
                                   << "" << true << 0 << QList<int>{};
    }
    // Saving writes an alert message for each met point the settings and hold status let
    // through, once a day; the condition flags and times are stored with the row.
    void saveAlerts() {
        QFETCH(QString, buy);
        QFETCH(QString, sale);
        QFETCH(QString, shares);
        QFETCH(bool, holdFilter);
        QFETCH(int, holdStatus);
        QFETCH(QList<int>, types);
        m_env->holdFilter = holdFilter;
        auto c = savedStock(QStringLiteral("600519"));
        if (holdStatus) {
            awaitTask(c->toggleTask(QStringLiteral("rHoldStatus"), holdStatus));
            QCOMPARE(c->holdStatus(), holdStatus);
        }
        QVERIFY(messages().isEmpty());
        c->setInput(QStringLiteral("pPriceBuy"), buy);
        c->setInput(QStringLiteral("pPriceSale"), sale);
        c->setInput(QStringLiteral("rBuyPrice"), QStringLiteral("1000"));
        c->setInput(QStringLiteral("rHoldShares"), shares);
        awaitTask(c->saveTask(false));
        QList<int> written;
        for (const MessageItem& m : messages()) {
            QCOMPARE(m.condKind, kCondKindPrice);
            QCOMPARE(m.stockCode, QStringLiteral("sh600519"));
            written.append(int(m.msgType));
        }
        std::sort(written.begin(), written.end());
        QCOMPARE(written, types);
        const StockItem row = rows().value(0);
        QCOMPARE(int(row.cPriceCondition),
                 c->quote().found() ? StockTxModelExt::priceCondition(c->quote()) : 0);
        // Once a day: the same save again writes nothing new.
        awaitTask(c->saveTask(false));
        QCOMPARE(messages().size(), types.size());
    }

    // A save of a stored stock keeps the meet and near times unless a dimension newly became met
    // or near, and never touches the toggles, the note or the P/B.
    void saveKeepsTimesAndToggles() {
        const QDateTime t0(QDate(2026, 10, 1), QTime(9, 30));
        auto now = std::make_shared<QDateTime>(t0);
        clock::setNowForTesting([now] { return *now; });
        auto c = savedStock(QStringLiteral("600519"));
        awaitTask(c->toggleTask(QStringLiteral("opCollect"), 0));
        awaitTask(m_env->db->run(StockOps::updateStockRNote, c->storedId(),
                                 QStringLiteral("[{\"insert\":\"n\\n\"}]")));
        awaitTask(c->refreshTagsTask());
        QCOMPARE(rows()[0].cMeetUpdateAt, t0);

        *now = t0.addSecs(3600);
        c->setInput(QStringLiteral("pPriceBuy"), QStringLiteral("1000"));
        awaitTask(c->saveTask(false));
        StockItem row = rows()[0];
        QCOMPARE(row.cMeetUpdateAt, t0);
        QCOMPARE(row.cNearUpdateAt, t0);
        QCOMPARE(row.updateAt, t0.addSecs(3600));
        QVERIFY(row.opCollect);
        QCOMPARE(row.rNote, std::optional<QString>("[{\"insert\":\"n\\n\"}]"));

        *now = t0.addSecs(7200);
        c->setInput(QStringLiteral("pPriceBuy"), QStringLiteral("1400")); // met now
        awaitTask(c->saveTask(false));
        row = rows()[0];
        QCOMPARE(row.cMeetUpdateAt, t0.addSecs(7200));
        QCOMPARE(row.cNearUpdateAt, t0);
        QCOMPARE(c->noteText(), QStringLiteral("[{\"insert\":\"n\\n\"}]"));
    }

    void toggles_data() {
        QTest::addColumn<QString>("op");
        QTest::addRow("holding") << "opBuy";
        QTest::addRow("collect") << "opCollect";
        QTest::addRow("hold status") << "hold";
    }
    // A toggle pressed right after a save (without waiting for it) keeps the saved values; a
    // hold status pressed again clears it.
    void toggles() {
        QFETCH(QString, op);
        auto c = savedStock(QStringLiteral("600519"));
        c->setInput(QStringLiteral("pPriceBuy"), QStringLiteral("1234"));
        c->setInput(QStringLiteral("rAllRemark"), QStringLiteral("why"));
        c->save(false);
        if (op == "opBuy")
            c->clickOpBuy();
        else if (op == "opCollect")
            c->clickOpCollect();
        else
            c->clickHoldStatus(2);
        settle(*c);
        StockItem row = rows()[0];
        QCOMPARE(row.pPriceBuy, std::optional<QString>("1234"));
        QCOMPARE(row.rAllRemark, std::optional<QString>("why"));
        QCOMPARE(row.opBuy, op == "opBuy");
        QCOMPARE(row.opCollect, op == "opCollect");
        QCOMPARE(int(row.rHoldStatus), op == "hold" ? 2 : 0);
        QCOMPARE(c->opBuy(), row.opBuy);
        QCOMPARE(c->holdStatus(), int(row.rHoldStatus));
        QCOMPARE(c->input(QStringLiteral("pPriceBuy")), QStringLiteral("1234"));

        if (op == "hold") {
            c->clickHoldStatus(3);
            settle(*c);
            QCOMPARE(int(rows()[0].rHoldStatus), 3);
            c->clickHoldStatus(3);
            settle(*c);
            QCOMPARE(int(rows()[0].rHoldStatus), 0);
        }
    }

    // Delete moves a stock to the delete list and leaves; restore brings it back; deleting from
    // the delete list removes the row for good.
    void deleteAndRestore() {
        Navigator nav;
        const auto noBinding = [](RouteEntry&) {};
        nav.addRoute({.name = "/tabs", .view = QUrl("qrc:/x.qml"), .binding = noBinding});
        nav.addRoute({.name = "/stockedit", .view = QUrl("qrc:/x.qml"), .binding = noBinding});
        nav.offAllNamed("/tabs");

        savedStock(QStringLiteral("600519"));
        QVERIFY(nav.toNamed("/stockedit"));
        auto c = open(QVariant::fromValue(rows()[0]), &nav);
        c->clickOpDelete();
        QCOMPARE(nav.depth(), 1);
        QCOMPARE(m_env->hud.toastText(), vantora::tr(QStringLiteral("yidaoshanchuliebiao")));
        QVERIFY(waitUntil([&] { return rows().value(0).opDelete; }));

        QVERIFY(nav.toNamed("/stockedit"));
        auto restored = open(QVariant::fromValue(rows()[0]), &nav);
        QVERIFY(restored->opDelete());
        restored->clickOpRestore();
        settle(*restored);
        QVERIFY(!rows()[0].opDelete);
        QVERIFY(!restored->opDelete());
        QVERIFY(restored->stored());
        QCOMPARE(nav.depth(), 2);

        awaitTask(restored->toggleTask(QStringLiteral("opDelete"), 1));
        QVERIFY(restored->opDelete());
        restored->clickOpDelete();
        QCOMPARE(nav.depth(), 1);
        QCOMPARE(m_env->hud.toastText(), trJoin("delete", "success"));
        QVERIFY(waitUntil([&] { return rows().isEmpty(); }));
    }

    void alias_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("stored"); // "null" for NULL
        QTest::addRow("empty stores null") << "" << true << "null";
        QTest::addRow("spaces only store null") << "   " << true << "null";
        QTest::addRow("ten characters") << "abcdefghij" << true << "abcdefghij";
        QTest::addRow("ten Chinese characters") << QStringLiteral("一二三四五六七八九十") << true
                                                << QStringLiteral("一二三四五六七八九十");
        QTest::addRow("trimmed to ten") << "  abcdefghij  " << true << "abcdefghij";
        QTest::addRow("eleven characters") << "abcdefghijk" << false << "old";
    }
    // The alias dialog takes at most ten characters (after trimming); an empty one is null.
    void alias() {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QString, stored);
        auto c = savedStock(QStringLiteral("600519"));
        QVERIFY(c->submitAlias(QStringLiteral("old")));
        settle(*c);
        c->showAliasDialog();
        QCOMPARE(m_questions.prompts, 1);
        QCOMPARE(m_questions.lastPrompt.text, QStringLiteral("old"));

        QCOMPARE(m_questions.answerPrompt(typed), accepted);
        if (accepted) // a refused text keeps the prompt open
            settle(*c);
        const std::optional<QString> alias = rows()[0].alias;
        QCOMPARE(alias ? *alias : QStringLiteral("null"), stored);
        QCOMPARE(c->alias(), stored == "null" ? QString() : stored);
        QCOMPARE(m_env->hud.toastText(),
                 accepted ? trJoin("baochun", "success") : vantora::tr("biemingbuchaoguo10zi"));
    }

    void doubleSave_data() {
        QTest::addColumn<QString>("how");
        QTest::addRow("two clicks on save") << "save save";
        QTest::addRow("save then done") << "save done";
        QTest::addRow("Ctrl+S twice, then an operation") << "save save op";
        QTest::addRow("stored meanwhile elsewhere") << "elsewhere";
    }
    // However quickly saves follow each other, a code gets one row.
    void doubleSave() {
        QFETCH(QString, how);
        auto c = open();
        c->setCodeText("600519");
        awaitTask(c->searchTask("600519"));
        c->setInput(QStringLiteral("pPriceBuy"), QStringLiteral("1000"));
        if (how == "elsewhere") {
            // Another page stored the code after this one looked it up.
            awaitTask(m_env->db->run(StockOps::addStock,
                                     stockItemsInsert("sh", QStringLiteral("贵州茅台"),
                                                      QStringLiteral("sh600519"), {})));
            c->save(false);
        } else {
            c->save(false);
            c->save(how.contains("done"));
            if (how.endsWith("op")) {
                c->clickOpCollect();
                QCOMPARE(m_questions.confirms, 1);
                m_questions.confirm();
            }
        }
        settle(*c);
        QVERIFY(waitUntil([&] { return !c->saving(); }));
        const QList<StockItem> stored = rows();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored[0].pPriceBuy, std::optional<QString>("1000"));
        if (how.endsWith("op"))
            QVERIFY(stored[0].opCollect);
    }

    // An editor closed while its save runs shows nothing afterwards (no toast, no dialog, no
    // indicator left up), and the next editor is not held by its saving flag.
    void closedDuringSave() {
        auto c = open();
        c->setCodeText("600519");
        awaitTask(c->searchTask("600519"));
        c->setInput(QStringLiteral("pPriceBuy"), QStringLiteral("1000"));
        QVERIFY(!m_env->hud.loadingVisible());
        const QString toastBefore = m_env->hud.toastText();
        c->save(false);
        QVERIFY(c->saving());
        c.reset();
        QTest::qWait(200);
        QCOMPARE(m_env->hud.toastText(), toastBefore);
        QCOMPARE(m_env->hud.dialogCount(), 0);
        QVERIFY(!m_env->hud.loadingVisible());
        auto next = open();
        QVERIFY(!next->saving());
    }

    // Operations that need a stored stock ask to save first; confirming saves and runs them.
    void saveFirst() {
        auto c = open();
        c->setCodeText("600519");
        awaitTask(c->searchTask("600519"));
        c->setInput(QStringLiteral("rBuyPrice"), QStringLiteral(" 1000 "));
        c->setInput(QStringLiteral("rHoldShares"), QStringLiteral("100"));
        QSignalSpy trade(c.get(), &StockeditController::tradeDialogRequested);
        c->saveHoldingToTrade();
        QCOMPARE(m_questions.confirms, 1);
        QCOMPARE(m_questions.lastTitle, vantora::tr(QStringLiteral("cunrutrading")));
        QCOMPARE(trade.size(), 0);
        QVERIFY(rows().isEmpty());
        m_questions.confirm();
        QVERIFY(waitUntil([&] { return trade.size() == 1; }));
        QVERIFY(c->stored());
        QCOMPARE(rows().size(), 1);
        const QVariantMap defaults = trade[0][0].toMap();
        QCOMPARE(defaults.value("tradeType").toInt(), 0);
        QCOMPARE(defaults.value("openPrice").toString(), QStringLiteral("1000"));
        QCOMPARE(defaults.value("openShares").toString(), QStringLiteral("100"));
        QCOMPARE(defaults.value("remark").toString(), QString());

        // Stored now: no question.
        c->showAddTradeDialog();
        QCOMPARE(m_questions.confirms, 1);
        QCOMPARE(trade.size(), 2);
        QCOMPARE(trade[1][0].toMap(), QVariantMap());

        // Nothing to save (no quote): the question comes again after the refusal.
        auto empty = open();
        empty->clickOpBuy();
        QCOMPARE(m_questions.confirms, 1);
        m_questions.confirm();
        QVERIFY(waitUntil([&] { return m_questions.confirms == 2; }));
        QCOMPARE(m_env->hud.toastText(), vantora::tr(QStringLiteral("shurugupiaotishi")));
        QVERIFY(rows().size() == 1);
    }

    // Leaving with unsaved changes asks; the answers save or drop them.
    void unsavedChanges() {
        Navigator nav;
        const auto noBinding = [](RouteEntry&) {};
        nav.addRoute({.name = "/tabs", .view = QUrl("qrc:/x.qml"), .binding = noBinding});
        nav.addRoute({.name = "/stockedit", .view = QUrl("qrc:/x.qml"), .binding = noBinding});
        nav.offAllNamed("/tabs");
        QVERIFY(nav.toNamed("/stockedit"));
        auto c = open({}, &nav);
        nav.setWillPop(nav.top(), [&] { return c->mayLeave(); });
        QVERIFY(c->mayLeave()); // nothing typed

        c->setInput(QStringLiteral("pPriceRemark"), QStringLiteral("x"));
        QVERIFY(c->dirty());
        QVERIFY(!nav.backCommand());
        QCOMPARE(nav.depth(), 2);
        QCOMPARE(m_questions.unsavedAsks, 1);
        // Typing it back to what it was is no change.
        c->setInput(QStringLiteral("pPriceRemark"), QString());
        QVERIFY(!c->dirty());
        c->setInput(QStringLiteral("pPriceRemark"), QStringLiteral("x"));
        c->clickBack();
        QCOMPARE(m_questions.unsavedAsks, 2);
        m_questions.discardAnswer();
        QTRY_COMPARE(nav.depth(), 1);
        QVERIFY(rows().isEmpty());

        // A stored stock: the answer "save" saves and leaves.
        savedStock(QStringLiteral("600519"));
        QVERIFY(nav.toNamed("/stockedit"));
        auto edit = open(QVariant::fromValue(rows()[0]), &nav);
        nav.setWillPop(nav.top(), [&] { return edit->mayLeave(); });
        QVERIFY(edit->mayLeave());
        edit->setInput(QStringLiteral("pPeTtmSale"), QStringLiteral("30"));
        QVERIFY(!nav.backCommand());
        m_questions.saveAnswer();
        QVERIFY(waitUntil([&] { return nav.depth() == 1; }));
        QCOMPARE(rows()[0].pPeTtmSale, std::optional<QString>("30"));
    }

    // Links of the note: web addresses go to the web opener; stock links open the stored stock,
    // found by the lower-cased code first.
    void linkTaps() {
        Navigator nav;
        QVariant pushed;
        const auto noBinding = [](RouteEntry&) {};
        nav.addRoute({.name = "/tabs", .view = QUrl("qrc:/x.qml"), .binding = noBinding});
        nav.addRoute({.name = "/stockedit",
                      .view = QUrl("qrc:/x.qml"),
                      .binding = [&](RouteEntry& e) { pushed = e.argument(); }});
        nav.offAllNamed("/tabs");
        savedStock(QStringLiteral("600519"));
        QVERIFY(nav.toNamed("/stockedit"));
        auto c = open(QVariant::fromValue(rows()[0]), &nav);

        c->handleLinkTap(QStringLiteral(" HTTPS://example.org/a "));
        QCOMPARE(m_questions.openedLinks, QStringList{"HTTPS://example.org/a"});

        c->handleLinkTap(QStringLiteral("vantora://stock/SH600519"));
        settle(*c);
        QVERIFY(waitUntil([&] { return pushed.metaType() == QMetaType::fromType<StockItem>(); }));
        QCOMPARE(pushed.value<StockItem>().code, QStringLiteral("sh600519"));
        QCOMPARE(nav.depth(), 2);

        c->handleLinkTap(QStringLiteral("vantora://stock/sz300750"));
        settle(*c);
        QCOMPARE(m_env->hud.toastText(), QStringLiteral("未找到该股票记录"));
        c->handleLinkTap(QStringLiteral("mailto:x@y"));
        QCOMPARE(m_questions.openedLinks.size(), 1);
    }

    // Opening: a text is searched; a stored row fills the form; the note goes to the sections.
    void opening() {
        auto typed = open(QStringLiteral("600519"));
        QCOMPARE(typed->codeText(), QStringLiteral("600519"));
        QVERIFY(waitUntil([&] { return typed->quoteFound(); }));

        savedStock(QStringLiteral("hk00700"));
        awaitTask(m_env->db->run(StockOps::updateStockRNote, rows()[0].id, QStringLiteral("[]")));
        StockItem row = rows()[0];
        row.rHoldShares = QStringLiteral("5");
        auto edit = open(QVariant::fromValue(row));
        QVERIFY(edit->stored());
        QCOMPARE(edit->storedId(), row.id);
        QCOMPARE(edit->input(QStringLiteral("rHoldShares")), QStringLiteral("5"));
        QCOMPARE(edit->quoteCode(), QStringLiteral("hk00700"));
        QCOMPARE(edit->noteText(), QStringLiteral("[]"));
        QVERIFY(!edit->dirty());
        // Back on screen after another page: the row is read again.
        awaitTask(m_env->db->run(StockOps::updateStockRNote, row.id,
                                 QStringLiteral("[{\"insert\":\"x\\n\"}]")));
        QSignalSpy taken(edit.get(), &StockeditController::storedRecordTaken);
        edit->onResume();
        edit->onResume();
        QVERIFY(waitUntil([&] { return taken.size() == 1; }));
        QCOMPARE(edit->noteText(), QStringLiteral("[{\"insert\":\"x\\n\"}]"));
        QCOMPARE(edit->input(QStringLiteral("rHoldShares")), QStringLiteral("5"));
    }

    // The note's web images are fetched once the user asked, for that stock only, and still
    // when it is opened again; a stock not stored yet has no note to allow.
    void noteWebImagesPerStock() {
        auto unsaved = open();
        unsaved->allowNoteWebImages();
        QVERIFY(!unsaved->noteWebImages());

        auto first = savedStock(QStringLiteral("600519"));
        auto second = savedStock(QStringLiteral("000001"));
        QVERIFY(first->stored() && second->stored());
        QVERIFY(!first->noteWebImages());
        QSignalSpy changed(first.get(), &StockeditController::noteWebImagesChanged);
        first->allowNoteWebImages();
        QCOMPARE(changed.size(), 1);
        QVERIFY(first->noteWebImages());
        QVERIFY(!second->noteWebImages());

        auto again = open();
        again->setCodeText(QStringLiteral("600519"));
        awaitTask(again->searchTask(QStringLiteral("600519")));
        QVERIFY(again->stored());
        QVERIFY(again->noteWebImages());
    }
};

QTEST_GUILESS_MAIN(TestStockedit)
#include "tst_stockedit.moc"

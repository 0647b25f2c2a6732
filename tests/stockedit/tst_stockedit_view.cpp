// The stock editor as a desktop user meets it, through the real application (real App, Main.qml,
// controllers, a seeded data file and a loopback quote server) and real key and mouse events:
// the code field with its suggestions, saving with Ctrl+S, the unsaved-changes question, the
// card's menu and the alias dialog.
//
// With STOCKEDIT_SHOTS=<dir> it also writes pictures of the editor (new and stored, both
// languages and themes) into that folder.
#include "../market/MarketTestSupport.h"
#include "QuickItems.h"
#include "RealApp.h"

#include "common/core/GlobalService.h"
#include "common/core/LxCache.h"
#include "common/database/AppDatabase.h"
#include "common/database/DatabaseManager.h"
#include "common/database/StockOps.h"
#include "common/database/TradeOps.h"
#include "common/langs/TranslationLibrary.h"
#include "common/services/StockNameService.h"
#include "main/ServiceRegistry.h"
#include "modules/homestock/HomestockController.h"
#include "modules/homestock/HomestockListModel.h"
#include "modules/stockedit/StockeditForm.h"
#include "platform/NativeServices.h"
#include "routes/Navigator.h"
#include "utils/hud/LxHud.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QQuickView>
#include <QTest>
#include <QTextDocument>

#include <QCoro/QCoroTask>

using namespace vantora;
using testsupport::centreOf;
using testsupport::findItem;
using testsupport::RealApp;

class TestStockeditView : public QObject {
    Q_OBJECT

    RealApp m_app;
    std::unique_ptr<LoopbackServer> m_quotes;
    QHash<QString, QByteArray> m_records;
    std::shared_ptr<AppDatabase> m_seed;
    // Plain text on the system clipboard, as the host's clipboard service writes it.
    struct Clipboard : RichTextClipboard {
        QString html() const override { return {}; }
        QString plainText() const override { return QGuiApplication::clipboard()->text(); }
        QImage image() const override { return {}; }
        QList<QUrl> files() const override { return {}; }
        void setHtml(const QString&, const QString& plainText) override {
            QGuiApplication::clipboard()->setText(plainText);
        }
        void setImage(const QImage&) override {}
    } m_clipboard;

    QQuickView* view() const { return m_app.view(); }
    static Navigator* nav() { return RealApp::navigator(); }
    static LxHud* hud() { return RealApp::hud(); }
    static QObject* editor() { return RealApp::controller(QStringLiteral("StockeditController")); }
    // The item named `name` inside the editor page on top.
    QQuickItem* item(const QString& name) const {
        // The newest editor page is the last one found in the tree.
        QQuickItem* page =
            testsupport::lastVisibleItem(view()->contentItem(), QStringLiteral("stockeditView"));
        return page ? findItem(page, name) : nullptr;
    }
    QQuickItem* field() const { return item(QStringLiteral("codeField")); }
    QQuickItem* searchBox() const { return item(QStringLiteral("stockSearchField")); }
    // The list is open and drawn (a closing one is still drawn while it fades).
    bool popupShown() const {
        return searchBox() && searchBox()->property("popupShown").toBool() &&
               editor()->property("suggestionsOpen").toBool();
    }
    int marked() const { return searchBox()->property("markedIndex").toInt(); }

    void key(Qt::Key k, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(view(), k, mods); }
    void type(const QString& text) {
        for (const QChar c : text) {
            const Qt::Key k = c.isDigit() ? Qt::Key(Qt::Key_0 + c.digitValue()) : Qt::Key_unknown;
            QTest::sendKeyEvent(QTest::Press, view(), k, QString(c), {});
            QTest::sendKeyEvent(QTest::Release, view(), k, QString(c), {});
            QTest::qWait(20);
        }
    }
    void click(QQuickItem* target, Qt::MouseButton button = Qt::LeftButton) {
        QVERIFY(target);
        QTest::mouseClick(view(), button, {}, centreOf(target));
    }
    QList<StockItem> rows() {
        return testsupport::awaitTask(
            services().get<DatabaseManager>()->database()->run(StockOps::getAllStockItems));
    }
    void backToList() {
        hud()->cancelLoading();
        while (hud()->dialogCount() > 0)
            hud()->closeTopDialog();
        // Back is refused while a page slides, so the events run between tries; the dialog that
        // asks about unsaved changes is answered once it is on screen, as a person would.
        QTRY_VERIFY_WITH_TIMEOUT(
            [this] {
                if (nav()->depth() > 1 && !nav()->backCommand() && hud()->dialogCount() > 0)
                    hud()->tapButton(hud()->topDialogId(), 1); // drop unsaved changes
                return nav()->depth() == 1;
            }(),
            10000);
        view()->requestActivate();
    }
    // Opens a new editor and waits for its code field to take the keys.
    void openNew() {
        backToList();
        QVERIFY(nav()->toNamed(QStringLiteral("/stockedit")));
        QTRY_COMPARE(nav()->top()->visibleFraction(), 1.0);
        QTRY_VERIFY(field() && field()->hasActiveFocus());
    }

    // A new editor: the code typed, looked up with the button, saved with Ctrl+S.
    void addByCode(const QString& code) {
        openNew();
        type(code);
        click(item(QStringLiteral("searchCodeButton")));
        QTRY_VERIFY(editor()->property("quoteFound").toBool());
        key(Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(editor()->property("stored").toBool());
        QTRY_VERIFY(!editor()->property("saving").toBool());
    }

private Q_SLOTS:
    void initTestCase() {
        m_records = fixtureRecords(QStringLiteral("reply_20261015_sh_sz_cyb_kcb_bj_bjold.gbk"));
        m_records.insert(
            fixtureRecords(QStringLiteral("reply_20261001_us_usidx_hk_hkidx_shidx.gbk")));
        m_quotes = std::make_unique<LoopbackServer>(
            [this](const QByteArray& target) { return quoteServiceAnswer(target, m_records); });
        m_app.setQuoteHost(m_quotes->baseUrl());
        m_app.chooseLanguage(QLocale(QLocale::Chinese, QLocale::China));

        // One stored stock with a plan, a holding and an alias.
        auto seed = [](AppDatabase& db) -> QCoro::Task<void> {
            StockItemsCompanion row =
                stockItemsInsert("sh", QStringLiteral("贵州茅台"), QStringLiteral("sh600519"), {});
            row.currentPrice = QStringLiteral("1309.88");
            row.peRatioTtm = QStringLiteral("20.11");
            row.totalMarketCap = QStringLiteral("16374.57");
            row.pbRatio = QStringLiteral("6.52");
            row.alias = QStringLiteral("茅台");
            row.opBuy = true;
            row.rHoldStatus = 1;
            row.pPriceBuy = QStringLiteral("1200");
            row.pPriceSale = QStringLiteral("1800");
            row.pPriceRemark = QStringLiteral("<b>not bold</b>");
            row.rBuyPrice = QStringLiteral("1100");
            row.rHoldShares = QStringLiteral("200");
            row.rAllRemark = QStringLiteral("长期持有");
            // A note written in a real Quill editor, and two trades.
            QFile note(QStringLiteral(VANTORA_TEST_DATA "/web/quill/mixed-formats.json"));
            if (note.open(QIODevice::ReadOnly))
                row.rNote = QString::fromUtf8(note.readAll());
            const qint64 id = co_await db.run(StockOps::addStock, row);
            co_await db.run(
                TradeOps::addStockTrade,
                stockTradesInsert(id, 0,
                                  {.remark = QStringLiteral("首次建仓"),
                                   .tradeDate = QDateTime(QDate(2026, 3, 2), QTime(10, 0)),
                                   .openPrice = QStringLiteral("1100"),
                                   .openShares = QStringLiteral("200")}));
            co_await db.run(
                TradeOps::addStockTrade,
                stockTradesInsert(id, 1,
                                  {.tradeDate = QDateTime(QDate(2026, 9, 14), QTime(14, 30)),
                                   .openPrice = QStringLiteral("1100"),
                                   .openShares = QStringLiteral("100"),
                                   .closePrice = QStringLiteral("1420"),
                                   .closeShares = QStringLiteral("100")}));
        };
        QString error;
        QVERIFY2(m_app.seed(seed, &error), qPrintable(error));
        // The host's clipboard service, registered before the start as the host does: the
        // card's code is copied through it.
        services().put<RichTextClipboard>(&m_clipboard);
        QVERIFY(m_app.start({460, 860}));
        QTRY_VERIFY_WITH_TIMEOUT(nav() && nav()->depth() == 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!hud()->loadingVisible(), 10000);

        // The stock directory, as a refresh would have left it.
        services().get<LxCache>()->set(QStringLiteral("all_ashare_stock_map"),
                                       QVariantMap{{"600519", QStringLiteral("贵州茅台")},
                                                   {"600000", QStringLiteral("浦发银行")},
                                                   {"600036", QStringLiteral("招商银行")},
                                                   {"000001", QStringLiteral("平安银行")},
                                                   {"920819", QStringLiteral("颖泰生物")},
                                                   {"00700", QStringLiteral("腾讯控股")}});
        StockNameService::resetForTesting();
    }

    void cleanupTestCase() {
        m_app.stop();
        services().remove<RichTextClipboard>();
    }

    // Typing shows suggestions without taking the keys from the field; arrows move the mark,
    // Escape closes the list (and only the list), Enter picks the marked code and fetches its
    // quote.
    void suggestionsByKeys() {
        openNew();
        type("600");
        QTRY_VERIFY(popupShown());
        QCOMPARE(field()->property("text").toString(), QStringLiteral("600"));
        QVERIFY(field()->hasActiveFocus());
        QCOMPARE(marked(), -1);

        key(Qt::Key_Down);
        QCOMPARE(marked(), 0);
        key(Qt::Key_Down);
        QCOMPARE(marked(), 1);
        key(Qt::Key_Up);
        QCOMPARE(marked(), 0);
        key(Qt::Key_Up);
        QCOMPARE(marked(), 2); // wraps to the last of 600000, 600036, 600519

        key(Qt::Key_Escape);
        QTRY_VERIFY(!popupShown());
        QCOMPARE(nav()->depth(), 2);
        QVERIFY(field()->hasActiveFocus());

        type("5");
        QTRY_VERIFY(popupShown());
        QCOMPARE(field()->property("text").toString(), QStringLiteral("6005"));
        key(Qt::Key_Down);
        key(Qt::Key_Return);
        QTRY_VERIFY(editor()->property("quoteFound").toBool());
        QCOMPARE(editor()->property("quoteCode").toString(), QStringLiteral("sh600519"));
        QTRY_VERIFY(!popupShown());
        // The code is stored already: the editor switches to the stored stock.
        QTRY_VERIFY(editor()->property("stored").toBool());
        QCOMPARE(editor()->property("alias").toString(), QStringLiteral("茅台"));
        QTRY_VERIFY(!searchBox()->isVisible());
    }

    // Enter in the code field searches what is typed when no suggestion is marked. A code the
    // service does not know says so on the card; text that cannot be a code is not sent and
    // the field says why, keeping the keys.
    // A new stock's editor: the shares field is there from the start; the bottom bar's buttons
    // are disabled and say why, to a screen reader and on hover.
    void newStockSaysWhatWaitsForTheSave() {
        openNew();
        QQuickItem* shares = item(QStringLiteral("input_rHoldShares"));
        QVERIFY(shares && shares->isVisible());
        QQuickItem* collect = item(QStringLiteral("collectButton"));
        QVERIFY(collect && !collect->isEnabled());
        QAccessible::setActive(true);
        QAccessibleInterface* said = QAccessible::queryAccessibleInterface(collect);
        QVERIFY(said);
        QCOMPARE(said->text(QAccessible::Description),
                 vantora::tr(QStringLiteral("baocunhoukeyong")));
        QQuickItem* tip = item(QStringLiteral("bottomBarTip"));
        QVERIFY(tip);
        QTest::mouseMove(view(), centreOf(collect));
        QTRY_VERIFY(tip->property("active").toBool());
    }

    void enterSearchesTheCode_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("quoteCode"); // empty: none found
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("says"); // text key: under the field, or on the card
        QTest::addRow("code without suggestions") << "688981"
                                                  << "sh688981" << true << "";
        QTest::addRow("full-width digits") << "６８８９８１"
                                           << "sh688981" << true << "";
        QTest::addRow("hong kong") << "00700"
                                   << "hk00700" << true << "";
        QTest::addRow("unknown code") << "sh999999"
                                      << "" << true << "gupiaodaimabucunzai";
        QTest::addRow("garbage") << "abc!@#"
                                 << "" << false << "bushigupiaodaima";
        QTest::addRow("a sentence") << "贵州 茅台"
                                    << "" << false << "bushigupiaodaima";
    }
    void enterSearchesTheCode() {
        QFETCH(QString, typed);
        QFETCH(QString, quoteCode);
        QFETCH(bool, sent);
        QFETCH(QString, says);
        openNew();
        type(typed);
        QTRY_COMPARE(field()->property("text").toString(), typed);
        QTest::qWait(250); // the suggestions' pause
        QCOMPARE(marked(), -1);
        const qsizetype before = m_quotes->targets().size();
        key(Qt::Key_Return);
        if (!sent) {
            QQuickItem* problem = item(QStringLiteral("codeProblem"));
            QTRY_VERIFY(problem && problem->isVisible());
            QCOMPARE(problem->property("text").toString(), vantora::tr(says));
            QVERIFY(field()->hasActiveFocus());
            QTest::qWait(200);
            QCOMPARE(m_quotes->targets().size(), before);
            // Typing again clears the mark.
            key(Qt::Key_Backspace);
            QTRY_VERIFY(!problem->isVisible());
            return;
        }
        QTRY_COMPARE(m_quotes->targets().size(), before + 1);
        QTRY_VERIFY(!hud()->loadingVisible());
        QTRY_COMPARE(editor()->property("quoteCode").toString(), quoteCode);
        QVERIFY(!popupShown());
        QQuickItem* none = item(QStringLiteral("noQuote"));
        QCOMPARE(none->isVisible(), quoteCode.isEmpty());
        if (quoteCode.isEmpty())
            QCOMPARE(none->property("text").toString(), vantora::trArgs(says, {typed}));
    }

    // The suggestions know the forms the list shows: market prefixes and Hong Kong codes.
    void suggestionsForListForms_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("first");
        QTest::addRow("shanghai prefix") << "sh600000"
                                         << "600000";
        QTest::addRow("beijing prefix") << "bj92"
                                        << "920819";
        QTest::addRow("hong kong") << "00700"
                                   << "00700";
        QTest::addRow("hong kong prefix") << "HK00700"
                                          << "00700";
    }
    void suggestionsForListForms() {
        QFETCH(QString, typed);
        QFETCH(QString, first);
        openNew();
        type(typed);
        QTRY_VERIFY(popupShown());
        const QVariantList list = editor()->property("suggestions").toList();
        QCOMPARE(list.value(0).toMap().value("code").toString(), first);
        // The arrow marks it and Enter asks for its quote.
        const qsizetype before = m_quotes->targets().size();
        key(Qt::Key_Down);
        key(Qt::Key_Return);
        QTRY_COMPARE(m_quotes->targets().size(), before + 1);
        QCOMPARE(editor()->property("codeText").toString(), first);
        QTRY_VERIFY(!popupShown());
        QTRY_VERIFY(!hud()->loadingVisible());
    }

    // Numbers typed into the plan and record fields the ways people type them are stored plain;
    // a text that is no number, or a negative price, is marked at its field, and Ctrl+S says why,
    // stays and puts the keys there.
    void typedNumbers_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // empty: refused
        QTest::addColumn<QString>("says");   // label:reason, the keys of the line under the row
        QTest::addRow("thousands") << "pPriceBuy"
                                   << "1,000"
                                   << "1000"
                                   << "";
        QTest::addRow("full-width") << "pPriceSale"
                                    << "２８０．５"
                                    << "280.5"
                                    << "";
        QTest::addRow("spaces") << "rBuyPrice"
                                << " 12 "
                                << "12"
                                << "";
        QTest::addRow("negative P/E") << "pPeTtmBuy"
                                      << "-5"
                                      << "-5"
                                      << "";
        QTest::addRow("word") << "pPriceBuy"
                              << "abc"
                              << ""
                              << "buy:shuzigeshicuowu";
        QTest::addRow("negative price") << "pMarketCapSale"
                                        << "-12"
                                        << ""
                                        << "sale:bunengweifushu";
        QTest::addRow("decimal comma") << "rBuyPrice"
                                       << "12,5"
                                       << ""
                                       << "chiyouchengbenjia:qianweifengefu";
    }
    void typedNumbers() {
        QFETCH(QString, input);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, says);
        openNew();
        type(QStringLiteral("688981"));
        key(Qt::Key_Return);
        QTRY_VERIFY(editor()->property("quoteFound").toBool());
        QTRY_VERIFY(!hud()->loadingVisible());
        QQuickItem* box = item(QStringLiteral("input_") + input);
        QVERIFY(box);
        click(box);
        QTRY_VERIFY(box->hasActiveFocus());
        key(Qt::Key_A, Qt::ControlModifier);
        type(typed);
        QTRY_COMPARE(box->property("text").toString(), typed);
        QCOMPARE(box->property("problemKey").toString().isEmpty(), !stored.isEmpty());
        const auto column = [&]() -> std::optional<QString> {
            for (const StockItem& r : rows())
                if (r.code == QLatin1String("sh688981"))
                    return StockeditForm::valueOf(
                        StockeditForm::Values{
                            .pPriceBuy = r.pPriceBuy.value_or(QString()),
                            .pPriceSale = r.pPriceSale.value_or(QString()),
                            .pMarketCapSale = r.pMarketCapSale.value_or(QString()),
                            .pPeTtmBuy = r.pPeTtmBuy.value_or(QString()),
                            .rBuyPrice = r.rBuyPrice.value_or(QString()),
                        },
                        input);
            return std::nullopt;
        };
        const auto before = column();
        key(Qt::Key_S, Qt::ControlModifier);
        if (stored.isEmpty()) {
            // The row under the inputs says which and why; the save says so too and stays.
            // The line is named after the first input of its row.
            const QString first = input.startsWith('r') ? QStringLiteral("rBuyPrice")
                                  : input.endsWith(QLatin1String("Sale"))
                                      ? input.left(input.size() - 4) + QStringLiteral("Buy")
                                      : input;
            QQuickItem* problem = item(QStringLiteral("problem_") + first);
            QVERIFY(problem && problem->isVisible());
            const QStringList keys = says.split(u':');
            QCOMPARE(problem->property("text").toString(),
                     vantora::tr(keys[0]) + ": " + vantora::tr(keys[1]));
            QTRY_VERIFY(hud()->toastText().contains(vantora::tr(keys[1])));
            QTRY_VERIFY(box->hasActiveFocus());
            QCOMPARE(nav()->depth(), 2);
            QCOMPARE(column(), before);
            return;
        }
        QTRY_VERIFY(editor()->property("stored").toBool());
        QTRY_VERIFY(!editor()->property("saving").toBool());
        QCOMPARE(column(), std::optional<QString>(stored));
        QTRY_COMPARE(box->property("text").toString(), stored);
    }

    // A found stock that is not saved counts as unsaved: Escape asks; "don't save" leaves.
    // Typing a new code, searching with the button and Ctrl+S stores one row and stays.
    void saveAndLeave() {
        openNew();
        type("000001");
        click(item(QStringLiteral("searchCodeButton")));
        QTRY_VERIFY(editor()->property("quoteFound").toBool());
        QCOMPARE(editor()->property("quoteCode").toString(), QStringLiteral("sz000001"));

        key(Qt::Key_Escape);
        QTRY_COMPARE(hud()->dialogCount(), 1);
        QCOMPARE(nav()->depth(), 2);
        hud()->closeTopDialog(); // stay
        QTRY_COMPARE(hud()->dialogCount(), 0);
        QCOMPARE(nav()->depth(), 2);

        QQuickItem* buy = item(QStringLiteral("input_pPriceBuy"));
        click(buy);
        QTRY_VERIFY(buy->hasActiveFocus());
        type("12.5");
        key(Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(editor()->property("stored").toBool());
        QTRY_VERIFY(!editor()->property("saving").toBool());
        QCOMPARE(nav()->depth(), 2);
        QVERIFY(!searchBox()->isVisible());
        int found = 0;
        for (const StockItem& r : rows())
            if (r.code == QLatin1String("sz000001")) {
                ++found;
                QCOMPARE(r.pPriceBuy, std::optional<QString>("12.5"));
            }
        QCOMPARE(found, 1);
        // Saved: Escape leaves without a question.
        view()->contentItem()->forceActiveFocus();
        item(QStringLiteral("stockeditView"))->forceActiveFocus();
        key(Qt::Key_Escape);
        QTRY_COMPARE(nav()->depth(), 1);
        QCOMPARE(hud()->dialogCount(), 0);
    }

    // On a wide window the list stays in view beside the editor. Closing the editor is coming
    // back to the list, as on a narrow window: it reads again and shows what was saved.
    void wideListFollowsTheEditor() {
        backToList();
        view()->resize(1280, 800);
        QTRY_VERIFY(nav()->twoColumn());
        auto* list = nav()->find<HomestockController>();
        QVERIFY(list);
        // The read after coming back from the last test has shown every stored row.
        QTRY_COMPARE(list->items()->count(), rows().size());
        const int before = list->items()->count();
        addByCode("300750");
        // The list beside the editor shows the save while the editor stays open.
        QTRY_COMPARE(list->items()->count(), before + 1);
        QCOMPARE(nav()->depth(), 2);
        item(QStringLiteral("stockeditView"))->forceActiveFocus();
        key(Qt::Key_Escape);
        QTRY_COMPARE(nav()->depth(), 1);
        QTRY_COMPARE(list->items()->count(), before + 1);
        view()->resize(460, 860);
        QTRY_VERIFY(!nav()->twoColumn());
    }

    // The question about unsaved changes, answered on screen: "don't save" leaves at once.
    void dropUnsavedChanges() {
        openNew();
        QQuickItem* remark = item(QStringLiteral("input_rAllRemark"));
        click(remark);
        QTRY_VERIFY(remark->hasActiveFocus());
        type("note");
        key(Qt::Key_Escape);
        QTRY_COMPARE(hud()->dialogCount(), 1);
        QCOMPARE(nav()->depth(), 2);
        hud()->tapButton(hud()->topDialogId(), 1);
        QTRY_COMPARE(nav()->depth(), 1);
        QTRY_COMPARE(hud()->dialogCount(), 0);
    }

    // A stored stock: the form is filled; stored texts are drawn as their characters; the card's
    // right-click menu copies the code and edits the alias in a dialog that takes the keys.
    void storedStockCardAndAlias() {
        backToList();
        StockItem row;
        for (const StockItem& r : rows())
            if (r.code == QLatin1String("sh600519"))
                row = r;
        QVERIFY(nav()->toNamed(QStringLiteral("/stockedit"), QVariant::fromValue(row)));
        // The page has come in (the stack takes no clicks while it moves).
        QTRY_COMPARE(nav()->top()->visibleFraction(), 1.0);
        QTRY_VERIFY(item(QStringLiteral("stockCard")) &&
                    item(QStringLiteral("stockCard"))->isVisible());
        QCOMPARE(item(QStringLiteral("input_pPriceRemark"))->property("text").toString(),
                 QStringLiteral("<b>not bold</b>"));
        QCOMPARE(item(QStringLiteral("aliasText"))->property("text").toString(),
                 QStringLiteral("(茅台)"));
        QCOMPARE(item(QStringLiteral("aliasText"))->property("textFormat").toInt(),
                 int(Qt::PlainText));
        QVERIFY(item(QStringLiteral("holdStatusBar"))->isVisible());
        QVERIFY(item(QStringLiteral("holdingFigures"))->isVisible());

        click(item(QStringLiteral("stockCard")), Qt::RightButton);
        QObject* menu =
            item(QStringLiteral("stockCard"))->findChild<QObject*>(QStringLiteral("cardMenu"));
        QVERIFY(menu);
        QTRY_VERIFY(menu->property("opened").toBool());
        QMetaObject::invokeMethod(menu->findChild<QObject*>(QStringLiteral("menu_copyCode")),
                                  "triggered");
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("sh600519"));
        menu->setProperty("visible", false);

        // The alias is asked for in a prompt of the hud.
        click(item(QStringLiteral("aliasButton")));
        QTRY_COMPARE(hud()->topDialogKind(), QStringLiteral("prompt"));
        QQuickItem* aliasField = nullptr;
        QTRY_VERIFY((aliasField = findItem(view()->contentItem(), QStringLiteral("promptField"))) &&
                    aliasField->hasActiveFocus());
        type("abcdefghijkl"); // the field takes ten
        QCOMPARE(aliasField->property("text").toString(), QStringLiteral("abcdefghij"));
        key(Qt::Key_Return);
        QTRY_COMPARE(hud()->dialogCount(), 0);
        QTRY_COMPARE(editor()->property("alias").toString(), QStringLiteral("abcdefghij"));
        QTRY_COMPARE(rows().value(0).alias, std::optional<QString>("abcdefghij"));

        // Escape closes a dialog before it leaves anything.
        click(item(QStringLiteral("aliasButton")));
        QTRY_COMPARE(hud()->topDialogKind(), QStringLiteral("prompt"));
        QTRY_VERIFY(
            findItem(view()->contentItem(), QStringLiteral("promptField")) &&
            findItem(view()->contentItem(), QStringLiteral("promptField"))->hasActiveFocus());
        key(Qt::Key_Escape);
        QTRY_COMPARE(hud()->dialogCount(), 0);
        QCOMPARE(nav()->depth(), 2);
    }

    // A plan point takes a number's length: a long paste is cut with a toast that says so, and
    // Ctrl+S stores what the field shows.
    void longNumberField() {
        QGuiApplication::clipboard()->setText(QString(1024 * 1024, u'1'));
        backToList();
        StockItem original;
        for (const StockItem& r : rows())
            if (r.code == QLatin1String("sh600519"))
                original = r;
        QVERIFY(nav()->toNamed(QStringLiteral("/stockedit"), QVariant::fromValue(original)));
        QTRY_COMPARE(nav()->top()->visibleFraction(), 1.0);
        QQuickItem* buy = item(QStringLiteral("input_pPriceBuy"));
        QTRY_VERIFY(buy && buy->isVisible());
        buy->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY(buy->hasActiveFocus());
        key(Qt::Key_A, Qt::ControlModifier);
        key(Qt::Key_V, Qt::ControlModifier);
        const QString shown = buy->property("text").toString();
        QCOMPARE(shown, QString(32, u'1'));
        QTRY_VERIFY(hud()->toastVisible());
        QVERIFY(hud()->toastText().contains(QStringLiteral("32")));
        key(Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(!editor()->property("saving").toBool());
        std::optional<QString> stored;
        for (const StockItem& r : rows())
            if (r.code == QLatin1String("sh600519"))
                stored = r.pPriceBuy;
        QCOMPARE(stored, std::optional<QString>(shown));
        backToList();
        QVERIFY(testsupport::awaitTask(services().get<DatabaseManager>()->database()->run(
            StockOps::updateStockWithOp, original)));
    }

    void longTextFields_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("limit");
        QTest::addRow("remark") << "rAllRemark" << 10000;
        QTest::addRow("event record") << "rEventRemark" << 10000;
        QTest::addRow("plan reason") << "pPriceRemark" << 4000;
    }
    // A megabyte pasted on one line into a text field is cut to the field's limit before it goes
    // in, with a message; Ctrl+S stores exactly what the field shows. A stored text longer than
    // the limit is shown cut with the message and stays as stored until the user changes it.
    void longTextFields() {
        QFETCH(QString, field);
        QFETCH(int, limit);
        const QString words = QStringLiteral("白酒板块整体走强 Revenue +12.5% ");
        const QString big = words.repeated(1024 * 1024 / words.size() + 1);
        QGuiApplication::clipboard()->setText(big);
        const auto storedOf = [&]() -> std::optional<QString> {
            for (const StockItem& r : rows())
                if (r.code == QLatin1String("sh600519"))
                    return field == u"rAllRemark"     ? r.rAllRemark
                           : field == u"rEventRemark" ? r.rEventRemark
                                                      : r.pPriceRemark;
            return QStringLiteral("no row");
        };
        const auto openStored = [&] {
            backToList();
            StockItem row;
            for (const StockItem& r : rows())
                if (r.code == QLatin1String("sh600519"))
                    row = r;
            QVERIFY(nav()->toNamed(QStringLiteral("/stockedit"), QVariant::fromValue(row)));
            QTRY_COMPARE(nav()->top()->visibleFraction(), 1.0);
            QTRY_VERIFY(item("input_" + field) && item("input_" + field)->isVisible());
            item("input_" + field)->forceActiveFocus(Qt::TabFocusReason);
            QTRY_VERIFY(item("input_" + field)->hasActiveFocus());
        };

        StockItem original;
        for (const StockItem& r : rows())
            if (r.code == QLatin1String("sh600519"))
                original = r;
        openStored();
        QQuickItem* input = item("input_" + field);
        QQuickItem* note = item("limit_" + field);
        QVERIFY(note && !note->isVisible());
        // The most characters that ever went into the field at once: a paste is cut before.
        int mostAdded = 0;
        const auto counting = [&](QQuickItem* field) {
            return connect(
                field->property("textDocument").value<QQuickTextDocument*>()->textDocument(),
                &QTextDocument::contentsChange, this,
                [&](int, int, int added) { mostAdded = std::max(mostAdded, added); });
        };
        QMetaObject::Connection counter = counting(input);
        key(Qt::Key_A, Qt::ControlModifier);
        key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(input->property("length").toInt(), limit);
        QVERIFY2(mostAdded <= limit + 1, qPrintable(QString::number(mostAdded)));
        const QString shown = input->property("text").toString();
        QCOMPARE(shown, big.left(limit));
        QVERIFY(note->isVisible());
        QVERIFY(note->property("text").toString().contains(QString::number(limit)));
        QVERIFY(hud()->toastVisible());
        QCOMPARE(hud()->toastText(), note->property("text").toString());
        if (const QString out = qEnvironmentVariable("STOCKEDIT_SHOTS"); !out.isEmpty()) {
            QTest::qWait(300);
            view()->grabWindow().save(out + "/cut_" + field + ".png");
        }
        // A key past the limit is not taken either.
        type("7");
        QCOMPARE(input->property("text").toString(), shown);
        key(Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(!editor()->property("saving").toBool());
        QTRY_COMPARE(storedOf(), std::optional<QString>(shown));

        // Written longer by something else: shown cut, and a save without a change keeps it.
        StockItem row;
        for (const StockItem& r : rows())
            if (r.code == QLatin1String("sh600519"))
                row = r;
        (field == u"rAllRemark"     ? row.rAllRemark
         : field == u"rEventRemark" ? row.rEventRemark
                                    : row.pPriceRemark) = big;
        QVERIFY(testsupport::awaitTask(
            services().get<DatabaseManager>()->database()->run(StockOps::updateStockWithOp, row)));
        openStored();
        input = item("input_" + field);
        note = item("limit_" + field);
        QCOMPARE(input->property("text").toString(), big.left(limit));
        QVERIFY(note->isVisible());
        QVERIFY(note->property("text").toString().contains(QString::number(big.size())));
        QVERIFY(!editor()->property("dirty").toBool());
        key(Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(!editor()->property("saving").toBool());
        QCOMPARE(storedOf(), std::optional<QString>(big));

        // Changed by the user: what the field shows is stored.
        input->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY(input->hasActiveFocus());
        key(Qt::Key_End, Qt::ControlModifier);
        key(Qt::Key_Backspace);
        QVERIFY(editor()->property("dirty").toBool());
        key(Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(!editor()->property("saving").toBool());
        QTRY_COMPARE(storedOf(), std::optional<QString>(big.left(limit - 1)));
        QCOMPARE(input->property("text").toString(), big.left(limit - 1));
        QVERIFY(!note->isVisible());
        // The right-click menu's Paste is cut the same way (clicked where the field is in view).
        input->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY(input->hasActiveFocus());
        key(Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(input->property("selectedText").toString().size(), limit - 1);
        const QRectF inView =
            input->mapRectToScene(QRectF(0, 0, input->width(), input->height()))
                .intersected(QRectF(0, 100, view()->width(), view()->height() - 200));
        QVERIFY(!inView.isEmpty());
        QTest::mouseClick(view(), Qt::RightButton, {}, inView.center().toPoint());
        QQuickItem* paste = nullptr;
        QTRY_VERIFY((paste = findItem(view()->contentItem(), "editMenu_paste")) &&
                    paste->isVisible() && paste->isEnabled());
        QTest::qWait(200); // its opening fade
        disconnect(counter);
        mostAdded = 0;
        counter = counting(input);
        click(paste);
        QTRY_COMPARE(input->property("length").toInt(), limit);
        QCOMPARE(input->property("text").toString(), big.left(limit));
        QVERIFY2(mostAdded <= limit + 1, qPrintable(QString::number(mostAdded)));
        disconnect(counter);
        QVERIFY(note->isVisible());

        // The stock as the other cases know it.
        backToList();
        QVERIFY(testsupport::awaitTask(services().get<DatabaseManager>()->database()->run(
            StockOps::updateStockWithOp, original)));
    }

    // Every control Tab reaches carries a name a screen reader reads (buttons also the press
    // action), and Tab walks through all of them, none twice before the round ends.
    void everyControlNamedAndReached() {
        backToList();
        StockItem row;
        for (const StockItem& r : rows())
            if (r.code == QLatin1String("sh600519"))
                row = r;
        QVERIFY(nav()->toNamed(QStringLiteral("/stockedit"), QVariant::fromValue(row)));
        QTRY_COMPARE(nav()->top()->visibleFraction(), 1.0);
        QTRY_VERIFY(item(QStringLiteral("stockCard")));
        QAccessible::setActive(true);

        QList<QQuickItem*> stops;
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* i) {
            if (!i->isVisible() || !i->isEnabled())
                return;
            if (i->activeFocusOnTab())
                stops.append(i);
            for (QQuickItem* c : i->childItems())
                walk(c);
        };
        walk(item(QStringLiteral("stockeditView")));
        QVERIFY(stops.size() > 20);
        QStringList unnamed;
        QStringList unpressable;
        for (QQuickItem* stop : stops) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(stop);
            const QString what = stop->objectName() + "/" + stop->metaObject()->className();
            if (!a || a->text(QAccessible::Name).trimmed().isEmpty())
                unnamed << what;
            const QAccessible::Role role = a ? a->role() : QAccessible::NoRole;
            if (role == QAccessible::Button || role == QAccessible::RadioButton) {
                QAccessibleActionInterface* act = a->actionInterface();
                if (!act || !act->actionNames().contains(QAccessibleActionInterface::pressAction()))
                    unpressable << what;
            }
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
        QVERIFY2(unpressable.isEmpty(), qPrintable(unpressable.join(", ")));

        // Tab from the first stop goes round every stop of the page, and the page scrolls to
        // show each one it reaches.
        QQuickItem* body = item(QStringLiteral("editorBody"));
        QVERIFY(body);
        const QRectF shown = body->mapRectToScene(QRectF(0, 0, body->width(), body->height()));
        stops.first()->forceActiveFocus(Qt::TabFocusReason);
        QSet<QQuickItem*> reached;
        QStringList hidden;
        for (int i = 0; i < stops.size() * 2 && reached.size() < stops.size(); ++i) {
            for (QQuickItem* stop : stops)
                if (stop->hasActiveFocus()) {
                    reached.insert(stop);
                    QTest::qWait(20);
                    const QRectF at =
                        stop->mapRectToScene(QRectF(0, 0, stop->width(), stop->height()));
                    if (body->isAncestorOf(stop) && !shown.contains(at))
                        hidden << stop->objectName() + "/" + stop->metaObject()->className();
                }
            key(Qt::Key_Tab);
        }
        QStringList missed;
        for (QQuickItem* stop : stops)
            if (!reached.contains(stop))
                missed << stop->objectName() + "/" + stop->metaObject()->className();
        QVERIFY2(missed.isEmpty(), qPrintable(missed.join(", ")));
        QVERIFY2(hidden.isEmpty(), qPrintable("out of view: " + hidden.join(", ")));
        backToList();
    }

    // The whole path a new user takes: a code typed into a new editor and saved, the row clicked
    // in the list, and a trade added to it through its dialog with the keys.
    void addThenTradeFromTheList() {
        addByCode("688981");
        item(QStringLiteral("stockeditView"))->forceActiveFocus();
        key(Qt::Key_Escape);
        QTRY_COMPARE(nav()->depth(), 1);

        // The list shows the new row; a click on it opens the stored stock.
        QQuickItem* name = nullptr;
        QTRY_VERIFY((name = [&]() -> QQuickItem* {
            QQuickItem* found = nullptr;
            std::function<void(QQuickItem*)> walk = [&](QQuickItem* i) {
                if (!found && i->objectName() == QLatin1String("cellName") && i->isVisible() &&
                    i->property("text").toString().contains(QStringLiteral("中芯国际")))
                    found = i;
                for (QQuickItem* c : i->childItems())
                    walk(c);
            };
            walk(view()->contentItem());
            return found;
        }()));
        click(name);
        QTRY_COMPARE(nav()->depth(), 2);
        QTRY_COMPARE(nav()->top()->visibleFraction(), 1.0);
        QTRY_VERIFY(editor()->property("stored").toBool());
        QCOMPARE(editor()->property("quoteCode").toString(), QStringLiteral("sh688981"));
        QTRY_VERIFY(item(QStringLiteral("tradesNoData")) &&
                    item(QStringLiteral("tradesNoData"))->isVisible());

        // The trades are below the form: reached with Tab, the button is pressed with Space.
        QQuickItem* add = item(QStringLiteral("tradesAddButton"));
        QVERIFY(add);
        add->forceActiveFocus(Qt::TabFocusReason);
        key(Qt::Key_Space);
        QTRY_COMPARE(hud()->dialogCount(), 1);
        QQuickItem* dialog = nullptr;
        QTRY_VERIFY((dialog = findItem(view()->contentItem(), QStringLiteral("stockTradeDialog"))));
        QQuickItem* price = findItem(dialog, QStringLiteral("openPriceInput"));
        QVERIFY(price);
        QTRY_VERIFY(price->property("field").value<QQuickItem*>()->hasActiveFocus());
        key(Qt::Key_A, Qt::ControlModifier);
        type("40.5");
        key(Qt::Key_Tab);
        QTRY_VERIFY(findItem(dialog, QStringLiteral("openSharesInput"))
                        ->property("field")
                        .value<QQuickItem*>()
                        ->hasActiveFocus());
        key(Qt::Key_A, Qt::ControlModifier);
        type("300");
        key(Qt::Key_Return);
        QTRY_VERIFY(!findItem(view()->contentItem(), QStringLiteral("stockTradeDialog")));

        // Stored once, and its card is in the editor's trades.
        qint64 id = 0;
        for (const StockItem& r : rows())
            if (r.code == QLatin1String("sh688981"))
                id = r.id;
        QVERIFY(id > 0);
        QList<StockTrade> trades;
        QTRY_COMPARE(
            (trades = testsupport::awaitTask(services().get<DatabaseManager>()->database()->run(
                 TradeOps::getStockTradesByStockId, id)))
                .size(),
            1);
        QCOMPARE(trades.first().openPrice, std::optional<QString>("40.5"));
        QCOMPARE(trades.first().openShares, std::optional<QString>("300"));
        QTRY_VERIFY(item(QStringLiteral("stockTradeItem")) &&
                    item(QStringLiteral("stockTradeItem"))->isVisible());
        QVERIFY(!item(QStringLiteral("tradesNoData"))->isVisible());
        backToList();
    }

    // Pictures for a person to look at (only when asked for).
    void pictures() {
        const QString out = qEnvironmentVariable("STOCKEDIT_SHOTS");
        if (out.isEmpty())
            QSKIP("STOCKEDIT_SHOTS not set");
        QDir().mkpath(out);
        auto* settings = services().get<GlobalService>();
        QVERIFY(settings);
        StockItem row;
        for (const StockItem& r : rows())
            if (r.code == QLatin1String("sh600519"))
                row = r;
        for (const QString lang : {"zh", "en"}) {
            for (const bool dark : {true, false}) {
                settings->changeLocale(QLocale(lang == "zh" ? QLocale::Chinese : QLocale::English));
                settings->changeThemeMode(dark ? GlobalService::ThemeMode::Dark
                                               : GlobalService::ThemeMode::Light);
                const QString suffix = lang + (dark ? "_dark" : "_light");
                // What the fields say about text they refuse.
                openNew();
                type("abc!@#");
                key(Qt::Key_Return);
                QTRY_VERIFY(item(QStringLiteral("codeProblem"))->isVisible());
                QTest::qWait(300);
                view()->grabWindow().save(out + "/code_refused_" + suffix + ".png");
                click(item(QStringLiteral("clearCodeButton")));
                type("688981");
                key(Qt::Key_Return);
                QTRY_VERIFY(editor()->property("quoteFound").toBool());
                for (const auto& [input, text] :
                     {std::pair{"pPriceBuy", "12,5"}, std::pair{"pPriceSale", "abc"},
                      std::pair{"rBuyPrice", "-3"}}) {
                    click(item(QStringLiteral("input_") + QLatin1String(input)));
                    type(QString::fromUtf8(text));
                }
                key(Qt::Key_S, Qt::ControlModifier);
                QTest::qWait(400);
                view()->grabWindow().save(out + "/numbers_refused_" + suffix + ".png");

                openNew();
                type("600");
                QTRY_VERIFY(popupShown());
                QTest::qWait(300);
                view()->grabWindow().save(out + "/new_typing_" + suffix + ".png");
                key(Qt::Key_Escape);
                click(item(QStringLiteral("clearCodeButton")));
                QTRY_COMPARE(field()->property("text").toString(), QString());
                type("0000");
                QTRY_VERIFY(popupShown());
                key(Qt::Key_Down);
                key(Qt::Key_Return);
                QTRY_VERIFY(editor()->property("quoteFound").toBool());
                QTest::qWait(300);
                view()->grabWindow().save(out + "/new_found_" + suffix + ".png");
                backToList();
                QVERIFY(nav()->toNamed(QStringLiteral("/stockedit"), QVariant::fromValue(row)));
                QTRY_VERIFY(item(QStringLiteral("stockCard")));
                QTest::qWait(400);
                view()->grabWindow().save(out + "/stored_" + suffix + ".png");
                // Further down: its trades and the note preview, reached with Tab.
                item(QStringLiteral("tradesAddButton"))->forceActiveFocus(Qt::TabFocusReason);
                QTest::qWait(600);
                view()->grabWindow().save(out + "/stored_trades_" + suffix + ".png");
            }
        }
        // How long a stored stock's editor takes to its first frame, printed for the notes
        // (never asserted): from the push to the first frame that shows its card.
        settings->changeLocale(QLocale(QLocale::Chinese));
        QList<qint64> times;
        for (int i = 0; i < 5; ++i) {
            backToList();
            QTest::qWait(300);
            QElapsedTimer clock;
            bool framed = false;
            auto c = connect(view(), &QQuickWindow::frameSwapped, this, [&] {
                if (!framed && item(QStringLiteral("stockCard")) &&
                    item(QStringLiteral("stockCard"))->isVisible()) {
                    framed = true;
                    times << clock.elapsed();
                }
            });
            clock.start();
            QVERIFY(nav()->toNamed(QStringLiteral("/stockedit"), QVariant::fromValue(row)));
            QTRY_VERIFY(framed);
            disconnect(c);
        }
        std::sort(times.begin(), times.end());
        qInfo("editor of a stored stock to its first frame: median %lld ms (of %lld runs)",
              times[times.size() / 2], qint64(times.size()));

        // A wide window: the editor opens in the right column beside the list.
        backToList();
        view()->resize(1280, 800);
        QTRY_VERIFY(nav()->twoColumn());
        QVERIFY(nav()->toNamed(QStringLiteral("/stockedit"), QVariant::fromValue(row)));
        QTRY_COMPARE(nav()->top()->visibleFraction(), 1.0);
        QTRY_VERIFY(item(QStringLiteral("stockCard")));
        QVERIFY(item(QStringLiteral("stockeditView"))->mapToScene(QPointF(0, 0)).x() >=
                Navigator::kColumnWidth - 1);
        QTest::qWait(400);
        view()->grabWindow().save(out + "/stored_wide_zh_light.png");
        backToList();
        view()->resize(460, 860);
    }
};

QTEST_MAIN(TestStockeditView)
#include "tst_stockedit_view.moc"

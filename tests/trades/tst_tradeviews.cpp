// The trade dialog, the cards, the list with more and the sheet in a real window, driven by real
// keys and clicks: typing, switching the type, the date picker from the keyboard, Sure and the
// check that keeps the dialog open, a card's edit, menu and delete, and the sheet's filters.
#include "TradesView.h"
#include "common/database/TradeOps.h"

#include "common/widget/StockTradeForm.h"

#include <QSignalSpy>

using namespace vantora;
using namespace tradestest;
using testsupport::centreOf;
using testsupport::waitUntil;

class TestTradeViews : public QObject {
    Q_OBJECT

    std::unique_ptr<Environment> env;
    std::unique_ptr<StockeditTrades> trades;
    StockTradeListModel loneModel;
    View view;

    QQuickItem* item(const QString& name) const { return view.item(name); }
    QQuickWindow* win() const { return view.window.get(); }
    QQuickItem* dialog() const { return item(QStringLiteral("stockTradeDialog")); }
    QQuickItem* section() const { return item(QStringLiteral("section")); }
    QObject* form() const {
        return dialog() ? dialog()->property("form").value<QObject*>() : nullptr;
    }
    QQuickItem* focused() const { return win()->activeFocusItem(); }
    // The text field inside one of the dialog's labelled inputs.
    QQuickItem* field(const char* name) const {
        QQuickItem* input = item(QString::fromLatin1(name));
        return input ? input->property("field").value<QQuickItem*>() : nullptr;
    }
    void click(QQuickItem* target, Qt::MouseButton button = Qt::LeftButton) {
        QVERIFY(target);
        // Where the item will be drawn: columns and layouts place what has just shown or grown
        // before the next frame, and a click before that lands on whatever is there now.
        QSignalSpy frame(win(), &QQuickWindow::frameSwapped);
        win()->update();
        QVERIFY(frame.wait());
        QTest::mouseClick(win(), button, {}, centreOf(target));
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(win(), k, m); }
    void type(const char* text) {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(win(), *c);
    }
    // Text as an input method or a full-width keyboard sends it: one key event per character.
    void typeText(const QString& text) {
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QGuiApplication::sendEvent(win(), &press);
            QGuiApplication::sendEvent(win(), &release);
        }
    }
    bool hasFocus(QQuickItem* target) const {
        for (QQuickItem* f = focused(); f; f = f->parentItem())
            if (f == target)
                return true;
        return false;
    }
    void reload() {
        QSignalSpy loaded(trades.get(), &StockeditTrades::loaded);
        trades->setStockId(env->stockId);
        QVERIFY(waitUntil([&] { return loaded.size() >= 1 && !trades->busy(); }));
    }
    void openNewDialog() {
        click(item(QStringLiteral("tradesAddButton")));
        QTRY_VERIFY(dialog() && form());
        // The keys start in the open price.
        QTRY_VERIFY(field("openPriceInput") && field("openPriceInput")->hasActiveFocus());
    }
    void closeDialogs() {
        while (env->hud.dialogCount() > 0)
            env->hud.closeTopDialog();
        QTRY_VERIFY(!dialog());
    }

private Q_SLOTS:
    void initTestCase() {
        setCurrentLanguage(QStringLiteral("zh_CN"));
        env = std::make_unique<Environment>();
        env->newDatabase();
        clock::setNowForTesting([] { return QDateTime(QDate(2026, 12, 15), QTime(10, 30)); });
        trades = std::make_unique<StockeditTrades>(env->tradesServices());
        trades->setCurrentPrice(QStringLiteral("12.5"));
        loneModel.setCurrentPrice(QStringLiteral("9"));
        loneModel.setTrades({StockTrade{.id = 1,
                                        .createdAt = QDateTime(QDate(2026, 3, 1), QTime()),
                                        .stockId = 1,
                                        .openPrice = "10",
                                        .openShares = "100",
                                        .planBuyPrice = "9.5"}});
        QVERIFY(view.open(&env->hud, trades.get(), cardRoles(loneModel, 0), QSize(420, 1400)));
        reload();
    }
    void cleanup() { closeDialogs(); }
    void cleanupTestCase() {
        view.window.reset();
        trades.reset();
        env.reset();
    }

    // A new trade from the keyboard and the mouse: type, switch to sale, a plan price with its
    // percentage, a date picked with the keys, Sure: stored as typed and the dialog closes.
    void newTradeByKeys() {
        openNewDialog();
        QCOMPARE(item("tradeDialogTitle")->property("text").toString(), QStringLiteral("新增交易"));
        type("12.5");
        key(Qt::Key_Tab);
        QVERIFY(field("openSharesInput")->hasActiveFocus());
        type("300");

        QQuickItem* planBuy = item(QStringLiteral("planBuyInput"));
        QCOMPARE(planBuy->property("label").toString(), QStringLiteral("止损"));
        click(item(QStringLiteral("tradeTypeSale")));
        QCOMPARE(form()->property("tradeType").toInt(), 1);
        QCOMPARE(planBuy->property("label").toString(), QStringLiteral("止盈/买回"));
        QCOMPARE(item("planSaleInput")->property("label").toString(), QStringLiteral("止损"));
        click(field("planBuyInput"));
        type("13");
        QCOMPARE(planBuy->property("label").toString(), QStringLiteral("止盈/买回: 4.0%"));

        // Back to the date field with Shift+Tab from the open price; Space opens the picker.
        click(field("openPriceInput"));
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_VERIFY(item("tradeDateField")->hasActiveFocus());
        key(Qt::Key_Space);
        QTRY_VERIFY(item("pickerDays") && item("pickerDays")->hasActiveFocus());
        QCOMPARE(item("pickMonthText")->property("text").toString(), QStringLiteral("2026-12"));
        key(Qt::Key_Left);
        key(Qt::Key_Up);
        key(Qt::Key_PageUp);
        QCOMPARE(item("pickMonthText")->property("text").toString(), QStringLiteral("2026-11"));
        QCOMPARE(item("tradeDateText")->property("text").toString(), QStringLiteral("2026-12-15"));
        key(Qt::Key_Return);
        QTRY_VERIFY(!item("tradeDatePicker"));
        QCOMPARE(item("tradeDateText")->property("text").toString(), QStringLiteral("2026-11-07"));
        QTRY_VERIFY(item("tradeDateField")->hasActiveFocus());

        QSignalSpy saved(trades.get(), &StockeditTrades::saved);
        click(item(QStringLiteral("tradeDialogSure")));
        QVERIFY(waitUntil([&] { return saved.size() >= 1; }));
        QTRY_VERIFY(!dialog());
        QTRY_VERIFY(!trades->busy());
        const QList<StockTrade> stored = env->storedTrades();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored[0].tradeType, 1);
        QCOMPARE(stored[0].openPrice, std::optional<QString>("12.5"));
        QCOMPARE(stored[0].openShares, std::optional<QString>("300"));
        QCOMPARE(stored[0].planBuyPrice, std::optional<QString>("13"));
        QCOMPARE(stored[0].planSalePrice, std::optional<QString>(""));
        QCOMPARE(stored[0].tradeDate->date(), QDate(2026, 11, 7));
        QTRY_VERIFY(item("tradesListButton")->isVisible());
    }

    // Sure without an open price: the toast, and the dialog stays with what was typed.
    // Escape then closes it and nothing is stored.
    void missingOpenPriceKeepsDialog() {
        const int before = int(env->storedTrades().size());
        openNewDialog();
        key(Qt::Key_Tab);
        type("100");
        click(item(QStringLiteral("tradeDialogSure")));
        QTRY_COMPARE(env->hud.toastText(), QStringLiteral("请输入开仓价格"));
        QTest::qWait(100);
        QVERIFY(dialog());
        QCOMPARE(field("openSharesInput")->property("text").toString(), QStringLiteral("100"));
        key(Qt::Key_Escape);
        QTRY_VERIFY(!dialog());
        QCOMPARE(int(env->storedTrades().size()), before);
    }

    // Numbers typed the ways people type them are stored plain; a text that is no number, or a
    // negative price or share count, marks its input, says why under the inputs, takes the focus
    // back on Sure and stores nothing.
    void typedNumbers_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // empty: refused
        QTest::addColumn<QString>("reason");
        QTest::addRow("thousands") << "closeSharesInput"
                                   << "1,000"
                                   << "1000"
                                   << "";
        QTest::addRow("full-width") << "openPriceInput"
                                    << "２８０．５"
                                    << "280.5"
                                    << "";
        QTest::addRow("spaces") << "closePriceInput"
                                << " 12 "
                                << "12"
                                << "";
        QTest::addRow("word in the close shares") << "closeSharesInput"
                                                  << "abc"
                                                  << ""
                                                  << "请输入数字，如 1000 或 12.5";
        QTest::addRow("negative price") << "openPriceInput"
                                        << "-5"
                                        << ""
                                        << "不能为负数";
        QTest::addRow("decimal comma") << "planSaleInput"
                                       << "12,5"
                                       << ""
                                       << "逗号只用于每三位分隔（1,000），小数请用“.”";
    }
    void typedNumbers() {
        QFETCH(QString, input);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, reason);
        const QByteArray name = input.toLatin1();
        const int before = int(env->storedTrades().size());
        openNewDialog();
        type("10");
        key(Qt::Key_Tab);
        type("100");
        click(field(name.constData()));
        key(Qt::Key_A, Qt::ControlModifier);
        typeText(typed);
        QQuickItem* problem = item(QStringLiteral("tradeProblem"));
        QVERIFY(problem);
        QTRY_COMPARE(problem->isVisible(), stored.isEmpty());
        QTRY_COMPARE(item(input)->property("problemKey").toString().isEmpty(), !stored.isEmpty());

        QSignalSpy saved(trades.get(), &StockeditTrades::saved);
        click(item(QStringLiteral("tradeDialogSure")));
        if (stored.isEmpty()) {
            QVERIFY(problem->property("text").toString().endsWith(reason));
            QTest::qWait(100);
            QVERIFY(dialog());
            QCOMPARE(saved.size(), 0);
            QTRY_VERIFY(field(name.constData())->hasActiveFocus());
            QCOMPARE(field(name.constData())->property("text").toString(), typed);
            QCOMPARE(int(env->storedTrades().size()), before);
            return;
        }
        QVERIFY(waitUntil([&] { return saved.size() >= 1; }));
        QTRY_VERIFY(!dialog());
        QTRY_VERIFY(!trades->busy());
        const QList<StockTrade> all = env->storedTrades();
        QCOMPARE(int(all.size()), before + 1);
        const StockTrade newest = *std::max_element(
            all.cbegin(), all.cend(), [](const auto& a, const auto& b) { return a.id < b.id; });
        const std::map<QString, std::optional<QString>> columns{
            {"openPriceInput", newest.openPrice},
            {"closePriceInput", newest.closePrice},
            {"closeSharesInput", newest.closeShares},
            {"planSaleInput", newest.planSalePrice}};
        QCOMPARE(columns.at(input), std::optional<QString>(stored));
        // The section as the tests after this one expect it.
        testsupport::awaitTask(env->db->run(TradeOps::deleteStockTrade, newest));
        reload();
    }

    // Enter in a one-line input confirms the dialog, as the Sure button does.
    void enterConfirms() {
        const int before = int(env->storedTrades().size());
        openNewDialog();
        type("8.8");
        key(Qt::Key_Tab);
        type("50");
        QSignalSpy saved(trades.get(), &StockeditTrades::saved);
        key(Qt::Key_Return);
        QVERIFY(waitUntil([&] { return saved.size() >= 1; }));
        QTRY_VERIFY(!dialog());
        QTRY_VERIFY(!trades->busy());
        const QList<StockTrade> stored = env->storedTrades();
        QCOMPARE(int(stored.size()), before + 1);
        QVERIFY(std::any_of(stored.cbegin(), stored.cend(), [](const StockTrade& t) {
            return t.openPrice == std::optional<QString>("8.8") &&
                   t.openShares == std::optional<QString>("50");
        }));
    }

    // Escape in the picker cancels it: the date stays, the dialog stays.
    void pickerEscapeChangesNothing() {
        openNewDialog();
        click(item(QStringLiteral("tradeDateField")));
        QTRY_VERIFY(item("pickerDays") && item("pickerDays")->hasActiveFocus());
        key(Qt::Key_Right);
        key(Qt::Key_PageDown);
        key(Qt::Key_Escape);
        QTRY_VERIFY(!item("tradeDatePicker"));
        QVERIFY(dialog());
        QCOMPARE(item("tradeDateText")->property("text").toString(), QStringLiteral("2026-12-15"));
        // A click on a day picks it.
        click(item(QStringLiteral("tradeDateField")));
        QTRY_VERIFY(item("day_3"));
        click(item(QStringLiteral("day_3")));
        QTRY_VERIFY(!item("tradeDatePicker"));
        QCOMPARE(item("tradeDateText")->property("text").toString(), QStringLiteral("2026-12-03"));
    }

    // A card's edit icon opens the dialog on the trade; the right-click menu's Delete asks and
    // Enter confirms.
    void cardEditAndDelete() {
        QTRY_VERIFY(trades->count() >= 1);
        QQuickItem* list = item(QStringLiteral("tradesList"));
        QQuickItem* card = testsupport::findItem(list, QStringLiteral("stockTradeItem"));
        QVERIFY(card);
        const qint64 id =
            trades->incompleteTrades()
                ->data(trades->incompleteTrades()->index(0), StockTradeListModel::TradeIdRole)
                .toLongLong();
        click(testsupport::findItem(card, QStringLiteral("editTrade")));
        QTRY_VERIFY(dialog() && form());
        QCOMPARE(item("tradeDialogTitle")->property("text").toString(), QStringLiteral("修改"));
        QCOMPARE(field("openPriceInput")->property("text").toString(),
                 trades->tradeMap(id).value("openPrice").toString());
        click(item(QStringLiteral("tradeDialogCancel")));
        QTRY_VERIFY(!dialog());

        const int before = trades->count();
        click(card, Qt::RightButton);
        QObject* menu = card->findChild<QObject*>(QStringLiteral("tradeMenu"));
        QVERIFY(menu);
        QTRY_VERIFY(menu->property("opened").toBool());
        click(item(QStringLiteral("tradeMenuDelete")));
        QTRY_COMPARE(env->hud.topDialogKind(), QStringLiteral("confirm"));
        QTRY_VERIFY(!menu->property("visible").toBool());
        QSignalSpy loaded(trades.get(), &StockeditTrades::loaded);
        key(Qt::Key_Return);
        QTRY_COMPARE(env->hud.dialogCount(), 0);
        QVERIFY(waitUntil([&] { return loaded.size() >= 1 && !trades->busy(); }));
        QCOMPARE(trades->count(), before - 1);
        QCOMPARE(indexOfId(env->storedTrades(), id), -1);
    }

    // A focused card runs its tap action on Enter and Space; its figures are the model's.
    void cardKeysAndFigures() {
        QQuickItem* card = item(QStringLiteral("loneCard"));
        QVERIFY(card);
        QMetaObject::invokeMethod(card, "forceActiveFocus",
                                  Q_ARG(Qt::FocusReason, Qt::TabFocusReason));
        QTRY_VERIFY(card->hasActiveFocus());
        key(Qt::Key_Return);
        key(Qt::Key_Space);
        QCOMPARE(view.root()->property("taps").toInt(), 2);
        QCOMPARE(testsupport::findItem(card, "yieldText")->property("text").toString(),
                 QStringLiteral("-10.0%"));
        QCOMPARE(testsupport::findItem(card, "profitText")->property("text").toString(),
                 QStringLiteral("-100.00"));
        QVERIFY(testsupport::findItem(card, "meetTag")->isVisible());
        QVERIFY(testsupport::findItem(card, "meetTag")
                    ->property("text")
                    .toString()
                    .contains(QStringLiteral(">B<")));
        QVERIFY(!testsupport::findItem(card, "closeRow")->isVisible());
        QVERIFY(testsupport::findItem(card, "planBuyChip")->isVisible());
        QVERIFY(!testsupport::findItem(card, "planSaleChip")->isVisible());
        QCOMPARE(testsupport::findItem(card, "stockText")->property("text").toString(),
                 QStringLiteral("贵州茅台 (sh600519)"));
        // Shift+F10 opens its menu, Escape closes it, the keys come back to the card.
        key(Qt::Key_F10, Qt::ShiftModifier);
        QObject* menu = card->findChild<QObject*>(QStringLiteral("tradeMenu"));
        QTRY_VERIFY(menu->property("opened").toBool());
        key(Qt::Key_Down);
        key(Qt::Key_Return);
        QTRY_VERIFY(!menu->property("visible").toBool());
        QCOMPARE(view.root()->property("deletes").toInt(), 1);
    }

    // The editor shows at most three incomplete trades; more of them add "More (n)", which
    // opens the sheet; its filters show the chosen list and are remembered; Escape closes it.
    void listWithMoreAndSheet_data() {
        QTest::addColumn<int>("incomplete");
        QTest::addRow("exactly three") << 3;
        QTest::addRow("five") << 5;
    }
    void listWithMoreAndSheet() {
        QFETCH(int, incomplete);
        for (const StockTrade& t : env->storedTrades())
            testsupport::awaitTask(env->db->run(TradeOps::deleteStockTrade, t));
        for (int i = 0; i < incomplete; ++i)
            env->addTrade({.openPrice = QString::number(10 + i), .openShares = "100"});
        env->addTrade(
            {.openPrice = "8", .openShares = "100", .closePrice = "9", .closeShares = "100"});
        reload();
        QQuickItem* list = item(QStringLiteral("tradesList"));
        QQuickItem* more = item(QStringLiteral("moreTrades"));
        QTRY_COMPARE(testsupport::findItem(list, "tradeCards")->property("count").toInt(), 3);
        QCOMPARE(more->isVisible(), incomplete > 3);
        if (incomplete <= 3)
            return;
        QCOMPARE(more->property("text").toString(), QStringLiteral("更多 (2)"));

        click(more);
        QTRY_VERIFY(item("stockeditTradesSheet"));
        QTRY_VERIFY(item("sheetClose")->hasActiveFocus());
        // Done sliding in: its bottom edge on the window's.
        QQuickItem* sheet = item(QStringLiteral("stockeditTradesSheet"));
        QTRY_COMPARE(qRound(sheet->mapToScene(QPointF(0, sheet->height())).y()), win()->height());
        QQuickItem* sheetList = item(QStringLiteral("sheetTradeList"));
        QTRY_COMPARE(sheetList->property("count").toInt(), incomplete);
        click(item(QStringLiteral("filter_history")));
        QTRY_COMPARE(sheetList->property("count").toInt(), 1);
        QCOMPARE(env->cache()->getString(QLatin1String(StockeditTrades::kFilterKey)),
                 std::optional<QString>("history"));
        click(item(QStringLiteral("filter_all")));
        QTRY_COMPARE(sheetList->property("count").toInt(), incomplete + 1);
        key(Qt::Key_Escape);
        QTRY_VERIFY(!item("stockeditTradesSheet"));
    }
};

QTEST_MAIN(TestTradeViews)
#include "tst_tradeviews.moc"

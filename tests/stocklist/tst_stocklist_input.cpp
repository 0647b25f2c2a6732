// The stock list as a desktop user meets it, through the real application (real App, Main.qml,
// controllers and a seeded data file) and real key and mouse events on its window: typing in the
// search, Escape, the first row under the header, keyboard moves and a stalled quote server.
#include "LoopbackServer.h"
#include "QuickItems.h"
#include "RealApp.h"

#include "common/core/GlobalService.h"
#include "common/core/LxCache.h"
#include "common/database/AppDatabase.h"
#include "common/database/StockOps.h"
#include "common/langs/TranslationLibrary.h"
#include "main/ServiceRegistry.h"
#include "modules/tabs/DoublePressBack.h"
#include "routes/Navigator.h"
#include "utils/hud/LxHud.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <QCoro/QCoroTask>

using namespace vantora;
using testsupport::centreOf;
using testsupport::findItem;
using testsupport::LoopbackServer;
using testsupport::RealApp;

namespace {

constexpr int kRows = 40;

} // namespace

class TestStocklistInput : public QObject {
    Q_OBJECT

    RealApp m_app;
    // Answers with a recorded reply, or, while `m_stall` is set, takes the request and never
    // answers.
    std::unique_ptr<LoopbackServer> m_quotes;
    QByteArray m_reply;
    bool m_stall = false;
    int m_closed = 0;

    QQuickView* view() const { return m_app.view(); }
    QQuickItem* item(const QString& name) const { return m_app.item(name); }
    QQuickItem* list() const { return item(QStringLiteral("stockList")); }
    QQuickItem* search() const { return item(QStringLiteral("searchField")); }
    QQuickItem* header() const { return list()->property("headerItem").value<QQuickItem*>(); }
    QQuickItem* currentRow() const { return list()->property("currentItem").value<QQuickItem*>(); }
    int rowCount() const { return list()->property("count").toInt(); }
    static Navigator* nav() { return RealApp::navigator(); }
    static QObject* stockController() {
        return RealApp::controller(QStringLiteral("HomestockController"));
    }
    static QObject* tabs() { return RealApp::controller(QStringLiteral("TabsController")); }
    static LxHud* hud() { return RealApp::hud(); }

    QQuickItem* rowKeys() const { return item(QStringLiteral("rowKeys")); }
    // Tab from the search field until the keys work on the rows; the number of presses.
    int tabIntoRows() {
        key(Qt::Key_F, Qt::ControlModifier);
        if (!QTest::qWaitFor([&] { return search()->hasActiveFocus(); }))
            return -1;
        // Every control of the header is a stop on the way (chips and tag tabs included).
        int tabs = 0;
        while (!rowKeys()->hasActiveFocus() && tabs++ < 40)
            key(Qt::Key_Tab);
        return rowKeys()->hasActiveFocus() ? tabs : -1;
    }

    void key(Qt::Key k, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(view(), k, mods); }
    // Types one key at a time and lets the list redraw in between, as a person types.
    void type(const QString& text) {
        for (const QChar c : text) {
            const Qt::Key k = c.isDigit() ? Qt::Key(Qt::Key_0 + c.digitValue()) : Qt::Key_unknown;
            QTest::sendKeyEvent(QTest::Press, view(), k, QString(c), {});
            QTest::sendKeyEvent(QTest::Release, view(), k, QString(c), {});
            QTest::qWait(40);
        }
    }
    // The top of the first row (far below when it is not made) and the bottom of the header,
    // in the window.
    qreal firstRowTop() const {
        QQuickItem* row = nullptr;
        QMetaObject::invokeMethod(list(), "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row),
                                  Q_ARG(int, 0));
        return row ? row->mapToScene(QPointF(0, 0)).y() : 1e9;
    }
    qreal headerBottom() const {
        QQuickItem* h = header();
        const qreal listTop = list()->mapToScene(QPointF(0, 0)).y();
        return std::max(listTop, h->mapToScene(QPointF(0, h->height())).y());
    }
    void backToBareList() {
        hud()->cancelLoading();
        while (nav()->depth() > 1)
            nav()->back();
        QMetaObject::invokeMethod(tabs(), "cancelUIoP");
        QMetaObject::invokeMethod(stockController(), "clickSearchClose");
        QTRY_COMPARE(search()->property("text").toString(), QString());
        QTRY_COMPARE(rowCount(), kRows);
        view()->requestActivate();
        item(QStringLiteral("stockPage"))->forceActiveFocus();
    }

private Q_SLOTS:
    void initTestCase() {
        QFile reply(
            QStringLiteral(VANTORA_TEST_DATA "/market/reply_20261015_sh_sz_cyb_kcb_bj_bjold.gbk"));
        QVERIFY(reply.open(QIODevice::ReadOnly));
        m_reply = reply.readAll();
        m_quotes = std::make_unique<LoopbackServer>([this](const QByteArray&) {
            return m_stall ? LoopbackServer::Answer::hang()
                           : LoopbackServer::Answer::ok(m_reply, "text/plain; charset=GBK");
        });
        m_quotes->setCloseAfterReply(true);
        m_app.setQuoteHost(m_quotes->baseUrl());

        // Enough rows to scroll; one of them is the stock the search looks for.
        auto seed = [](AppDatabase& db) -> QCoro::Task<void> {
            co_await db.run(StockOps::addStock, stockItemsInsert("sh", QStringLiteral("贵州茅台"),
                                                                 QStringLiteral("sh600519"), {}));
            for (int i = 1; i < kRows; ++i)
                co_await db.run(StockOps::addStock,
                                stockItemsInsert(
                                    "sz", QStringLiteral("股票%1").arg(i),
                                    QStringLiteral("sz%1").arg(300000 + i, 6, 10, QLatin1Char('0')),
                                    {}));
        };
        QString error;
        QVERIFY2(m_app.seed(seed, &error), qPrintable(error));
        setCloseApplicationHook([this] { ++m_closed; });

        QVERIFY(m_app.start({460, 860}));
        QTRY_VERIFY_WITH_TIMEOUT(list() && rowCount() == kRows, 10000);
        // The first refresh has come and gone.
        QTRY_VERIFY_WITH_TIMEOUT(m_quotes->targets().size() >= 1, 10000);
        QTRY_VERIFY(!hud()->loadingVisible());
    }

    void cleanupTestCase() {
        m_app.stop();
        setCloseApplicationHook({});
    }

    // The first row starts fully under the header, and comes back there when the tab is
    // tapped again after a scroll.
    void firstRowStartsUnderTheHeader() {
        QTRY_VERIFY(firstRowTop() < 1e9);
        QTRY_VERIFY(firstRowTop() >= headerBottom() - 0.5);

        list()->setProperty("contentY", 900);
        QTRY_VERIFY(firstRowTop() < headerBottom() || firstRowTop() > 1e8);
        QQuickItem* tab = item(QStringLiteral("tab0"));
        QTest::mouseClick(view(), Qt::LeftButton, {}, centreOf(tab));
        QTRY_VERIFY(firstRowTop() < 1e9);
        QTRY_VERIFY(firstRowTop() >= headerBottom() - 0.5);
        QTRY_VERIFY(!list()->property("moving").toBool());
        QVERIFY(firstRowTop() >= headerBottom() - 0.5);
    }

    void searchKeepsItsText_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("more");
        QTest::addColumn<int>("rows");
        QTest::addRow("code, one go") << "600519"
                                      << "" << 1;
        QTest::addRow("code, more after a click") << "6005"
                                                  << "19" << 1;
        QTest::addRow("name") << QStringLiteral("股票1") << "" << 11;
        QTest::addRow("nothing matches, then more") << "9"
                                                    << "99" << 0;
    }
    // Rows that change under the field never take the keys from it.
    void searchKeepsItsText() {
        QFETCH(QString, first);
        QFETCH(QString, more);
        QFETCH(int, rows);
        backToBareList();
        key(Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(search()->hasActiveFocus());
        type(first);
        QCOMPARE(search()->property("text").toString(), first);
        QVERIFY(search()->hasActiveFocus());
        if (!more.isEmpty()) {
            // Away from the field, then back into it with the mouse.
            QTest::mouseClick(view(), Qt::LeftButton, {}, centreOf(item("title")));
            QTest::mouseClick(view(), Qt::LeftButton, {}, centreOf(search()));
            QTRY_VERIFY(search()->hasActiveFocus());
            key(Qt::Key_End);
            type(more);
        }
        QCOMPARE(search()->property("text").toString(), first + more);
        QTRY_COMPARE(rowCount(), rows);
        QVERIFY(search()->hasActiveFocus());
    }

    void escapeNeverCloses_data() {
        QTest::addColumn<QString>("state");
        QTest::newRow("bare list") << "bare";
        QTest::newRow("search with text") << "search";
        QTest::newRow("operation mode") << "operate";
        QTest::newRow("page open") << "page";
        QTest::newRow("current row") << "row";
    }
    // Escape undoes one thing at a time and, on the bare list, nothing at all; three of them
    // never warn about or lead to closing.
    void escapeNeverCloses() {
        QFETCH(QString, state);
        backToBareList();
        if (state == "search") {
            key(Qt::Key_F, Qt::ControlModifier);
            type("600519");
            QTRY_COMPARE(rowCount(), 1);
        } else if (state == "operate") {
            QMetaObject::invokeMethod(
                stockController(), "longPressCell",
                Q_ARG(qint64, currentRow() ? currentRow()->property("stockId").toLongLong() : 1));
            QTRY_VERIFY(tabs()->property("isOperate").toBool());
        } else if (state == "page") {
            QVERIFY(nav()->toNamed(QStringLiteral("/stockedit")));
            QCOMPARE(nav()->depth(), 2);
        } else if (state == "row") {
            QVERIFY(tabIntoRows() > 0);
            key(Qt::Key_Down);
        }

        key(Qt::Key_Escape);
        if (state == "search") {
            QCOMPARE(search()->property("text").toString(), QString());
            QTRY_COMPARE(rowCount(), kRows);
            // The keys stay in the cleared field: typing goes on searching.
            QVERIFY(search()->hasActiveFocus());
        }
        QTRY_VERIFY(!tabs()->property("isOperate").toBool());
        QTRY_COMPARE(nav()->depth(), 1);
        key(Qt::Key_Escape);
        key(Qt::Key_Escape);
        QTest::qWait(50);
        QVERIFY(view()->isVisible());
        QCOMPARE(m_closed, 0);
        QVERIFY(hud()->toastText() != vantora::tr(QStringLiteral("ercihoutui")) ||
                !hud()->toastVisible());
        QCOMPARE(nav()->depth(), 1);
    }

    // Tab goes from the search through the header into the list; the keys move the marked
    // current row and keep it in view; Enter opens it and Delete runs the list's delete.
    void keyboardMovesTheCurrentRow() {
        backToBareList();
        const int tabs = tabIntoRows();
        QVERIFY2(tabs > 0, "Tab never reached the rows");
        QVERIFY(tabs > 1); // the header's controls come first
        QQuickItem* mark = list()->property("highlightItem").value<QQuickItem*>();
        QVERIFY(mark && mark->isVisible());

        const qreal viewTop = list()->mapToScene(QPointF(0, 0)).y();
        const qreal viewBottom = viewTop + list()->height();
        // Whole in the list, under the header when it shows.
        const auto inView = [&] {
            QQuickItem* row = currentRow();
            const qreal top = row->mapToScene(QPointF(0, 0)).y();
            return top >= std::max(viewTop, headerBottom()) - 0.5 &&
                   top + row->height() <= viewBottom + 0.5;
        };
        struct Step {
            Qt::Key key;
            int expected; // -1: further down than before
        };
        int before = 0;
        for (const Step& s :
             {Step{Qt::Key_Home, 0}, Step{Qt::Key_Down, 1}, Step{Qt::Key_Down, 2},
              Step{Qt::Key_Up, 1}, Step{Qt::Key_PageDown, -1}, Step{Qt::Key_End, kRows - 1},
              Step{Qt::Key_PageUp, -2}, Step{Qt::Key_Home, 0}}) {
            key(s.key);
            const int now = list()->property("currentIndex").toInt();
            if (s.expected == -1)
                QVERIFY2(now > before + 1, qPrintable(QString::number(now)));
            else if (s.expected == -2)
                QVERIFY2(now < before - 1, qPrintable(QString::number(now)));
            else
                QCOMPARE(now, s.expected);
            QTRY_VERIFY2(inView(), qPrintable(QString::number(now)));
            before = now;
        }

        // Delete: the current row leaves the list.
        key(Qt::Key_Down);
        const qint64 gone = currentRow()->property("stockId").toLongLong();
        key(Qt::Key_Delete);
        QTRY_COMPARE(rowCount(), kRows - 1);
        // Enter opens the current row's page; Escape comes back.
        QTRY_VERIFY(rowKeys()->hasActiveFocus());
        key(Qt::Key_Return);
        QTRY_COMPARE(nav()->depth(), 2);
        QCOMPARE(nav()->currentRoute(), QStringLiteral("/stockedit"));
        key(Qt::Key_Escape);
        QTRY_COMPARE(nav()->depth(), 1);

        // Put the deleted stock back for the next tests.
        QMetaObject::invokeMethod(stockController(), "changeSelectedOrderIndex", Q_ARG(int, 3));
        QTRY_COMPARE(rowCount(), 1);
        QMetaObject::invokeMethod(stockController(), "clickOpRestore", Q_ARG(qint64, gone));
        QTRY_COMPARE(rowCount(), 0);
        QMetaObject::invokeMethod(stockController(), "changeSelectedOrderIndex", Q_ARG(int, 0));
        QTRY_COMPARE(rowCount(), kRows);
    }

    void keysPressTheHeaderControls_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("property"); // of the list's controller
        QTest::addColumn<int>("rows");         // after the first press
        // No stock has met its plan: the list empties.
        QTest::addRow("condition chip, Space")
            << "conditionChip0" << int(Qt::Key_Space) << "selCondition" << 0;
        QTest::addRow("sort direction, Return")
            << "sortDirection" << int(Qt::Key_Return) << "sortAscending" << kRows;
    }
    // Tab reaches each control of the header; its key presses it, and the control keeps the keys
    // while the rows change under it (a second press undoes the first).
    void keysPressTheHeaderControls() {
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(QString, property);
        QFETCH(int, rows);
        backToBareList();
        QQuickItem* target = item(control);
        QVERIFY(target);
        this->key(Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(search()->hasActiveFocus());
        for (int tabs = 0; !target->hasActiveFocus() && tabs < 40; ++tabs)
            this->key(Qt::Key_Tab);
        QVERIFY(target->hasActiveFocus());
        QVERIFY(target->property("visualFocus").toBool()); // its focus mark shows

        const QVariant before = stockController()->property(qPrintable(property));
        this->key(Qt::Key(key));
        QTRY_VERIFY(stockController()->property(qPrintable(property)) != before);
        QTRY_COMPARE(rowCount(), rows);
        QTRY_VERIFY(!stockController()->property("busy").toBool());
        QVERIFY(target->hasActiveFocus());
        this->key(Qt::Key(key));
        QTRY_COMPARE(stockController()->property(qPrintable(property)), before);
        QTRY_COMPARE(rowCount(), kRows);
        QVERIFY(target->hasActiveFocus());
    }

    // A right-click in a text field opens its menu of edits, worded in the language shown; each
    // entry acts on the field (and the clipboard) with the field's selection, with the mouse or
    // the keys, and the keys go back to the field when it closes.
    void textFieldMenu() {
        backToBareList();
        QGuiApplication::clipboard()->clear();
        QQuickItem* field = search();
        QTest::mouseClick(view(), Qt::LeftButton, {}, centreOf(field));
        QTRY_VERIFY(field->hasActiveFocus());
        type(QStringLiteral("6005"));
        auto entry = [this](const char* name) {
            return findItem(view()->contentItem(), QLatin1String("editMenu_") + name);
        };
        auto menuOpen = [&] {
            QQuickItem* cut = entry("cut");
            return cut && cut->isVisible() && cut->opacity() > 0;
        };
        // Opens the menu with a right-click in the field, then chooses `name` with the mouse.
        auto choose = [&](const char* name) {
            QTest::mouseClick(view(), Qt::RightButton, {}, centreOf(field));
            if (!QTest::qWaitFor(menuOpen))
                return false;
            QTest::qWait(200); // its opening fade
            QQuickItem* chosen = entry(name);
            if (!chosen->isEnabled())
                return false;
            QTest::mouseClick(view(), Qt::LeftButton, {}, centreOf(chosen));
            return QTest::qWaitFor([&] { return !menuOpen(); });
        };
        auto text = [field] { return field->property("text").toString(); };
        auto selected = [field] { return field->property("selectedText").toString(); };

        // What it offers with no selection, in both languages.
        const struct {
            const char* locale;
            QStringList words;
        } languages[] = {{"en_US", {"Cut", "Copy", "Paste", "Select all", "Undo"}},
                         {"zh_CN", {"剪切", "复制", "粘贴", "全选", "撤销"}}};
        for (const auto& language : languages) {
            services().get<GlobalService>()->changeLocale(
                QLocale(QString::fromLatin1(language.locale)));
            QTest::mouseClick(view(), Qt::RightButton, {}, centreOf(field));
            QTRY_VERIFY(menuOpen());
            const char* names[] = {"cut", "copy", "paste", "selectAll", "undo"};
            for (int i = 0; i < 5; ++i)
                QTRY_COMPARE(entry(names[i])->property("text").toString(), language.words[i]);
            QVERIFY(!entry("cut")->isEnabled());
            QVERIFY(!entry("copy")->isEnabled());
            QVERIFY(!entry("paste")->isEnabled()); // nothing on the clipboard
            QVERIFY(entry("selectAll")->isEnabled());
            QTest::keyClick(view(), Qt::Key_Escape);
            QTRY_VERIFY(!menuOpen());
            QTRY_VERIFY(field->hasActiveFocus());
            QCOMPARE(text(), QStringLiteral("6005"));
        }

        QVERIFY(choose("selectAll"));
        QTRY_COMPARE(selected(), QStringLiteral("6005"));
        QVERIFY(field->hasActiveFocus());
        QVERIFY(choose("copy"));
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("6005"));
        QCOMPARE(text(), QStringLiteral("6005"));
        QVERIFY(choose("cut"));
        QTRY_COMPARE(text(), QString());
        QVERIFY(choose("paste"));
        QTRY_COMPARE(text(), QStringLiteral("6005"));
        QVERIFY(choose("undo"));
        QTRY_COMPARE(text(), QString());
        QVERIFY(field->hasActiveFocus());

        // From the keyboard: the Menu key opens it, Down walks to Paste, Enter pastes.
        QTest::keyClick(view(), Qt::Key_Menu);
        QTRY_VERIFY(menuOpen());
        QTest::qWait(200);
        QTest::keyClick(view(), Qt::Key_Down);
        QTRY_VERIFY(entry("paste")->property("highlighted").toBool());
        QTest::keyClick(view(), Qt::Key_Return);
        QTRY_VERIFY(!menuOpen());
        QTRY_COMPARE(text(), QStringLiteral("6005"));
        QTRY_VERIFY(field->hasActiveFocus());
        QTRY_COMPARE(rowCount(), 1); // the pasted code searches as typed
    }

    void stalledServerNeverFreezes_data() {
        QTest::addColumn<bool>("byButton");
        QTest::newRow("Escape") << false;
        QTest::newRow("cancel button") << true;
    }
    // F5 against a server that never answers: the indicator can be dismissed at once, and the
    // window takes clicks again.
    void stalledServerNeverFreezes() {
        QFETCH(bool, byButton);
        backToBareList();
        m_stall = true;
        key(Qt::Key_F5);
        QTRY_VERIFY(hud()->loadingVisible());
        // F5 asked the server, or joined the refresh an earlier F5 left hanging.
        QTRY_VERIFY(m_quotes->hanging() > 0);
        if (byButton) {
            QQuickItem* cancel = item(QStringLiteral("loadingCancel"));
            QVERIFY(cancel);
            QTRY_VERIFY(cancel->isVisible());
            QTest::mouseClick(view(), Qt::LeftButton, {}, centreOf(cancel));
        } else {
            key(Qt::Key_Escape);
        }
        QVERIFY(!hud()->loadingVisible());
        QCOMPARE(nav()->depth(), 1); // Escape only stopped the wait

        // Navigation goes on while the request still hangs.
        QTRY_VERIFY(!item(QStringLiteral("loading"))->isVisible());
        QTest::mouseClick(view(), Qt::LeftButton, {}, centreOf(item(QStringLiteral("tab1"))));
        QTRY_COMPARE(tabs()->property("currentIndex").toInt(), 1);
        QTest::mouseClick(view(), Qt::LeftButton, {}, centreOf(item(QStringLiteral("tab0"))));
        QTRY_COMPARE(tabs()->property("currentIndex").toInt(), 0);
        QCOMPARE(rowCount(), kRows);
        m_stall = false;
    }

    // Last: the double-back rule stays with the Back key on the bare list (the window's close
    // and Ctrl+Q close at once, see tst_closing).
    void backKeyFollowsTheDoubleBackRule() {
        backToBareList();
        key(Qt::Key_Back);
        QTRY_VERIFY(hud()->toastVisible());
        QCOMPARE(hud()->toastText(), vantora::tr(QStringLiteral("ercihoutui")));
        QVERIFY(view()->isVisible());
        QCOMPARE(m_closed, 0);
        key(Qt::Key_Back);
        QCOMPARE(m_closed, 1);
        QTRY_VERIFY(!view()->isVisible());
    }
};

QTEST_MAIN(TestStocklistInput)
#include "tst_stocklist_input.moc"

// The stock list against what it cannot trust, through the real application (real App, Main.qml,
// controllers, a seeded data file and a loopback quote server): names, aliases, tags and quote
// fields written as markup, links that arrive again and again while quotes load, and data files
// that cannot be read, written, or are held by another program.
#include "FileChecks.h"
#include "LoopbackServer.h"
#include "QuickItems.h"
#include "RealApp.h"
#include "TaskWait.h"

#include "common/core/BaseController.h"
#include "common/core/EventBus.h"
#include "common/core/LxCache.h"
#include "common/database/AppDatabase.h"
#include "common/database/DatabaseError.h"
#include "common/database/DatabaseManager.h"
#include "common/database/DbConnection.h"
#include "common/database/StockOps.h"
#include "common/langs/TranslationLibrary.h"
#include "main/ServiceRegistry.h"
#include "platform/NativeServices.h"
#include "routes/Navigator.h"
#include "utils/hud/LxHud.h"

#include <SQLiteCpp/Database.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFontMetricsF>
#include <QPointer>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

using namespace vantora;
using testsupport::centreOf;
using testsupport::findItem;
using testsupport::LoopbackServer;
using testsupport::RealApp;
using Kind = DatabaseError::Kind;

Q_DECLARE_METATYPE(DatabaseError::Kind)

using testsupport::digest;
using testsupport::FilePermissionsApply;

namespace {

// One quote line for an A-share code with this name and price.
QByteArray quoteLine(const QString& code, const QString& name, const QString& price) {
    QStringList fields(50, QStringLiteral("0"));
    fields[1] = name;
    fields[2] = code.mid(2);
    fields[3] = price;
    return "v_" + code.toLatin1() + "=\"" + fields.join(QLatin1Char('~')).toLatin1() + "\";\n";
}

class Links : public DeepLinkSource {
public:
    QStringList takePendingLinks() override { return {}; }
    void open(const QString& link) { Q_EMIT linkReceived(link); }
};

// A closed database of the current schema with `count` stocks named "<prefix> <i>".
void makeDatabase(const QString& path, int count, const QString& prefix) {
    AppDatabase db(path);
    testsupport::awaitTask(db.runInTransaction([count, prefix](DbConnection& c) {
        for (int i = 0; i < count; ++i)
            StockOps::addStock(c, stockItemsInsert("sh", QStringLiteral("%1 %2").arg(prefix).arg(i),
                                                   QStringLiteral("sh%1").arg(601000 + i),
                                                   {.rNote = QString(300, QChar(u'x'))}));
    }));
    testsupport::awaitTask(db.close());
}

// Every text item under `root`.
void textItems(QQuickItem* root, QList<QQuickItem*>* out) {
    if (root->inherits("QQuickText"))
        out->append(root);
    for (QQuickItem* child : root->childItems())
        textItems(child, out);
}

} // namespace

class TestStocklistHostile : public QObject {
    Q_OBJECT

    RealApp m_app;
    // Quotes and anything else: requests for images (one a text wrongly drew would come here)
    // are refused and noted in `m_others`; while `m_stall` is set quote requests are held until
    // release().
    std::unique_ptr<LoopbackServer> m_server;
    QByteArray m_reply;
    QByteArrayList m_others;
    bool m_stall = false;
    Links m_links;

    QQuickView* view() const { return m_app.view(); }
    QQuickItem* item(const QString& name) const { return m_app.item(name); }
    int quoteRequests() const { return int(m_server->targets().size() - m_others.size()); }
    QQuickItem* list() const { return item(QStringLiteral("stockList")); }
    int rowCount() const { return list() ? list()->property("count").toInt() : -1; }
    static Navigator* nav() { return RealApp::navigator(); }
    static QObject* stockController() {
        return RealApp::controller(QStringLiteral("HomestockController"));
    }
    static LxHud* hud() { return RealApp::hud(); }

    // The shown text items whose text is exactly `text`.
    QList<QQuickItem*> textsShowing(const QString& text) const {
        QList<QQuickItem*> all, out;
        textItems(view()->contentItem(), &all);
        for (QQuickItem* t : all)
            if (t->isVisible() && t->property("text").toString() == text)
                out.append(t);
        return out;
    }
    // The open dialogs of this kind, by content.
    QStringList dialogs(const QString& kind) const {
        QStringList out;
        const QAbstractItemModel* model = hud()->dialogs();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex i = model->index(row, 0);
            if (i.data(HudDialogModel::KindRole).toString() == kind &&
                !i.data(HudDialogModel::ClosingRole).toBool())
                out.append(i.data(HudDialogModel::ContentRole).toString());
        }
        return out;
    }
    // Makes `path` the current data source as the data-source screen does.
    void switchTo(const QString& path) {
        testsupport::awaitTask(services().get<DatabaseManager>()->switchDatabase(path));
        services().get<EventBus>()->emit(QLatin1String(kEventBusDbChanged));
    }
    // Markup that draws an image from the loopback server; a quote reply's fields sit between
    // double quotes, so the reply's own markup takes single ones.
    QString image(const char* name) const {
        const QChar q = qstrcmp(name, "reply") == 0 ? u'\'' : u'"';
        return QStringLiteral("<img src=%1%2/%3.png%1>")
            .arg(q)
            .arg(m_server->baseUrl(), QLatin1String(name));
    }

private Q_SLOTS:
    void initTestCase() {
        m_server = std::make_unique<LoopbackServer>([this](const QByteArray& target) {
            if (target.endsWith(".png")) {
                m_others.append(target);
                return LoopbackServer::Answer{LoopbackServer::Answer::Reply, 404, {}, {}};
            }
            return m_stall ? LoopbackServer::Answer::hang()
                           : LoopbackServer::Answer::ok(m_reply, "text/plain; charset=GBK");
        });
        m_server->setCloseAfterReply(true);
        m_app.setQuoteHost(m_server->baseUrl());
        // A held file is tried again quickly here; the user's patience is not under test.
        setLockWait({.busyTimeoutMs = 50, .attempts = 2});
        BaseController::setReadRetryIntervalMs(100);

        // Markup in everything a data file or a quote reply can fill in.
        m_reply = quoteLine(QStringLiteral("sh600001"), image("reply"), QStringLiteral("9.5"));
        auto seed = [this](AppDatabase& db) -> QCoro::Task<void> {
            co_await db.run(StockOps::addStock,
                            stockItemsInsert("sh", image("name"), QStringLiteral("sh600000")));
            co_await db.run(StockOps::addStock, stockItemsInsert("sh", QStringLiteral("old name"),
                                                                 QStringLiteral("sh600001")));
            const qint64 aliased = co_await db.run(
                StockOps::addStock,
                stockItemsInsert(
                    "sz", QStringLiteral("&amp; <i>co</i>"), QStringLiteral("sz300001"),
                    {.alias = std::optional<QString>(QStringLiteral("<b>alias</b>"))}));
            co_await db.run(StockOps::addStockItemTag,
                            stockItemTagsInsert(image("tag") + QStringLiteral(" <u>t</u>")));
            auto tags = co_await db.run(StockOps::getStockItemTags);
            co_await db.run(StockOps::updateStockTagsByStockItemId, aliased, tags);
        };
        QVERIFY(m_app.seed(seed));

        services().put<DeepLinkSource>(&m_links);
        QVERIFY(m_app.start({460, 860}, false));
        QTRY_VERIFY_WITH_TIMEOUT(list() && rowCount() == 3, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(quoteRequests() >= 1, 10000);
    }

    void cleanupTestCase() {
        m_app.stop();
        services().remove<DeepLinkSource>();
    }

    // Whatever a data file or the quote server wrote is drawn as those very characters: the
    // width of each text is that of the plain string (markup would draw an image, bold or "&"
    // instead), and no image is fetched from the address in it.
    void untrustedTextIsShownAsWritten_data() {
        QTest::addColumn<QString>("shown");
        QTest::addRow("name from a data file") << image("name");
        QTest::addRow("name from a quote reply") << image("reply");
        QTest::addRow("alias") << QStringLiteral("<b>alias</b>");
        QTest::addRow("name beside the code") << QStringLiteral("sz300001 &amp; <i>co</i>");
        QTest::addRow("tag (row chip and tag bar)") << image("tag") + QStringLiteral(" <u>t</u>");
    }

    void untrustedTextIsShownAsWritten() {
        QFETCH(QString, shown);
        QList<QQuickItem*> texts;
        QVERIFY(QTest::qWaitFor([&] { return !(texts = textsShowing(shown)).isEmpty(); }, 10000));
        QTest::qWait(200); // room for a fetch that must not come
        QCOMPARE(m_others, QByteArrayList());
        for (QQuickItem* t : texts) {
            const QFontMetricsF metrics(t->property("font").value<QFont>());
            QVERIFY2(qAbs(t->implicitWidth() - metrics.horizontalAdvance(shown)) < 2,
                     qPrintable(t->objectName() + QStringLiteral(" draws it as markup")));
        }
    }

    // Links to the tab frame arriving while quotes load each make the list anew; the refresh
    // already under way is joined, never sent again, and its quotes reach the newest list.
    void tabLinksDoNotRestartTheRefresh() {
        m_reply =
            quoteLine(QStringLiteral("sh600001"), QStringLiteral("joined"), QStringLiteral("10.5"));
        m_stall = true;
        const int before = quoteRequests();
        QPointer<QObject> controller = stockController();
        m_links.open(QStringLiteral("vantora://open#/tabs"));
        QTRY_VERIFY_WITH_TIMEOUT(stockController() && stockController() != controller, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(quoteRequests(), before + 1, 10000);
        for (int i = 0; i < 4; ++i) {
            controller = stockController();
            m_links.open(QStringLiteral("vantora://open#/tabs"));
            QTRY_VERIFY_WITH_TIMEOUT(
                stockController() && stockController() != controller && rowCount() == 3, 10000);
            // Past the moment a new list starts its first refresh.
            QTest::qWait(800);
        }
        QCOMPARE(quoteRequests(), before + 1);
        m_stall = false;
        m_server->release();
        QTRY_VERIFY_WITH_TIMEOUT(!textsShowing(QStringLiteral("joined")).isEmpty(), 10000);
        QCOMPARE(quoteRequests(), before + 1);
    }

    // A data file that cannot be used is explained in the user's language, in a dialog that
    // stays until dismissed; the file is left as it was.
    void unusableFilesAreExplained_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("write"); // the failure comes with the first change
        QTest::addRow("not a database") << "text.db" << Kind::NotADatabase << false;
        QTest::addRow("cut short") << "cut.db" << Kind::Corrupt << false;
        QTest::addRow("read-only") << "readonly.db" << Kind::ReadOnly << true;
    }

    void unusableFilesAreExplained() {
        QFETCH(QString, file);
        QFETCH(Kind, kind);
        QFETCH(bool, write);
        const QString path = m_app.filePath(file);
        if (kind == Kind::NotADatabase) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("these are notes, not a database\n").repeated(300));
        } else {
            makeDatabase(path, kind == Kind::Corrupt ? 2000 : 3, file);
            if (kind == Kind::Corrupt)
                QVERIFY(QFile::resize(path, QFileInfo(path).size() / 2));
            else
                QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
        }
        const QByteArray before = digest(path);
        FilePermissionsApply permissions;
        QVERIFY(permissions.ok());

        switchTo(path);
        if (write) {
            // It reads; the first change fails.
            QTRY_VERIFY_WITH_TIMEOUT(!textsShowing(file + QStringLiteral(" 0")).isEmpty(), 10000);
            QQuickItem* row = nullptr;
            QMetaObject::invokeMethod(list(), "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row),
                                      Q_ARG(int, 0));
            QVERIFY(row);
            QMetaObject::invokeMethod(stockController(), "runRowAction",
                                      Q_ARG(qint64, row->property("stockId").toLongLong()),
                                      Q_ARG(QString, QStringLiteral("top")));
        }
        const QString message = userMessage(kind);
        QTRY_COMPARE_WITH_TIMEOUT(dialogs(QStringLiteral("error")), QStringList{message}, 10000);
        QVERIFY(!hud()->toastVisible());
        QVERIFY(!textsShowing(message).isEmpty());

        // It goes when the user dismisses it, not before.
        QTest::qWait(300);
        QCOMPARE(dialogs(QStringLiteral("error")), QStringList{message});
        QQuickItem* ok = item(QStringLiteral("dialogButton0"));
        QVERIFY(ok);
        QTest::mouseClick(view(), Qt::LeftButton, {}, centreOf(ok));
        QTRY_COMPARE(hud()->dialogCount(), 0);
        QCOMPARE(digest(path), before);
    }

    // A file another program holds: the user is told the list waits for it, and the rows come,
    // and the notice goes, as soon as the other program lets go.
    void lockedFileLoadsWhenReleased() {
        const QString path = m_app.filePath(QStringLiteral("locked.db"));
        makeDatabase(path, 4, QStringLiteral("held"));
        SQLite::Database other(path.toStdString(), SQLite::OPEN_READWRITE);
        other.exec("BEGIN EXCLUSIVE");
        other.exec("UPDATE stock_items SET r_note = 'changing'");

        switchTo(path);
        const QString waiting = vantora::tr(QStringLiteral("dbErrorLockedWaiting"));
        QTRY_COMPARE_WITH_TIMEOUT(dialogs(QStringLiteral("wait")), QStringList{waiting}, 10000);
        QVERIFY(!textsShowing(waiting).isEmpty());
        QVERIFY(textsShowing(QStringLiteral("held 0")).isEmpty());

        other.exec("ROLLBACK");
        QTRY_COMPARE_WITH_TIMEOUT(rowCount(), 4, 10000);
        QVERIFY(!textsShowing(QStringLiteral("held 0")).isEmpty());
        QTRY_COMPARE(hud()->dialogCount(), 0);
        QCOMPARE(dialogs(QStringLiteral("error")), QStringList());
    }
};

QTEST_MAIN(TestStocklistHostile)
#include "tst_stocklist_hostile.moc"

// A key-value box whose selected data source cannot be opened as stored, through the real
// application: the user is told what is open instead and opens one of the others from the dialog.
#include "QuickItems.h"
#include "RealApp.h"
#include "TaskWait.h"

#include "common/core/LxCache.h"
#include "common/database/AppDatabase.h"
#include "common/database/DataSourceFiles.h"
#include "common/database/StockOps.h"
#include "utils/hud/HudDialogModel.h"
#include "utils/hud/LxHud.h"

#include <QDir>
#include <QFileInfo>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

using namespace vantora;
using testsupport::RealApp;

class TestDamagedSelection : public QObject {
    Q_OBJECT

    RealApp m_app;

    static QString topDialogText() {
        const QAbstractItemModel* model = RealApp::hud()->dialogs();
        for (int row = model->rowCount() - 1; row >= 0; --row) {
            const QModelIndex i = model->index(row, 0);
            if (!i.data(HudDialogModel::ClosingRole).toBool())
                return i.data(HudDialogModel::ContentRole).toString();
        }
        return {};
    }
    int rows() const {
        QQuickItem* list = m_app.item(QStringLiteral("stockList"));
        return list ? list->property("count").toInt() : -1;
    }

private Q_SLOTS:
    void initTestCase() {
        // The user's own data source, and a box that selects it under a path climbing out of
        // the data folder.
        const QString dir = QFileInfo(m_app.databasePath()).absolutePath();
        QVERIFY(QDir().mkpath(dir));
        const QString work = QDir(dir).filePath(QStringLiteral("vantora_work.db"));
        {
            AppDatabase db(work);
            auto adding = db.run(StockOps::addStock,
                                 stockItemsInsert("sh", "贵州茅台", QStringLiteral("sh600519")));
            QVERIFY(testsupport::runValue(std::move(adding), nullptr, 10000).has_value());
        }
        LxCache cache;
        cache.init();
        cache.set(QLatin1String(kSelectedDateSourceKey), QStringLiteral("work"));
        cache.set(
            QLatin1String(kDateSourceListKey),
            QVariantList{QVariantMap{{QStringLiteral("name"), QStringLiteral("work")},
                                     {QStringLiteral("path"), dir + "/../data/../vantora_work.db"}},
                         QVariantMap{{QStringLiteral("name"), QStringLiteral("mine")},
                                     {QStringLiteral("path"), work}}});
        cache.flush();
    }

    void cleanupTestCase() { m_app.stop(); }

    void toldAndOffered() {
        QVERIFY(m_app.start({460, 860}, false));
        QTRY_VERIFY_WITH_TIMEOUT(topDialogText().contains(QStringLiteral("work")), 10000);
        QCOMPARE(rows(), 0); // the default file
        // Keep, then the one other source.
        QQuickItem* open = m_app.item(QStringLiteral("dialogButton1"));
        QVERIFY(open);
        QVERIFY(open->property("text").toString().contains(QStringLiteral("mine")));
        QTest::mouseClick(m_app.view(), Qt::LeftButton, {}, testsupport::centreOf(open));
        QTRY_COMPARE_WITH_TIMEOUT(rows(), 1, 10000);
        QTRY_COMPARE(RealApp::hud()->dialogCount(), 0);
    }
};

QTEST_MAIN(TestDamagedSelection)
#include "tst_damagedselection.moc"

// The rows of the outside-link picker: stored order and selection, toggling, moving by drag and
// by keys, and what saving writes.

#include "common/core/LxCache.h"
#include "common/web/ExtLinkPickerModel.h"
#include "common/web/StockExtLinks.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vantora;

namespace {

const QStringList kTable{"kline_baidu", "jiankuan",      "saolei_ths",      "saolei_essence",
                         "gainian_ths", "dashi_em",      "fenxi_stockstar", "zongping_ths",
                         "zongping_em", "zongping_sina", "caiwu_ths"};

QStringList column(const ExtLinkPickerModel& model, int role) {
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out.append(model.data(model.index(row), role).toString());
    return out;
}

QStringList movedList(QStringList ids, int from, int at) {
    ids.move(from, at);
    return ids;
}

} // namespace

class TestExtLinkPicker : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void rowsFollowTheStoredOrder();
    void toggleAndSaveWriteOrderThenSelection();
    void moves_data();
    void moves();
    void unsavedChangesLeaveTheStoreAlone();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<LxCache> m_cache; // opened from m_dir
};

void TestExtLinkPicker::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
}

void TestExtLinkPicker::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    qputenv("VANTORA_DATA_DIR", m_dir->filePath(QStringLiteral("data")).toUtf8());
    m_cache.reset();
    m_cache = std::make_unique<LxCache>();
    m_cache->init();
    QVERIFY(m_cache->isOpen());
}

void TestExtLinkPicker::cleanup() {
    m_cache.reset();
}

void TestExtLinkPicker::rowsFollowTheStoredOrder() {
    // Unknown and repeated ids take no room; what the order lacks follows in table order.
    m_cache->set(StockExtLinks::orderKey(),
                 QVariantList{"caiwu_ths", "gone_page", "jiankuan", 7, "caiwu_ths"});
    m_cache->set(StockExtLinks::selectionKey(), QVariantList{"jiankuan", "gone_page", "caiwu_ths"});
    ExtLinkPickerModel model(m_cache.get());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    QStringList expected{"caiwu_ths", "jiankuan"};
    for (const QString& id : kTable)
        if (!expected.contains(id))
            expected.append(id);
    QCOMPARE(model.rowCount(), 11);
    QCOMPARE(column(model, ExtLinkPickerModel::IdRole), expected);
    QCOMPARE(model.data(model.index(0), ExtLinkPickerModel::NameRole).toString(), "财务同");
    QCOMPARE(model.data(model.index(0), ExtLinkPickerModel::IconRole).toString(), "finance");
    QCOMPARE(model.selectedIds(), (QStringList{"caiwu_ths", "jiankuan"}));
    QVERIFY(model.data(model.index(1), ExtLinkPickerModel::SelectedRole).toBool());
    QVERIFY(!model.data(model.index(2), ExtLinkPickerModel::SelectedRole).toBool());

    // Nothing stored: table order and the three default pages.
    m_cache->remove(StockExtLinks::orderKey());
    m_cache->remove(StockExtLinks::selectionKey());
    ExtLinkPickerModel fresh(m_cache.get());
    QCOMPARE(fresh.orderedIds(), kTable);
    QCOMPARE(fresh.selectedIds(), (QStringList{"kline_baidu", "jiankuan", "saolei_ths"}));
}

void TestExtLinkPicker::toggleAndSaveWriteOrderThenSelection() {
    ExtLinkPickerModel model(m_cache.get());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy saved(&model, &ExtLinkPickerModel::saved);

    model.toggle(0);  // kline_baidu off
    model.toggle(10); // caiwu_ths on
    model.toggle(-1); // out of range: nothing
    model.toggle(11);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(0).at(2).value<QList<int>>(), QList<int>{ExtLinkPickerModel::SelectedRole});
    QVERIFY(model.move(10, 0)); // caiwu_ths first
    model.save();

    const QStringList order = movedList(kTable, 10, 0);
    const QStringList selected{"caiwu_ths", "jiankuan", "saolei_ths"};
    QCOMPARE(saved.count(), 1);
    QCOMPARE(saved.first().first().toStringList(), selected);
    QCOMPARE(m_cache->getList(StockExtLinks::orderKey()), QVariant(order).toList());
    QCOMPARE(m_cache->getList(StockExtLinks::selectionKey()), QVariant(selected).toList());
    QCOMPARE(StockExtLinks::selectedIds(m_cache.get()), selected);

    // A new picker starts from what was saved, also after a restart.
    m_cache->flush();
    m_cache.reset();
    m_cache = std::make_unique<LxCache>();
    m_cache->init();
    ExtLinkPickerModel reopened(m_cache.get());
    QCOMPARE(reopened.orderedIds(), order);
    QCOMPARE(reopened.selectedIds(), selected);
}

void TestExtLinkPicker::moves_data() {
    QTest::addColumn<QString>("how"); // "drag" (from, to) or "up"/"down" (from)
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("landsAt"); // -1: nothing moves

    // A drop is counted in the list as it was: a row moved down lands one place above `to`.
    QTest::addRow("drag down") << "drag" << 1 << 4 << 3;
    QTest::addRow("drag to the end") << "drag" << 0 << 11 << 10;
    QTest::addRow("drag up") << "drag" << 5 << 2 << 2;
    QTest::addRow("drag to the top") << "drag" << 10 << 0 << 0;
    QTest::addRow("drop on itself") << "drag" << 3 << 3 << -1;
    QTest::addRow("drop just below itself") << "drag" << 3 << 4 << -1;
    QTest::addRow("from out of range") << "drag" << 11 << 0 << -1;
    QTest::addRow("to out of range") << "drag" << 0 << 12 << -1;
    QTest::addRow("negative") << "drag" << -1 << 3 << -1;
    QTest::addRow("key down") << "down" << 2 << 0 << 3;
    QTest::addRow("key up") << "up" << 2 << 0 << 1;
    QTest::addRow("key down at the end") << "down" << 10 << 0 << -1;
    QTest::addRow("key up at the top") << "up" << 0 << 0 << -1;
}

void TestExtLinkPicker::moves() {
    QFETCH(QString, how);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, landsAt);
    ExtLinkPickerModel model(m_cache.get());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.toggle(from >= 0 && from < 11 ? from : 0); // the selection travels with its row
    const QStringList selectedBefore = model.selectedIds();
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);

    bool result = false;
    if (how == u"drag")
        result = model.move(from, to);
    else if (how == u"up")
        result = model.moveUp(from);
    else
        result = model.moveDown(from);

    QCOMPARE(result, landsAt >= 0);
    QCOMPARE(moved.count(), landsAt >= 0 ? 1 : 0);
    QCOMPARE(model.orderedIds(), landsAt >= 0 ? movedList(kTable, from, landsAt) : kTable);
    const QStringList selectedAfter = model.selectedIds();
    QCOMPARE(QSet<QString>(selectedAfter.begin(), selectedAfter.end()),
             QSet<QString>(selectedBefore.begin(), selectedBefore.end()));
}

void TestExtLinkPicker::unsavedChangesLeaveTheStoreAlone() {
    {
        ExtLinkPickerModel model(m_cache.get());
        model.toggle(0);
        model.move(0, 5);
    } // closed with "Cancel"
    QVERIFY(!m_cache->getList(StockExtLinks::orderKey()));
    QVERIFY(!m_cache->getList(StockExtLinks::selectionKey()));
    QCOMPARE(StockExtLinks::orderedIds(m_cache.get()), kTable);
}

QTEST_GUILESS_MAIN(TestExtLinkPicker)
#include "tst_extlinkpicker.moc"

// The stock list's model moving from one list of rows to the next: every step a consistent model
// (QAbstractItemModelTester), the right rows at the end, no reset, and a data change for each row
// whose content changed, whether the move goes by ranges or, past a few hundred ranges, by
// replacing rows in place.
#include "modules/homestock/HomestockListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace vantora;

namespace {

HomeRowPtr row(qint64 id, const QString& price = QStringLiteral("1")) {
    StockItem s;
    s.id = id;
    s.code = QStringLiteral("sh%1").arg(600000 + id);
    s.name = QStringLiteral("Stock%1").arg(id);
    s.currentPrice = price;
    return makeHomeRow(std::move(s), {});
}

QList<qint64> range(qint64 from, qint64 to, qint64 step = 1) {
    QList<qint64> out;
    for (qint64 i = from; i < to; i += step)
        out.append(i);
    return out;
}

QList<qint64> idsOf(const HomestockListModel& m) {
    QList<qint64> out;
    for (int r = 0; r < m.rowCount(); ++r)
        out.append(m.data(m.index(r), HomestockListModel::StockIdRole).toLongLong());
    return out;
}

} // namespace

class TestHomestockListModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void moves_data() {
        QTest::addColumn<QList<qint64>>("before");
        QTest::addColumn<QList<qint64>>("after");
        // Ids of `after` whose content differs from `before` (a new price).
        QTest::addColumn<QList<qint64>>("changed");
        // Signals of rows removed and inserted; -1: not checked.
        QTest::addColumn<int>("removeSignals");
        QTest::addColumn<int>("insertSignals");

        QTest::addRow("one range goes")
            << range(0, 10) << (QList<qint64>{0, 1, 2, 6, 7, 8, 9}) << QList<qint64>{} << 1 << 0;
        QTest::addRow("a hundred ranges go, one by one")
            << range(0, 400) << range(0, 400, 4) + range(1, 400, 4) // not in list order
            << QList<qint64>{} << 100 << 0;
        QTest::addRow("new rows between kept ones, one changed")
            << (QList<qint64>{1, 2, 3, 4}) << (QList<qint64>{1, 9, 2, 3, 8, 4}) << QList<qint64>{3}
            << 0 << 2;
        QTest::addRow("order and members change")
            << (QList<qint64>{1, 2, 3, 4}) << (QList<qint64>{4, 2, 9, 1}) << QList<qint64>{2} << -1
            << -1;
        QTest::addRow("every other row goes: replaced in place")
            << range(0, 2000) << range(0, 2000, 2) << QList<qint64>{0, 998} << 1 << 0;
        QTest::addRow("every other row comes back: replaced in place")
            << range(0, 2000, 2) << range(0, 2000) << QList<qint64>{1000} << 0 << 1;
        QList<qint64> everyOtherNew = range(0, 2000);
        for (qsizetype i = 0; i < everyOtherNew.size(); i += 2)
            everyOtherNew[i] += 10000;
        QTest::addRow("every other row another stock: replaced in place")
            << range(0, 2000) << everyOtherNew << QList<qint64>{} << 0 << 0;
        QTest::addRow("the same rows with new values (a refresh)")
            << range(0, 300) << range(0, 300) << QList<qint64>{3, 4, 150, 299} << 0 << 0;
        // A search narrows and widens one sorted list: a range per run of rows.
        QTest::addRow("search narrows: two hundred ranges go")
            << range(0, 1000) << range(0, 1000, 5) << QList<qint64>{} << 200 << 0;
        QTest::addRow("search widens: two hundred ranges come back")
            << range(0, 1000, 5) << range(0, 1000) << QList<qint64>{} << 0 << 200;
        QTest::addRow("rows go, a kept one changed")
            << range(0, 10) << (QList<qint64>{0, 2, 4, 6}) << QList<qint64>{4} << -1 << -1;
        QTest::addRow("rows come, a kept one changed")
            << (QList<qint64>{0, 2, 4, 6}) << range(0, 10) << QList<qint64>{2} << -1 << -1;
        QTest::addRow("no row kept")
            << range(0, 20, 2) << range(1, 20, 2) << QList<qint64>{} << 1 << 1;
        QTest::addRow("everything goes")
            << range(0, 50) << QList<qint64>{} << QList<qint64>{} << 1 << 0;
        QTest::addRow("from nothing")
            << QList<qint64>{} << range(0, 50) << QList<qint64>{} << 0 << 1;
    }
    void moves() {
        QFETCH(QList<qint64>, before);
        QFETCH(QList<qint64>, after);
        QFETCH(QList<qint64>, changed);
        QFETCH(int, removeSignals);
        QFETCH(int, insertSignals);

        HomestockListModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QList<HomeRowPtr> first;
        for (qint64 id : before)
            first.append(row(id));
        model.setRows(first);

        QList<HomeRowPtr> next;
        for (qint64 id : after) {
            const qsizetype at = before.indexOf(id);
            // Unchanged rows are the same objects, as a reload hands them over.
            next.append(at >= 0 && !changed.contains(id) ? first[at] : row(id, "2"));
        }
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy dataChanged(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy counted(&model, &HomestockListModel::countChanged);
        model.setRows(next);

        QCOMPARE(idsOf(model), after);
        QCOMPARE(model.count(), after.size());
        QCOMPARE(resets.size(), 0);
        if (removeSignals >= 0)
            QCOMPARE(removed.size(), removeSignals);
        if (insertSignals >= 0)
            QCOMPARE(inserted.size(), insertSignals);
        QCOMPARE(counted.size(), before.size() == after.size() ? 0 : 1);
        for (qint64 id : changed) {
            const int r = model.indexOfId(id);
            // A changed row is told by a data change, or arrives as a new row.
            const bool told =
                std::any_of(dataChanged.cbegin(), dataChanged.cend(),
                            [&](const QList<QVariant>& s) {
                                return s.at(0).toModelIndex().row() <= r &&
                                       r <= s.at(1).toModelIndex().row();
                            }) ||
                std::any_of(inserted.cbegin(), inserted.cend(), [&](const QList<QVariant>& s) {
                    return s.at(1).toInt() <= r && r <= s.at(2).toInt();
                });
            QVERIFY2(told, qPrintable(QString::number(id)));
            QCOMPARE(model.data(model.index(r), HomestockListModel::CurrentPriceRole).toString(),
                     QStringLiteral("2"));
        }
        for (int r = 0; r < model.rowCount(); ++r)
            QCOMPARE(model.indexOfId(after[r]), r);
    }

    // A reload that gives thousands of rows new quotes is taken in slices over a few turns of the
    // event loop, each row told once with the quote's roles; anything asked of the model before
    // the end takes the rest at once.
    void longReloadInSlices_data() {
        QTest::addColumn<bool>("interrupted");
        QTest::addRow("left to finish") << false;
        QTest::addRow("a search comes first") << true;
    }
    void longReloadInSlices() {
        QFETCH(bool, interrupted);
        constexpr int kRows = 5000;
        HomestockListModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QList<HomeRowPtr> first;
        for (qint64 id : range(0, kRows))
            first.append(row(id));
        model.setRows(first);
        QList<HomeRowPtr> quoted;
        for (qint64 id : range(0, kRows))
            quoted.append(row(id, QStringLiteral("2")));
        QList<int> told(kRows, 0);
        connect(&model, &QAbstractItemModel::dataChanged, this,
                [&](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                    QVERIFY(roles.contains(HomestockListModel::CurrentPriceRole));
                    QVERIFY(!roles.contains(HomestockListModel::NameRole));
                    for (int r = from.row(); r <= to.row(); ++r)
                        ++told[r];
                });
        model.setRows(quoted);
        QVERIFY(told.count(1) < kRows); // not all in one go
        if (interrupted) {
            const QList<HomeRowPtr> some = quoted.mid(0, 10);
            model.setRows(some);
            QCOMPARE(told.count(1), kRows);
            QCOMPARE(idsOf(model), range(0, 10));
            return;
        }
        QTRY_COMPARE(told.count(1), kRows);
        for (int r = 0; r < kRows; r += 499)
            QCOMPARE(model.data(model.index(r), HomestockListModel::CurrentPriceRole).toString(),
                     QStringLiteral("2"));
        QCOMPARE(model.rows(), quoted);
    }
};

QTEST_GUILESS_MAIN(TestHomestockListModel)
#include "tst_homestocklistmodel.moc"

#include <QTest>
class TestStockeditView : public QObject {
    Q_OBJECT
};
QTEST_MAIN(TestStockeditView)
#include "tst_stockedit_view.moc"

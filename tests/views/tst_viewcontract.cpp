// The views are tested against stand-ins; this keeps the stand-ins honest: every property,
// operation and signal they offer the views must exist on the real controllers, with the same
// number of arguments, or a view would fail only at run time.

#include "ViewFakes.h"

#include "modules/homestock/HomestockController.h"
#include "modules/tabs/TabsController.h"

#include <QMetaMethod>
#include <QTest>

class TestViewContract : public QObject {
    Q_OBJECT

    static void conforms(const QMetaObject& fake, const QMetaObject& real) {
        for (int i = QObject::staticMetaObject.propertyCount(); i < fake.propertyCount(); ++i) {
            const char* name = fake.property(i).name();
            QVERIFY2(real.indexOfProperty(name) >= 0, name);
        }
        for (int i = QObject::staticMetaObject.methodCount(); i < fake.methodCount(); ++i) {
            const QMetaMethod m = fake.method(i);
            if (m.methodType() == QMetaMethod::Signal && m.name().endsWith("Changed"))
                continue; // notify signals of the properties checked above
            bool found = false;
            for (int j = 0; j < real.methodCount() && !found; ++j) {
                const QMetaMethod r = real.method(j);
                found = r.name() == m.name() && r.parameterCount() == m.parameterCount() &&
                        r.methodType() == m.methodType();
            }
            QVERIFY2(found, m.methodSignature().constData());
        }
    }

private Q_SLOTS:
    void stockController() {
        conforms(viewfakes::StockController::staticMetaObject,
                 vantora::HomestockController::staticMetaObject);
        conforms(viewfakes::RowModel::staticMetaObject,
                 vantora::HomestockListModel::staticMetaObject);
        // Row roles the delegate reads.
        vantora::HomestockListModel model;
        QStringList roles;
        for (const QByteArray& name : model.roleNames())
            roles.append(QString::fromLatin1(name));
        for (const QString& role : viewfakes::RowModel::roles())
            QVERIFY2(roles.contains(role), qPrintable(role));
    }
    void tabsController() {
        conforms(viewfakes::TabsController::staticMetaObject,
                 vantora::TabsController::staticMetaObject);
    }
};

QTEST_GUILESS_MAIN(TestViewContract)
#include "tst_viewcontract.moc"

// Pictures of the trade section, a card and the trade dialog in both themes and languages:
//     trades_shots <output dir>
// writes section_, dialog_, dialog_refused_, picker_ and sheet_<lang>_<theme>.png.
#include "TradesView.h"

#include <QGuiApplication>

using namespace vantora;
using namespace tradestest;

// Takes the pictures in four passes, two languages by two themes, over one database. Returns 2
// without an output directory and 1 as soon as a window fails to open. Dialogs are closed without
// saving, so each pass finds the same trades.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        qWarning("usage: trades_shots <output dir>");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    Environment env;
    env.newDatabase();
    env.addTrade({.remark = "第一笔 <b>not bold</b>",
                  .tradeDate = QDateTime(QDate(2026, 3, 2), QTime()),
                  .openPrice = "1450.00",
                  .openShares = "100",
                  .planBuyPrice = "1400",
                  .planSalePrice = "1600"});
    // Partly closed: 100 of its 200 shares.
    env.addTrade({.tradeType = 1,
                  .tradeDate = QDateTime(QDate(2026, 5, 20), QTime()),
                  .openPrice = "1620",
                  .openShares = "200",
                  .closePrice = "1580",
                  .closeShares = "100",
                  .planBuyPrice = "1520"});
    // Open prices 1500, 1510 and 1520; with the two trades above that makes the five awaited
    // below.
    for (int i = 0; i < 3; ++i)
        env.addTrade({.openPrice = QString::number(1500 + i * 10), .openShares = "100"});

    for (const bool zh : {true, false}) {
        for (const bool dark : {false, true}) {
            setCurrentLanguage(zh ? QStringLiteral("zh_CN") : QStringLiteral("en_US"));
            StockeditTrades trades(env.tradesServices());
            trades.setCurrentPrice(QStringLiteral("1515.00"));
            StockTradeListModel lone;
            // The price is set before cardRoles() runs, because that copies the row's values into
            // a map that does not follow later changes.
            lone.setCurrentPrice(QStringLiteral("1515.00"));
            lone.setTrades(env.storedTrades().mid(0, 1));
            // Declared after `trades`, so it is destroyed first: the QML context holds a plain
            // pointer to that object.
            View view;
            view.style.setMode(dark ? AppStyle::Mode::Dark : AppStyle::Mode::Light);
            if (!view.open(&env.hud, &trades, cardRoles(lone, 0), QSize(420, 860)))
                return 1;
            trades.setStockId(env.stockId);
            // The read started by setStockId() ends on the event loop, so the rows are awaited
            // before the picture.
            testsupport::waitUntil([&] { return trades.count() == 5; });
            QTest::qWait(300);
            // The first pass gives "zh_light", hence section_zh_light.png.
            const QString tag =
                QStringLiteral("%1_%2").arg(zh ? "zh" : "en", dark ? "dark" : "light");
            view.window->grabWindow().save(out + QStringLiteral("/section_") + tag + ".png");

            // A QML function takes its untyped parameters as QVariant, so the id is passed as one.
            // Row 0 is the first trade in the model's order.
            QMetaObject::invokeMethod(view.item(QStringLiteral("section")), "editTrade",
                                      Q_ARG(QVariant, QVariant(trades.allTrades()->data(
                                                          trades.allTrades()->index(0),
                                                          StockTradeListModel::TradeIdRole))));
            QTest::qWait(500);
            view.window->grabWindow().save(out + QStringLiteral("/dialog_") + tag + ".png");
            // What the dialog says about numbers it refuses.
            if (QQuickItem* dialog = view.item(QStringLiteral("stockTradeDialog"))) {
                QObject* form = dialog->property("form").value<QObject*>();
                // One text that is no number and one negative price, set on the form directly
                // instead of typed.
                form->setProperty("closeShares", QStringLiteral("abc"));
                form->setProperty("closePrice", QStringLiteral("-5"));
                QTest::qWait(300);
                view.window->grabWindow().save(out + QStringLiteral("/dialog_refused_") + tag +
                                               ".png");
                // Emptied so that the refused values are gone before the picker is opened over
                // this dialog.
                form->setProperty("closeShares", QString());
                form->setProperty("closePrice", QString());
            }
            // A real click at the field's centre, in scene coordinates, which are those of the
            // window's content.
            QTest::mouseClick(view.window.get(), Qt::LeftButton, {},
                              testsupport::centreOf(view.item(QStringLiteral("tradeDateField"))));
            QTest::qWait(500);
            view.window->grabWindow().save(out + QStringLiteral("/picker_") + tag + ".png");
            // A loop, since the picker may lie on top of the trade dialog. The hud belongs to
            // `env`, so a dialog left open would still be there for the sheet picture.
            while (env.hud.dialogCount() > 0)
                env.hud.closeTopDialog();
            QTest::qWait(300);
            QMetaObject::invokeMethod(view.item(QStringLiteral("section")), "openSheet");
            QTest::qWait(500);
            view.window->grabWindow().save(out + QStringLiteral("/sheet_") + tag + ".png");
            // Here a leftover would carry over into the next pass, whose new window shares this
            // hud.
            while (env.hud.dialogCount() > 0)
                env.hud.closeTopDialog();
            QTest::qWait(300);
        }
    }
    return 0;
}

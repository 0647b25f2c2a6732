// Screenshots of the stock list page in the tab frame, with stand-in data, in both themes and
// both languages: views_shots <output dir>. Run with QT_QPA_PLATFORM=offscreen.

#include "ViewHarness.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>

using namespace viewfakes;

namespace {

// Drags the row open with mouse events, as a user would. When the stock has no row it returns
// silently, and the picture is then taken without an open row.
void swipeOpen(Harness& h, qint64 stockId) {
    QQuickItem* row = h.row(stockId);
    if (!row)
        return;
    const QPoint start = row->mapToScene(QPointF(row->width() - 20, row->height() / 2)).toPoint();
    QTest::mousePress(h.view.get(), Qt::LeftButton, {}, start);
    for (int dx = 10; dx <= int(row->width()) - 40; dx += 10)
        QTest::mouseMove(h.view.get(), start - QPoint(dx, 0), 5);
    QTest::mouseRelease(h.view.get(), Qt::LeftButton, {},
                        start - QPoint(int(row->width()) - 40, 0));
    // Waiting this way keeps the event loop running, so the row can finish its movement before the
    // window is grabbed.
    QTest::qWait(400);
}

} // namespace

// Returns 1 when the page cannot be opened and 2 when a picture cannot be saved; either one ends
// the run at once.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    if (out == "--scroll") {
        // Rough feel of a long list: ten thousand rows scrolled a screen at a time, each step
        // rendered; prints the mean time of a step.
        Harness h;
        QList<QVariantMap> rows;
        const QList<QVariantMap> sample = sampleRows(true);
        for (int i = 0; i < 10000; ++i) {
            // The sample rows are repeated in turn, but each copy gets its own id from 1 to 10000,
            // so ids stay unique.
            QVariantMap r = sample[i % sample.size()];
            r["stockId"] = i + 1;
            rows.append(r);
        }
        h.stock.model->setRows(rows);
        if (!h.open())
            return 1;
        QQuickItem* list = h.list();
        QElapsedTimer timer;
        timer.start();
        int steps = 0;
        // The step comes from VIEWS_SCROLL_STEP, or is 700 when that is unset, not a number or not
        // positive. The loop ends at 700000 or after 400 steps: the default stops at the 400
        // steps, while a step of 7000 reaches the end after 100.
        for (qreal y = 0;
             y < 10000 * 70 && steps<400; y += qEnvironmentVariableIntValue("VIEWS_SCROLL_STEP")> 0
                 ? qEnvironmentVariableIntValue("VIEWS_SCROLL_STEP")
                 : 700,
                   ++steps) {
            // If VIEWS_SCROLL_STILL is set, the list stays at the top, which gives the cost of a
            // grab without scrolling for comparison.
            list->setProperty("contentY", qEnvironmentVariableIsSet("VIEWS_SCROLL_STILL") ? 0 : y);
            h.view->grabWindow();
        }
        printf("%d steps, %.2f ms per step\n", steps, double(timer.elapsed()) / steps);
        return 0;
    }
    QDir().mkpath(out);
    // Width and height only count when both are given; a width alone falls back to 375 by 812.
    const QSize size = argc > 3 ? QSize(atoi(argv[2]), atoi(argv[3])) : QSize(375, 812);

    const QStringList states{"empty", "list", "filtered", "operation", "swipe", "deleted"};
    for (bool dark : {false, true}) {
        for (bool zh : {true, false}) {
            for (const QString& state : states) {
                // A new Harness for each of the 24 pictures keeps the state of one from showing up
                // in the next.
                Harness h(zh, dark);
                h.stock.unreadMessageCount = state == "list" ? 3 : 0;
                if (state != "empty") {
                    h.stock.model->setRows(sampleRows(zh));
                    h.stock.tags = {QVariantMap{{"id", 1}, {"name", zh ? "白酒" : "Liquor"}},
                                    QVariantMap{{"id", 2}, {"name", zh ? "新能源" : "New energy"}},
                                    QVariantMap{{"id", 3}, {"name", zh ? "长线" : "Long"}},
                                    QVariantMap{{"id", 4}, {"name", zh ? "银行" : "Banks"}}};
                }
                if (state == "filtered") {
                    h.stock.selCondition = h.stock.conditionTitles.at(0);
                    h.stock.selConditionSegment = "bug";
                    h.stock.selTags = {2};
                    h.stock.searchKeyword = "60";
                }
                if (state == "operation") {
                    h.stock.isOperate = true;
                    h.tabs.isOperate = true;
                    h.stock.model->setValue(1, "selected", true);
                    h.stock.model->setValue(3, "selected", true);
                }
                if (state == "deleted")
                    h.stock.selectedOrderIndex = 3;
                // Controller state is set before this call, whereas swipes need the rows it
                // creates and so come after it.
                if (!h.open(size))
                    return 1;
                if (state == "filtered")
                    findItem(h.root(), "searchField")->setProperty("text", "60");
                if (state == "swipe")
                    swipeOpen(h, 2);
                if (state == "deleted")
                    swipeOpen(h, 3);
                QTest::qWait(150);
                // For example, the dark Chinese list becomes "list-dark-zh.png". Passing all four
                // values to one arg() call means a percent sign in the output path is not taken
                // for a placeholder.
                const QString file =
                    QStringLiteral("%1/%2-%3-%4.png")
                        .arg(out, state, dark ? "dark" : "light", zh ? "zh" : "en");
                if (!h.view->grabWindow().save(file))
                    return 2;
            }
        }
    }
    return 0;
}

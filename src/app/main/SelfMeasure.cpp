/*
 * Measures the running program from its own UI thread: when the stock list's rows are on screen,
 * how long the thread was held up around the first quote refresh, and what each typed key costs.
 * The waiting is done by Qt signals and timers, not by blocking, and shared pointers captured in
 * the lambdas keep the state between steps. Callbacks that need a drawn frame go through
 * afterNextFrame.
 */
#include "main/SelfMeasure.h"

#include "common/plan/QuoteRefresh.h"
#include "main/ServiceRegistry.h"
#include "modules/homestock/HomestockController.h"
#include "routes/Navigator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <memory>

namespace vantora {

namespace {

// Runs `fn` once, after the next frame of `window` has been swapped.
void afterNextFrame(QQuickWindow* window, std::function<void()> fn) {
    // The lambda must name its own connection, which exists only once connect has returned, so
    // both share this holder.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(window, &QQuickWindow::frameSwapped, window,
                                   [connection, fn = std::move(fn)] {
                                       // Disconnecting first keeps fn to one call even if it
                                       // causes further frames.
                                       QObject::disconnect(*connection);
                                       fn();
                                   });
    // An idle window swaps no frames; without this request fn could wait forever.
    window->update();
}

QQuickItem* findItem(QQuickItem* root, const QString& name) {
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findItem(child, name))
            return found;
    return nullptr;
}

HomestockController* stockList() {
    Navigator* navigator = services().get<Navigator>();
    return navigator ? navigator->find<HomestockController>() : nullptr;
}

double ms(qint64 nsecs) {
    return double(nsecs) / 1e6;
}

// CPU time of the calling thread, so readings may be subtracted only when taken on the same
// thread.
double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// State of one typing run, passed from key to key by shared pointer. result.keys is both the
// number of keys timed and the index of the next character.
struct KeyRun {
    QPointer<QQuickWindow> window;
    QString script;
    std::function<void(const KeyBenchResult&)> done;
    KeyBenchResult result;
    double handleTotal = 0;
    double frameTotal = 0;
    QElapsedTimer clock;
};

void typeNext(std::shared_ptr<KeyRun> run) {
    QQuickWindow* window = run->window;
    // The timer that leads here is not tied to the window, which may be gone by now; the run then
    // ends with the keys timed so far. An empty script ends here too.
    if (!window || run->result.keys == run->script.size()) {
        KeyBenchResult& r = run->result;
        if (r.keys > 0) {
            r.handleMeanMs = run->handleTotal / r.keys;
            r.frameMeanMs = run->frameTotal / r.keys;
        }
        if (HomestockController* list = stockList())
            r.rowsAtEnd = list->items()->count();
        run->done(r);
        return;
    }
    const QChar ch = run->script.at(run->result.keys);
    const bool backspace = ch == u'\b';
    // Qt's codes for A to Z and 0 to 9 equal the ASCII values, so 'a' becomes 0x41 (Key_A) and '7'
    // becomes Key_0 + 7. The text below keeps the typed case.
    const int key = backspace      ? Qt::Key_Backspace
                    : ch.isDigit() ? Qt::Key_0 + ch.digitValue()
                                   : ch.toUpper().unicode();
    const QString text = backspace ? QString() : QString(ch);
    run->clock.start();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(window, &release);
    const double handle = ms(run->clock.nsecsElapsed());
    // The clock is not restarted, so the frame time includes the handling time: 3 ms of handling
    // and 9 ms more until the frame count as 12.
    afterNextFrame(window, [run, handle] {
        const double frame = ms(run->clock.nsecsElapsed());
        KeyBenchResult& r = run->result;
        ++r.keys;
        run->handleTotal += handle;
        run->frameTotal += frame;
        r.handleMaxMs = std::max(r.handleMaxMs, handle);
        r.frameMaxMs = std::max(r.frameMaxMs, frame);
        // The next key in a later turn of the event loop, as a typist's would come.
        QTimer::singleShot(0, [run] { typeNext(run); });
    });
}

} // namespace

// Without a list, or when the wanted read is already in, shown is called before this returns;
// otherwise it waits for datasLoaded and a frame.
void whenStockRowsShown(QQuickWindow* window, std::function<void(int rows)> shown, bool all) {
    HomestockController* list = stockList();
    if (!list) {
        shown(-1);
        return;
    }
    const auto loaded = [all](const HomestockController& c) {
        return all ? c.hasLoadedAll() : c.hasLoaded();
    };
    if (loaded(*list)) {
        shown(list->items()->count());
        return;
    }
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(
        list, &HomestockController::datasLoaded, window,
        [connection, window, list = QPointer(list), shown = std::move(shown), loaded] {
            if (!loaded(*list))
                return; // a search before the first read, or only the first rows
            // Later reloads during the wait for the frame must not call shown again.
            QObject::disconnect(*connection);
            afterNextFrame(window, [list, shown] { shown(list ? list->items()->count() : -1); });
        });
}

void whenFirstRefreshEnds(QQuickWindow* window, int limitMs,
                          std::function<void(const UiStall&)> ended) {
    // A tick every 2 ms: the longest gap between two is the longest stall.
    struct Meter {
        QTimer tick;
        QElapsedTimer sinceTick;
        double cpuAtTick = 0;
        UiStall longest;
        // Closes the gap since the last tick: ticks at 0, 2 and 40 ms give a longest wallMs of 38.
        // The two maxima are kept apart, so they may come from different gaps.
        void step() {
            const double cpu = threadCpuMs();
            longest.wallMs = std::max(longest.wallMs, ms(sinceTick.nsecsElapsed()));
            longest.cpuMs = std::max(longest.cpuMs, cpu - cpuAtTick);
            sinceTick.restart();
            cpuAtTick = cpu;
        }
    };
    auto meter = std::make_shared<Meter>();
    meter->tick.setTimerType(Qt::PreciseTimer);
    meter->tick.setInterval(2);
    QObject::connect(&meter->tick, &QTimer::timeout, window, [m = meter.get()] { m->step(); });
    // Both baselines are set before the first tick; with cpuAtTick left at 0, the thread's whole
    // CPU time so far would count as a stall.
    meter->sinceTick.start();
    meter->cpuAtTick = threadCpuMs();
    meter->tick.start();
    // The refresher is made when the list first needs it: look for it until it has finished
    // once, then give the list's reload a moment to be published and drawn.
    auto poll = std::make_shared<QTimer>();
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    poll->setInterval(20);
    QObject::connect(poll.get(), &QTimer::timeout, window,
                     [poll, clock, window, limitMs, meter, ended = std::move(ended)] {
                         auto* refresher = services().get<QuoteRefresher>();
                         const bool done = refresher && refresher->finishedCount() > 0;
                         // A refresh that finished before the call ends the wait at the first
                         // poll; without one, it ends at the first poll at or after limitMs.
                         if (!done && clock->elapsed() < limitMs)
                             return;
                         poll->stop();
                         QTimer::singleShot(250, window, [window, meter, ended] {
                             afterNextFrame(window, [meter, ended] {
                                 // Counts the gap still open since the last tick before the meter
                                 // stops.
                                 meter->step();
                                 meter->tick.stop();
                                 ended(meter->longest);
                             });
                         });
                     });
    poll->start();
}

void typeIntoStockSearch(QQuickWindow* window, const QString& script,
                         std::function<void(const KeyBenchResult&)> done) {
    QQuickItem* field = findItem(window->contentItem(), QStringLiteral("searchField"));
    if (!field) {
        done({});
        return;
    }
    window->requestActivate();
    // typeNext sends its keys to the window, which passes them to the item with active focus.
    field->forceActiveFocus(Qt::OtherFocusReason);
    auto run = std::make_shared<KeyRun>();
    run->window = window;
    run->script = script;
    run->done = std::move(done);
    // Start after a frame that already shows the focused field.
    afterNextFrame(window, [run] { typeNext(run); });
}

QString keyBenchLine(const KeyBenchResult& r) {
    return QStringLiteral("key-bench keys=%1 handle_mean_ms=%2 handle_max_ms=%3 "
                          "frame_mean_ms=%4 frame_max_ms=%5 rows_at_end=%6")
        .arg(r.keys)
        .arg(r.handleMeanMs, 0, 'f', 2)
        .arg(r.handleMaxMs, 0, 'f', 2)
        .arg(r.frameMeanMs, 0, 'f', 2)
        .arg(r.frameMaxMs, 0, 'f', 2)
        .arg(r.rowsAtEnd);
}

} // namespace vantora

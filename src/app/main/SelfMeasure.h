#pragma once

// Measurements of the running program, for the host's hidden options: how long until the stock
// list shows its stored rows, and what one search keystroke costs on the UI thread.

#include <QString>
#include <QtCore/qglobal.h>

#include <functional>

class QQuickWindow;

namespace vantora {

// Calls `shown(rows)` once, when the frame after the stock list's first published read has been
// swapped (at once after the next frame when that read was published already). `rows` is the
// number of rows the list shows. With `all`, the read of the whole list (a large list shows its
// first screenful before).
Q_DECL_EXPORT void whenStockRowsShown(QQuickWindow* window, std::function<void(int rows)> shown,
                                      bool all = false);

// The longest time the UI thread did not get to a short timer: on the wall clock and in the
// thread's own CPU time (its work in one piece, whatever else runs on the machine).
struct UiStall {
    double wallMs = 0;
    double cpuMs = 0;
};

// Calls `ended(stall)` once the app's first quote refresh has ended, the stock list's read after
// it has been published and a frame drawn (5 s after a refresh that failed, which has no read
// after it); after `limitMs` without a refresh it calls it anyway. `stall`: the longest stall
// of the UI thread from the call until then.
Q_DECL_EXPORT void whenFirstRefreshEnds(QQuickWindow* window, int limitMs,
                                        std::function<void(const UiStall&)> ended);

struct KeyBenchResult {
    int keys = 0;
    double handleMeanMs = 0; // key event delivered and handled (search, model, view updates)
    double handleMaxMs = 0;
    double frameMeanMs = 0; // from the key to the end of the next frame
    double frameMaxMs = 0;
    int rowsAtEnd = 0;
};

// Types `script` into the stock list's search field with real key events, one key per frame
// ('\b' is Backspace), and calls `done` with the UI-thread times. The search field gets the
// focus first. `done` gets keys == 0 when there is no search field.
Q_DECL_EXPORT void typeIntoStockSearch(QQuickWindow* window, const QString& script,
                                       std::function<void(const KeyBenchResult&)> done);

// One line a script reads: "key-bench keys=24 handle_mean_ms=1.20 ...".
Q_DECL_EXPORT QString keyBenchLine(const KeyBenchResult& r);

} // namespace vantora

// A plain-text remark field (the editor's TextArea: plain text, word wrap, phone width) holding
// text of a given length, offscreen: the time to show it (set as the field's text, until a frame
// is drawn) and the UI time of one typed key at its end (key event to the frame that shows it),
// for the text on one line and in lines of 100 characters. What decided the fields' limits.
//
// Arg 0: characters held; arg 1: 1 = one line, 0 = lines of 100 characters. The floor is the
// empty field measured in the same run (`ratio` = key_ms / floor_key_ms).
//
//   bench_remark_typing --benchmark_counters_tabular=true

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

const char* const kField = R"(
import QtQuick
import QtQuick.Controls
TextArea {
    width: 343
    wrapMode: TextEdit.Wrap
    textFormat: TextEdit.PlainText
    font.pixelSize: 14
    focus: true
}
)";

QQuickView* g_view = nullptr;

QString remark(qsizetype characters, bool oneLine) {
    const QString words = QStringLiteral("白酒板块整体走强 Revenue +12.5% YoY ");
    QString text = words.repeated(characters / words.size() + 1).left(characters);
    if (!oneLine)
        for (qsizetype i = 99; i < text.size(); i += 100)
            text[i] = u'\n';
    return text;
}

// Waits for the next frame drawn; the time from `clock`'s start to it.
double untilFrame(const QElapsedTimer& clock) {
    bool drawn = false;
    const auto c = QObject::connect(g_view, &QQuickWindow::frameSwapped, [&] { drawn = true; });
    g_view->update();
    while (!drawn)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QObject::disconnect(c);
    return double(clock.nsecsElapsed()) / 1e6;
}

std::pair<double, double> measure(QQuickItem* field, const QString& text) {
    QElapsedTimer clock;
    clock.start();
    field->setProperty("text", text);
    const double shown = untilFrame(clock);
    QMetaObject::invokeMethod(field, "forceActiveFocus");
    field->setProperty("cursorPosition", int(text.size()));
    double key = 0;
    constexpr int kKeys = 5;
    for (int i = 0; i < kKeys; ++i) {
        clock.restart();
        QTest::keyClick(g_view, Qt::Key_A);
        key = std::max(key, untilFrame(clock));
    }
    return {shown, key};
}

void BM_RemarkTyping(benchmark::State& state) {
    QQmlComponent component(g_view->engine());
    component.setData(kField, QUrl());
    std::unique_ptr<QObject> object(component.create());
    auto* field = qobject_cast<QQuickItem*>(object.get());
    if (!field) {
        state.SkipWithError("the field does not load");
        return;
    }
    field->setParentItem(g_view->contentItem());
    const QString text = remark(state.range(0), state.range(1) == 1);
    double shown = 0, key = 0, floorKey = 0;
    for (auto _ : state) {
        const auto [emptyShown, emptyKey] = measure(field, QString());
        floorKey = std::max(floorKey, emptyKey);
        const auto [s, k] = measure(field, text);
        shown = std::max(shown, s);
        key = std::max(key, k);
        state.SetIterationTime(s / 1e3);
        field->setProperty("text", QString());
    }
    state.counters["shown_ms"] = shown;
    state.counters["key_ms"] = key;
    state.counters["floor_key_ms"] = floorKey;
    state.counters["ratio"] = floorKey > 0 ? key / floorKey : 0;
}
BENCHMARK(BM_RemarkTyping)
    ->ArgsProduct({{1000, 4000, 10000, 16000, 64000, 256000, 1024 * 1024}, {1, 0}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QQuickView view;
    view.resize(375, 640);
    view.show();
    g_view = &view;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

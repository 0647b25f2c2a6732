// Screenshots of the editor's notes section (a note with colours, links, a list, images, a web
// image not loaded, a time stamp; then no note) in both themes and both languages:
// notesection_shots <output dir>.

#include "common/delta/NotePreviewDocument.h"
#include "common/langs/TranslationLibrary.h"
#include "common/styles/AppStyle.h"
#include "utils/hud/HudQml.h"
#include "utils/hud/LxHud.h"

#include "QuickItems.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

using namespace vantora;

// Renders the section in a real window for four combinations of theme and language, each with a
// fresh style, HUD and view, and saves two grabs per window, eight pictures in a full run. The
// output directory comes from the first argument, or is the working directory without one, and
// must already exist. A view that does not load ends the run with exit code 1, and pictures saved
// before it stay on disk.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    QImage chart(160, 90, QImage::Format_RGB32);
    chart.fill(QColor(0x21, 0x96, 0xF3));
    const QString chartPath = out.filePath(QStringLiteral("chart.png"));
    // Saved before any view is made, because the note's %1 becomes this path and the section reads
    // the picture from disk.
    chart.save(chartPath);
    const QString note =
        QStringLiteral(
            R"([{"attributes":{"bold":true},"insert":"买入理由"},{"insert":"：估值合理，"},)"
            R"({"attributes":{"color":"#f44336"},"insert":"风险提示"},{"insert":"，见"},)"
            R"({"attributes":{"link":"vantora://stock/sh600519"},"insert":"贵州茅台600519"},)"
            R"({"insert":"和"},{"attributes":{"link":"https://www.sse.com.cn/"},"insert":"上交所"},)"
            R"({"insert":"。\n"},{"insert":{"timeStamp":"2024-05-06 09:15:00"}},{"insert":" 开盘前计划\n先卖一半"},)"
            R"({"attributes":{"list":"bullet"},"insert":"\n"},{"insert":"<b>不是标记</b>"},)"
            R"({"attributes":{"list":"bullet"},"insert":"\n"},{"insert":{"image":"%1"}},)"
            R"({"insert":{"image":"/nowhere.png"}},{"insert":{"video":"https://e.com/v.mp4"}},)"
            R"({"insert":{"image":"https://example.com/k.png"}},{"insert":"\n"}])")
            .arg(chartPath);
    for (const bool dark : {false, true})
        for (const bool zh : {true, false}) {
            // Declared ahead of the view so that both outlive it: locals are destroyed in reverse
            // order, and the engine is handed pointers to them.
            AppStyle style;
            LxHud hud;
            setCurrentLanguage(zh ? QStringLiteral("zh_CN") : QStringLiteral("en_US"));
            style.setMode(dark ? AppStyle::Mode::Dark : AppStyle::Mode::Light);
            QQuickView view;
            registerHudQml(view.engine(), &hud, &style);
            view.setResizeMode(QQuickView::SizeRootObjectToView);
            view.resize(375, 420);
            // The views' module, as the application finds it.
            view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
            view.setSource(QUrl::fromLocalFile(QStringLiteral(NOTE_SECTION_HARNESS_QML)));
            if (view.status() != QQuickView::Ready)
                return 1;
            view.show();
            QQuickItem* section = testsupport::findItem(view.rootObject(), "section");
            for (const bool withNote : {true, false}) {
                section->setProperty("noteText", withNote ? note : QString());
                // The wait runs the event loop, which gives the section time to load and paint
                // before the window is grabbed.
                QTest::qWait(500);
                // For the dark theme in Chinese with a note this gives
                // notesection_dark_zh_note.png.
                const QString name = QStringLiteral("notesection_%1_%2_%3.png")
                                         .arg(dark ? "dark" : "light", zh ? "zh" : "en",
                                              withNote ? "note" : "empty");
                view.grabWindow().save(out.filePath(name));
            }
        }
    return 0;
}

// The floor of start-up: a minimal Qt Quick window (one rectangle, one text) to its first frame.
// Prints "floor first_frame_ms=<ms>" and quits.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[]) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    QGuiApplication app(argc, argv);
    QQuickView view;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    QQmlComponent component(view.engine());
    component.setData("import QtQuick\n"
                      "Rectangle { color: \"white\"; Text { anchors.centerIn: parent; "
                      "text: \"floor\" } }\n",
                      QUrl());
    view.setContent(QUrl(), &component, component.create());
    view.resize(460, 860);
    QObject::connect(&view, &QQuickWindow::frameSwapped, &app, [&] {
        std::printf("floor first_frame_ms=%.1f\n", double(sinceStart.nsecsElapsed()) / 1e6);
        std::fflush(stdout);
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    });
    view.show();
    return app.exec();
}

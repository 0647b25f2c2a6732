#include "main/AppEntry.h"

#include <QGuiApplication>
#include <QQuickView>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QQuickView view;
    view.resize(460, 860);
    if (!vantora::startApp(&view))
        return 1;
    view.show();
    return app.exec();
}

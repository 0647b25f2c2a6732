#pragma once

// The whole application in a window of the test's own, started the way a user starts it: real
// App, Main.qml, controllers and services, on private folders (PrivateFolders), with a data file
// the test may seed first and every outside host at a closed loopback port until the test names
// its own server.

#include "PrivateFolders.h"

#include <QCoro/QCoroTask>

#include <QLocale>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class QObject;
class QQuickItem;
class QQuickView;

namespace vantora {
class AppDatabase;
class LxHud;
class Navigator;
} // namespace vantora

namespace testsupport {

class RealApp {
public:
    RealApp();
    // stop()
    ~RealApp();
    RealApp(const RealApp&) = delete;
    RealApp& operator=(const RealApp&) = delete;

    // A file in the test's private folder, and the data file the application opens first.
    QString filePath(const QString& name) const { return m_folders.filePath(name); }
    QString databasePath() const;

    // Before start(): writes the data file the application opens first through `fill`. False,
    // with the reason in `error`, when that failed.
    bool seed(const std::function<QCoro::Task<void>(vantora::AppDatabase& db)>& fill,
              QString* error = nullptr);
    // Before start(): where quotes and the stock name directory are fetched.
    void setQuoteHost(const QString& url);
    void setDirectoryHost(const QString& url);
    // Before start(): the language as if the user had chosen it, so what the screens say does not
    // depend on the desktop the tests run on.
    void chooseLanguage(const QLocale& locale);

    // The window at this size, the application started in it, not shown yet (null without a
    // private folder). `prepare` sees the window before the application starts, as the host
    // does when it places the window.
    QQuickView* create(QSize size = {460, 860},
                       const std::function<void(QQuickView*)>& prepare = {});
    // Shows the window of create() and waits until it is exposed and, when asked, active.
    bool show(bool activate = true);
    // create() and show().
    bool start(QSize size = {460, 860}, bool activate = true);
    // Closes the window and waits until the key-value box's saves are on disk.
    void stop();

    QQuickView* view() const { return m_view.get(); }
    // The first item named `name` in the window, or null.
    QQuickItem* item(const QString& name) const;

    static vantora::Navigator* navigator();
    static vantora::LxHud* hud();
    // The controller of the screen registered under `key` ("HomestockController"), or null.
    static QObject* controller(const QString& key);

private:
    PrivateFolders m_folders{PrivateFolders::CacheStart::ByProgram};
    std::unique_ptr<QQuickView> m_view;
};

} // namespace testsupport

#pragma once

#include "routes/RouteEntry.h"

#include <QHash>
#include <QList>
#include <QObject>

#include <functional>

namespace vantora {

// The route stack of the application. Screens are named routes; each route's binding registers the
// controllers of its screen. The QML StackView follows the signals (pushed, popped, replacedAll),
// so navigation works and is testable without QML.
//
// Views declare `property QtObject route` and find their controllers with
// `navigator.find("HomestockController", route)`.
class Navigator : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString currentRoute READ currentRoute NOTIFY stackChanged)
    Q_PROPERTY(int depth READ depth NOTIFY stackChanged)
    Q_PROPERTY(QVariant arguments READ arguments NOTIFY stackChanged)
public:
    using Binding = std::function<void(RouteEntry& entry)>;
    struct Route {
        QString name;
        QUrl view;
        Binding binding;
        QString transition = QStringLiteral("default"); // "default", "downToUp", "zoom"
    };

    explicit Navigator(QObject* parent = nullptr);
    ~Navigator() override;

    // The registered instance.
    static Navigator* to();

    void addRoute(Route route);
    bool hasRoute(const QString& name) const { return m_routes.contains(name); }

    // Pushes a route; a push of the route already on top is ignored. False when nothing was pushed.
    Q_INVOKABLE bool toNamed(const QString& name, const QVariant& argument = QVariant());
    // Removes every route and shows this one.
    Q_INVOKABLE bool offAllNamed(const QString& name, const QVariant& argument = QVariant());
    // Pushes a page without a route name (web pages, consent pages).
    Q_INVOKABLE vantora::RouteEntry*
    pushPage(const QUrl& view, const QVariantMap& properties = QVariantMap(),
             const QString& transition = QStringLiteral("default"));
    // Closes the top dialog, else the top route; at the first route nothing happens.
    Q_INVOKABLE bool back();
    // The user's back command (Escape, the mouse back button): like back(), but the top route may
    // refuse it (see setWillPop).
    Q_INVOKABLE bool backCommand();

    // The controller registered under `key` by the given route, else by the nearest route from
    // the top of the stack that registers it; created on first request. Null when none does.
    Q_INVOKABLE QObject* find(const QString& key, QObject* route = nullptr);
    template <typename T> T* find() {
        return qobject_cast<T*>(find(controllerKey(T::staticMetaObject)));
    }

    QString currentRoute() const;
    int depth() const { return int(m_stack.size()); }
    QVariant arguments() const;
    RouteEntry* top() const { return m_stack.isEmpty() ? nullptr : m_stack.last(); }
    QList<RouteEntry*> stack() const { return m_stack; }

    // Closes the top dialog when one is open (returns true then); installed by the overlay.
    void setDialogCloser(std::function<bool()> closer) { m_dialogCloser = std::move(closer); }
    // Asked on the user's back command while `entry` is on top; returning false keeps the route.
    void setWillPop(RouteEntry* entry, std::function<bool()> allowPop);

    // From QML: pages are hosted by a view, so a route that left the stack is destroyed only
    // when its page is gone (releaseEntry), after the leave transition.
    Q_INVOKABLE void attachViews() { m_viewsAttached = true; }
    Q_INVOKABLE void releaseEntry(QObject* entry);

Q_SIGNALS:
    void pushed(vantora::RouteEntry* entry);
    void popped(vantora::RouteEntry* entry);
    void replacedAll(vantora::RouteEntry* entry);
    void stackChanged();
    // A route left the stack (its dialogs and overlays close with it).
    void entryLeft(vantora::RouteEntry* entry);

private:
    RouteEntry* makeEntry(const QString& name, const QVariant& argument);
    void retire(RouteEntry* entry);

    QHash<QString, Route> m_routes;
    QList<RouteEntry*> m_stack;
    QList<RouteEntry*> m_leaving;
    QHash<RouteEntry*, std::function<bool()>> m_willPop;
    std::function<bool()> m_dialogCloser;
    bool m_viewsAttached = false;
};

} // namespace vantora

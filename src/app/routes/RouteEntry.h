#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <type_traits>

namespace vantora {

class BaseController;
class Navigator;

// Name under which a controller class is found: its class name without the namespace
// ("HomestockController" for vantora::HomestockController).
QString controllerKey(const QMetaObject& meta);

// One route on the navigation stack: its name, argument and view, and the controllers its
// binding registered. A controller is created the first time it is asked for and lives until the
// route leaves the stack.
class RouteEntry : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name CONSTANT FINAL)
    Q_PROPERTY(QUrl view READ view CONSTANT FINAL)
    Q_PROPERTY(QVariant argument READ argument CONSTANT FINAL)
    Q_PROPERTY(QVariantMap properties READ properties CONSTANT FINAL)
    Q_PROPERTY(QString transition READ transition CONSTANT FINAL)
    Q_PROPERTY(double visibleFraction READ visibleFraction WRITE setVisibleFraction NOTIFY
                   visibleFractionChanged FINAL)
public:
    using Factory = std::function<QObject*(RouteEntry& entry)>;

    RouteEntry(Navigator* navigator, QString name, QUrl view, QVariant argument, QString transition,
               QVariantMap properties = {});
    ~RouteEntry() override;

    QString name() const { return m_name; }
    QUrl view() const { return m_view; }
    QVariant argument() const { return m_argument; }
    QVariantMap properties() const { return m_properties; }
    QString transition() const { return m_transition; }
    Navigator* navigator() const { return m_navigator; }

    // 1 while the route's page is the one fully shown, 0 while it is covered or leaving; set by
    // the page host in QML.
    double visibleFraction() const { return m_visibleFraction; }
    void setVisibleFraction(double fraction);

    // Registers a controller for this route, built by `factory`.
    template <typename T> void lazyPut(Factory factory) {
        putFactory(controllerKey(T::staticMetaObject), std::move(factory));
    }
    // Without a factory, T is built from (RouteEntry*) when it has such a constructor, else
    // default-constructed.
    template <typename T> void lazyPut() {
        lazyPut<T>([](RouteEntry& entry) -> QObject* {
            if constexpr (std::is_constructible_v<T, RouteEntry*>)
                return new T(&entry);
            else
                return new T();
        });
    }
    void putFactory(const QString& key, Factory factory);

    bool registers(const QString& key) const { return m_factories.contains(key); }
    // The controller of this route (created on first request), or null when the route does not
    // register it. Views reach their controllers through the navigator's find(), which looks at
    // this route first.
    Q_INVOKABLE QObject* controller(const QString& key);
    template <typename T> T* controller() {
        return qobject_cast<T*>(controller(controllerKey(T::staticMetaObject)));
    }
    // The unsaved-changes guard of the kit: the user's back command on this route asks
    // `controller` first (BaseController::mayLeave) while it exists, and so does a close of the
    // whole application (BaseController::mayClose, see Navigator::settleUnsaved).
    void guardLeaving(BaseController* controller);
    // Controllers created so far.
    QObjectList createdControllers() const;

    // What the page host hands the route's view when it creates it: the route's properties,
    // `route` (this entry) and, when the binding registered any, `controller`: the first one it
    // registered. Views declare it with its type (`required property HomestockController
    // controller`); a controller reaches the others of its route itself.
    Q_INVOKABLE QVariantMap viewProperties();

Q_SIGNALS:
    void visibleFractionChanged();

private:
    Navigator* m_navigator;
    QString m_name;
    QUrl m_view;
    QVariant m_argument;
    QString m_transition;
    QVariantMap m_properties;
    double m_visibleFraction = 0;
    QHash<QString, Factory> m_factories;
    QStringList m_registeredOrder;
    QStringList m_createdOrder;
    QHash<QString, QPointer<QObject>> m_controllers;
};

} // namespace vantora

#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace vantora {

// Tiny in-process publish/subscribe hub. Every subscription has an owner and ends when the owner
// is destroyed, so a screen that comes and goes leaves nothing behind. Listeners are called
// synchronously, the last registered first.
//
// Built once by the entry and put in the service registry.
class EventBus : public QObject {
    Q_OBJECT
public:
    using Listener = std::function<void(const QString&)>;

    explicit EventBus(QObject* parent = nullptr);

    void on(const QString& name, QObject* owner, Listener listener);
    void emit(const QString& name);

    // Live subscriptions to `name`.
    int listenerCount(const QString& name) const;

private:
    struct Subscription {
        QPointer<QObject> owner;
        Listener listener;
    };
    void forget(QObject* owner);

    QHash<QString, QList<Subscription>> m_listeners;
    QHash<QObject*, QMetaObject::Connection> m_watched;
};

inline constexpr auto kEventBusDbChanged = "eventBusDbChanged";
inline constexpr auto kEventBusFamous = "eventBusFamous";

} // namespace vantora

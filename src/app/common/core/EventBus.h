#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

namespace vantora {

// Tiny in-process publish/subscribe hub. Listeners stay registered for the life of the process
// and are called synchronously, the last registered first.
class EventBus {
public:
    using Listener = std::function<void(const QString&)>;

    void on(const QString& name, Listener listener) {
        m_listeners[name].append(std::move(listener));
    }

    void emit(const QString& name) {
        const auto it = m_listeners.constFind(name);
        if (it == m_listeners.constEnd())
            return;
        const QList<Listener> listeners = it.value(); // a listener may register another one
        for (qsizetype i = listeners.size() - 1; i >= 0; --i)
            listeners[i](QString());
    }

private:
    QHash<QString, QList<Listener>> m_listeners;
};

inline constexpr auto kEventBusDbChanged = "eventBusDbChanged";
inline constexpr auto kEventBusFamous = "eventBusFamous";

// The global bus of the process.
EventBus& eventBus();

} // namespace vantora

/*
 * Keeps listeners by event name and watches each owner once, however many subscriptions it has, so
 * one destroyed signal clears them all.
 */
#include "common/core/EventBus.h"

namespace vantora {

EventBus::EventBus(QObject* parent)
    : QObject(parent) {}

void EventBus::on(const QString& name, QObject* owner, Listener listener) {
    Q_ASSERT(owner);
    if (!owner)
        return;
    m_listeners[name].append({owner, std::move(listener)});
    if (!m_watched.contains(owner))
        m_watched.insert(
            owner, connect(owner, &QObject::destroyed, this, [this, owner] { forget(owner); }));
}

void EventBus::emit(const QString& name) {
    const auto it = m_listeners.constFind(name);
    if (it == m_listeners.constEnd())
        return;
    const QList<Subscription> listeners = it.value(); // a listener may register another one
    // A listener may destroy the owner of one still to be called; the QPointer in the copy is then
    // null and that call is skipped.
    for (qsizetype i = listeners.size() - 1; i >= 0; --i)
        if (listeners[i].owner)
            listeners[i].listener(QString());
}

int EventBus::listenerCount(const QString& name) const {
    int n = 0;
    for (const auto& s : m_listeners.value(name))
        n += s.owner ? 1 : 0;
    return n;
}

void EventBus::forget(QObject* owner) {
    m_watched.remove(owner);
    for (auto it = m_listeners.begin(); it != m_listeners.end();) {
        // QPointers are already null when destroyed fires, so the null test is what finds the
        // entries of the dying owner.
        it->removeIf([owner](const Subscription& s) { return !s.owner || s.owner == owner; });
        it = it->isEmpty() ? m_listeners.erase(it) : std::next(it);
    }
}

} // namespace vantora

#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

#include <typeindex>

namespace vantora {

// The app-wide service registry. The entry (composition root) builds every long-lived service
// once and puts it here; controllers find a service by its type. Tests build a fresh set by
// calling clear() and putting their own objects or fakes.
class ServiceRegistry {
public:
    template <typename T> void put(T* service) { m_services[std::type_index(typeid(T))] = service; }

    template <typename T> T* get() const {
        auto it = m_services.find(std::type_index(typeid(T)));
        return it == m_services.end() ? nullptr : static_cast<T*>(it.value());
    }

    template <typename T> void remove() { m_services.remove(std::type_index(typeid(T))); }

    void clear() { m_services.clear(); }

private:
    QHash<std::type_index, void*> m_services;
};

// The one registry of the process.
ServiceRegistry& services();

} // namespace vantora

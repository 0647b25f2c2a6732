#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

#include <typeindex>

namespace vantora {

// The composition root's record of the host's native services and of what it built, by type.
// The root reads it while it builds; the host and the tests of the running program read it to
// inspect that program. Screens never see it: they get their services in their structs.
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

/*
 * Holds the controllers of one route and builds them on demand. Factories are stored by key;
 * asking for a key runs its factory once and keeps the result, so a controller may ask for its
 * siblings while it is being built. Creation order is recorded because teardown runs through it
 * backwards. The view's initial properties come from the same lookup, so preparing a view creates
 * the first registered controller.
 */
#include "routes/RouteEntry.h"

#include "common/core/BaseController.h"
#include "common/core/Logging.h"
#include "routes/Navigator.h"

#include <QQmlEngine>

namespace vantora {

QString controllerKey(const QMetaObject& meta) {
    const QString name = QString::fromLatin1(meta.className());
    // For "vantora::HomestockController" the last colon is at index 8, so the key starts at index
    // 9.
    const auto colon = name.lastIndexOf(QLatin1Char(':'));
    return colon < 0 ? name : name.mid(colon + 1);
}

RouteEntry::RouteEntry(Navigator* navigator, QString name, QUrl view, QVariant argument,
                       QString transition, QVariantMap properties)
    : m_navigator(navigator)
    , m_name(std::move(name))
    , m_view(std::move(view))
    , m_argument(std::move(argument))
    , m_transition(std::move(transition))
    , m_properties(std::move(properties)) {}

RouteEntry::~RouteEntry() {
    // Later controllers may use earlier ones while they shut down: destroy newest first.
    for (auto it = m_createdOrder.crbegin(); it != m_createdOrder.crend(); ++it)
        delete m_controllers.value(*it).data();
}

void RouteEntry::setVisibleFraction(double fraction) {
    // qFuzzyCompare is relative and unusable against 0, a normal value here; adding 1 to both
    // sides avoids that.
    if (qFuzzyCompare(fraction + 1, m_visibleFraction + 1))
        return;
    m_visibleFraction = fraction;
    Q_EMIT visibleFractionChanged();
}

void RouteEntry::putFactory(const QString& key, Factory factory) {
    // Registering a key again swaps the factory but keeps its place, so the first key still
    // supplies the view's `controller`.
    if (!m_factories.contains(key))
        m_registeredOrder.append(key);
    m_factories.insert(key, std::move(factory));
}

void RouteEntry::guardLeaving(BaseController* controller) {
    if (!m_navigator)
        return;
    // The weak pointer lets the route close freely once the controller is gone.
    m_navigator->setWillPop(this, [controller = QPointer<BaseController>(controller)] {
        return !controller || controller->mayLeave();
    });
    m_navigator->setCloseGuard(this, controller);
}

QVariantMap RouteEntry::viewProperties() {
    QVariantMap out = m_properties;
    // Inserted after the copy, so these override caller properties of the same name.
    out.insert(QStringLiteral("route"), QVariant::fromValue<QObject*>(this));
    if (!m_registeredOrder.isEmpty())
        out.insert(QStringLiteral("controller"),
                   QVariant::fromValue(controller(m_registeredOrder.first())));
    return out;
}

QObject* RouteEntry::controller(const QString& key) {
    if (auto existing = m_controllers.value(key))
        return existing;
    const auto factory = m_factories.constFind(key);
    if (factory == m_factories.constEnd())
        return nullptr;
    QObject* created = (*factory)(*this);
    if (!created) {
        qCWarning(lcCore) << "controller factory gave nothing for" << key << "on" << m_name;
        return nullptr;
    }
    // QML could otherwise garbage-collect a parentless object returned from an invokable, although
    // this entry deletes it.
    QQmlEngine::setObjectOwnership(created, QQmlEngine::CppOwnership);
    m_controllers.insert(key, created);
    // Recorded after the factory returns: controllers it requested come earlier and thus outlive
    // this one.
    m_createdOrder.append(key);
    return created;
}

QObjectList RouteEntry::createdControllers() const {
    QObjectList out;
    for (const QString& key : m_createdOrder)
        if (auto object = m_controllers.value(key))
            out.append(object);
    return out;
}

} // namespace vantora

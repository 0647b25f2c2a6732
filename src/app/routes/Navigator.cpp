/*
 * Keeps the stack of open routes and reports its changes by signals. A push by name builds a
 * RouteEntry, runs its binding and appends it; a pop or replace-all takes entries off the stack
 * first and then hands them to retire(), which delays deletion while a page may still be on
 * screen. Two per-entry tables steer leaving: m_willPop answers the back command and column
 * clearing, m_closeGuards the question of unsaved work. offAllNamed() and back() do not ask
 * m_willPop.
 */
#include "routes/Navigator.h"

#include "common/core/BaseController.h"
#include "common/core/Logging.h"

#include <QTimer>

namespace vantora {

namespace {
// How long a left route may wait for its page to go before it is destroyed anyway.
constexpr int kReleaseFallbackMs = 3000;
} // namespace

Navigator::Navigator(QObject* parent)
    : QObject(parent) {}

Navigator::~Navigator() {
    // Deleted from the top down and inside this body, while the guard tables still exist: a
    // controller such as TabsController calls setWillPop() as it goes.
    for (auto it = m_stack.crbegin(); it != m_stack.crend(); ++it)
        delete *it;
    qDeleteAll(m_leaving);
}

void Navigator::addRoute(Route route) {
    const QString name = route.name;
    m_routes.insert(name, std::move(route));
}

RouteEntry* Navigator::makeEntry(const QString& name, const QVariant& argument) {
    const auto it = m_routes.constFind(name);
    if (it == m_routes.constEnd()) {
        qCWarning(lcCore) << "no route named" << name;
        return nullptr;
    }
    auto* entry = new RouteEntry(this, name, it->view, argument, it->transition);
    // The binding runs before the entry is announced, so its controllers are registered by the
    // time pushed() is emitted.
    if (it->binding)
        it->binding(*entry);
    return entry;
}

bool Navigator::toNamed(const QString& name, const QVariant& argument) {
    if (!m_routes.contains(name)) {
        qCWarning(lcCore) << "no route named" << name;
        return false;
    }
    // The order matters: an unknown name fails before pages are closed, and the test for the same
    // name comes after clearing. With [/tabs, /stockedit] and a push of /stockedit from the frame
    // in two-column mode, the column empties to [/tabs] and a new editor is pushed; without
    // clearing, the push is refused.
    if (!prepareColumnForPush())
        return false;
    if (!m_stack.isEmpty() && m_stack.last()->name() == name)
        return false;
    RouteEntry* entry = makeEntry(name, argument);
    if (!entry)
        return false;
    m_stack.append(entry);
    Q_EMIT pushed(entry);
    Q_EMIT stackChanged();
    return true;
}

bool Navigator::offAllNamed(const QString& name, const QVariant& argument) {
    m_pushOrigin.clear();
    RouteEntry* entry = makeEntry(name, argument);
    if (!entry)
        return false;
    const QList<RouteEntry*> old = m_stack;
    // The new entry is in place before the old ones are retired, so no listener sees an empty
    // stack.
    m_stack = {entry};
    Q_EMIT replacedAll(entry);
    Q_EMIT stackChanged();
    for (auto it = old.crbegin(); it != old.crend(); ++it)
        retire(*it);
    return true;
}

RouteEntry* Navigator::pushPage(const QUrl& view, const QVariantMap& properties,
                                const QString& transition) {
    if (!prepareColumnForPush())
        return nullptr;
    auto* entry = new RouteEntry(this, QString(), view, QVariant(), transition, properties);
    m_stack.append(entry);
    Q_EMIT pushed(entry);
    Q_EMIT stackChanged();
    return entry;
}

bool Navigator::back() {
    m_pushOrigin.clear();
    if (m_dialogCloser && m_dialogCloser())
        return true;
    if (m_stack.size() <= 1)
        return false;
    popTop();
    return true;
}

bool Navigator::backCommand() {
    if (m_dialogCloser && m_dialogCloser())
        return true;
    // Open dialogs come before the guard. A guard that refuses may have handled the press itself,
    // as the one of TabsController does.
    if (RouteEntry* entry = top(); entry && !mayLeave(entry))
        return false;
    return back();
}

bool Navigator::mayLeave(RouteEntry* entry) const {
    const auto guard = m_willPop.constFind(entry);
    return guard == m_willPop.constEnd() || (*guard)();
}

void Navigator::popTop() {
    RouteEntry* entry = m_stack.takeLast();
    Q_EMIT popped(entry);
    Q_EMIT stackChanged();
    retire(entry);
}

void Navigator::setTwoColumn(bool twoColumn) {
    if (twoColumn == m_twoColumn)
        return;
    m_twoColumn = twoColumn;
    Q_EMIT twoColumnChanged();
}

void Navigator::refreshFrame() {
    RouteEntry* shown = frame();
    if (!m_twoColumn || columnDepth() == 0 || !shown || shown->visibleFraction() != 1.0)
        return;
    // The detour over 0.5 makes the value really change, since setting 1.0 over 1.0 would change
    // nothing.
    shown->setVisibleFraction(0.5);
    shown->setVisibleFraction(1.0);
}

void Navigator::setPushOrigin(QObject* route) {
    m_pushOrigin = route;
}

bool Navigator::prepareColumnForPush() {
    const bool fromFrame = m_twoColumn && m_pushOrigin && m_pushOrigin == frame();
    // The origin counts for one push only.
    m_pushOrigin.clear();
    if (!fromFrame)
        return true;
    m_clearingColumn = true;
    bool cleared = true;
    while (m_stack.size() > 1) {
        // A page with unsaved work asks first; it stays, and so do the pages below it.
        if (!mayLeave(m_stack.last())) {
            // With [frame, A, B], a refusal by B keeps all three; a refusal by A loses only B.
            // Either way the push is given up.
            cleared = false;
            break;
        }
        popTop();
    }
    m_clearingColumn = false;
    return cleared;
}

void Navigator::setWillPop(RouteEntry* entry, std::function<bool()> allowPop) {
    if (allowPop)
        m_willPop.insert(entry, std::move(allowPop));
    else
        m_willPop.remove(entry);
}

void Navigator::setCloseGuard(RouteEntry* entry, BaseController* controller) {
    if (controller)
        m_closeGuards.insert(entry, controller);
    else
        m_closeGuards.remove(entry);
}

bool Navigator::hasUnsavedWork() const {
    for (RouteEntry* entry : m_stack) {
        const QPointer<BaseController> screen = m_closeGuards.value(entry);
        if (screen && screen->hasUnsavedChanges())
            return true;
    }
    return false;
}

QCoro::Task<bool> Navigator::settleUnsaved() {
    QPointer<Navigator> self(this);
    QList<QPointer<BaseController>> screens;
    // The list is made before the first wait, because the stack can change while a screen asks.
    // The topmost screen comes first.
    for (auto it = m_stack.crbegin(); it != m_stack.crend(); ++it)
        if (const QPointer<BaseController> screen = m_closeGuards.value(*it))
            screens.append(screen);
    for (const QPointer<BaseController>& screen : std::as_const(screens)) {
        // A screen that went while an earlier one asked has nothing left to lose.
        if (!screen)
            continue;
        auto asking = screen->mayClose();
        const bool mayGo = co_await asking;
        // One refusal ends the round and later screens are not asked. A navigator destroyed during
        // the wait also counts as a refusal.
        if (!self || !mayGo)
            co_return false;
    }
    co_return true;
}

QObject* Navigator::find(const QString& key, QObject* route) {
    // The asking route goes first: /tabs and /homestock can both hold a HomestockController, and
    // each view needs its own.
    if (auto* own = qobject_cast<RouteEntry*>(route); own && own->registers(key))
        return own->controller(key);
    for (auto it = m_stack.crbegin(); it != m_stack.crend(); ++it)
        if ((*it)->registers(key))
            return (*it)->controller(key);
    return nullptr;
}

QString Navigator::currentRoute() const {
    return top() ? top()->name() : QString();
}

QVariant Navigator::arguments() const {
    return top() ? top()->argument() : QVariant();
}

void Navigator::retire(RouteEntry* entry) {
    m_willPop.remove(entry);
    m_closeGuards.remove(entry);
    Q_EMIT entryLeft(entry);
    if (!m_viewsAttached) {
        entry->deleteLater();
        return;
    }
    // The page still slides out; its controllers go when it is gone.
    m_leaving.append(entry);
    // Whichever comes first, the page's release or this timer after 3 seconds, takes the entry out
    // of m_leaving; the later one finds nothing.
    QTimer::singleShot(kReleaseFallbackMs, this, [this, entry] { releaseEntry(entry); });
}

void Navigator::releaseEntry(QObject* object) {
    // Compared by address only: the fallback timer may name an entry that is already gone.
    for (qsizetype i = 0; i < m_leaving.size(); ++i) {
        if (static_cast<QObject*>(m_leaving[i]) == object) {
            m_leaving.takeAt(i)->deleteLater();
            return;
        }
    }
}

} // namespace vantora

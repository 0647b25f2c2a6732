#pragma once

#include "routes/RouteEntry.h"

#include <QCoro/QCoroTask>

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <algorithm>

#include <functional>

namespace vantora {

// The route stack of the application. Screens are named routes; each route's binding registers the
// controllers of its screen. The QML StackView follows the signals (pushed, popped, replacedAll),
// so navigation works and is testable without QML.
//
// The page host creates each route's view with the route (`route`) and the first controller its
// binding registered (`controller`), which the view declares with its type; see
// RouteEntry::viewProperties(). C++ finds a route's controllers with find().
//
// On a wide window the navigator is in two-column mode: the first route of the stack (the frame)
// stays in a left column and every route above it opens in a right column; back pops the right
// column until only the frame is left. The stack and its rules are the same in both modes, so a
// mode switch keeps every page open and pages never need to know where they are shown.
class Navigator : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString currentRoute READ currentRoute NOTIFY stackChanged)
    Q_PROPERTY(int depth READ depth NOTIFY stackChanged)
    Q_PROPERTY(QVariant arguments READ arguments NOTIFY stackChanged)
    Q_PROPERTY(bool twoColumn READ twoColumn WRITE setTwoColumn NOTIFY twoColumnChanged)
    Q_PROPERTY(qreal columnWidth READ columnWidth CONSTANT)
    Q_PROPERTY(vantora::RouteEntry* frame READ frame NOTIFY stackChanged)
    // Routes above the frame: the pages of the right column in two-column mode.
    Q_PROPERTY(int columnDepth READ columnDepth NOTIFY stackChanged)
public:
    // From this window width on (logical pixels) the frame and the pages sit side by side.
    static constexpr qreal kTwoColumnWidth = 960;
    // Width of the frame's column: a comfortable list, not a stretched phone screen.
    static constexpr qreal kColumnWidth = 440;

    using Binding = std::function<void(RouteEntry& entry)>;
    struct Route {
        QString name;
        QUrl view;
        Binding binding;
        QString transition = QStringLiteral("default"); // "default", "downToUp", "zoom"
    };

    explicit Navigator(QObject* parent = nullptr);
    ~Navigator() override;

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
    RouteEntry* frame() const { return m_stack.isEmpty() ? nullptr : m_stack.first(); }
    int columnDepth() const { return std::max(0, depth() - 1); }

    bool twoColumn() const { return m_twoColumn; }
    void setTwoColumn(bool twoColumn);
    // The window reports its width; two-column mode follows it.
    Q_INVOKABLE void setWindowWidth(qreal width) { setTwoColumn(width >= kTwoColumnWidth); }
    // A page of the right column wrote data the frame shows. On a wide window the frame stays in
    // view beside it and would read again only once the column empties: it resumes now, as when
    // it comes back into view. On a narrow window the frame is covered and reads when uncovered.
    void refreshFrame();
    static qreal columnWidth() { return kColumnWidth; }

    // The route whose page the user is pressing on (set by the views, null when none). In
    // two-column mode a push made from the frame replaces the right column instead of stacking
    // on it, as picking another row of a list shows that row's page. Each page of the column may
    // refuse to go (see setWillPop); then nothing is pushed. Used by the next push only.
    Q_INVOKABLE void setPushOrigin(QObject* route);
    // True while the right column is being emptied for a push from the frame (the views drop
    // those pages without a transition).
    Q_INVOKABLE bool isClearingColumn() const { return m_clearingColumn; }

    // Closes the top dialog when one is open (returns true then); installed by the overlay.
    void setDialogCloser(std::function<bool()> closer) { m_dialogCloser = std::move(closer); }
    // Asked on the user's back command while `entry` is on top; returning false keeps the route.
    void setWillPop(RouteEntry* entry, std::function<bool()> allowPop);
    // The screen of `entry` that may hold unsaved work (null: none); asked by settleUnsaved().
    void setCloseGuard(RouteEntry* entry, BaseController* controller);

    // Whether any open screen holds unsaved work now.
    bool hasUnsavedWork() const;
    // Before every screen goes at once (the window closes, the session ends, the data source
    // changes): each open screen with unsaved work asks its unsaved-changes question in turn,
    // topmost first (BaseController::mayClose). True once all of them may go; false at the
    // first one where the user stays or the save failed, and nothing below it is asked. Nothing
    // leaves the stack either way.
    QCoro::Task<bool> settleUnsaved();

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
    void twoColumnChanged();

private:
    RouteEntry* makeEntry(const QString& name, const QVariant& argument);
    void retire(RouteEntry* entry);
    bool mayLeave(RouteEntry* entry) const;
    void popTop();
    // Before a push: empties the right column when the push comes from the frame in two-column
    // mode. False when a page refused to go.
    bool prepareColumnForPush();

    QHash<QString, Route> m_routes;
    QList<RouteEntry*> m_stack;
    QList<RouteEntry*> m_leaving;
    QHash<RouteEntry*, std::function<bool()>> m_willPop;
    QHash<RouteEntry*, QPointer<BaseController>> m_closeGuards;
    std::function<bool()> m_dialogCloser;
    bool m_viewsAttached = false;
    bool m_twoColumn = false;
    bool m_clearingColumn = false;
    QPointer<QObject> m_pushOrigin;
};

} // namespace vantora

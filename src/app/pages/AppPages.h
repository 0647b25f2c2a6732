#pragma once

#include "routes/Navigator.h"

#include <QList>
#include <QStringList>
#include <QUrl>

#include <QCoro/QCoroTask>

namespace vantora {

struct AppContext;

// One line of the route table: the route, its binding and the controllers the binding
// registers (for the record), the view and the transition.
struct AppPage {
    QString name;
    QString bindingName;
    QStringList controllers;
    QUrl view;
    QString transition;
    Navigator::Binding binding;
};

namespace AppPages {

// View of the screens that are not built yet.
QUrl placeholderView();

// The 18 routes of the application, in order. Their bindings fill each screen's services from
// `app`, which outlives the navigator they are put into.
QList<AppPage> routes(const AppContext& app);

// A link handed to the running application: database files go to the data-source screen,
// shared text is searched for a stock code, fragments open routes or set list filters. The
// navigator, the hud and the cache come from `app`, which outlives the task.
QCoro::Task<void> handleDeepLink(const AppContext& app, QUrl uri);

// The two waits of handleDeepLink, in milliseconds: between the look-ups for the navigator (50,
// at most 100 times) and after a replace-all before the next push (1000). Tests shorten them.
void setDeepLinkTimingForTesting(int navigatorPollMs, int afterReplaceMs);

} // namespace AppPages

// Puts the route table into the navigator.
void registerAppPages(Navigator& navigator, const AppContext& app);

} // namespace vantora

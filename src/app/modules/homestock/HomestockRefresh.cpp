// The stock list's quote refresh: the app's one refresher fetches and applies the quotes of the
// chosen list, the list reads again; the loading indicator, the user's cancel and the limit on
// how long the window is held.
#include "modules/homestock/HomestockController.h"

#include "common/core/UserFeedback.h"
#include "common/database/AppDatabase.h"
#include "common/https/HttpGet.h"
#include "common/langs/TranslationLibrary.h"
#include "common/plan/QuoteRefresh.h"

#include <QCoro/QCoroTask>

#include <QTimer>

namespace vantora {

QCoro::Task<void> HomestockController::dbSyncSerDataTask(bool showLoading) {
    // A list that failed to load (or is still empty) is read again first when the user asks.
    if (showLoading && m_dbItems.isEmpty()) {
        auto load = alive(getDatasTask());
        co_await load;
    }
    // The chosen list as read, before search and filters.
    QList<SharedStock> stocks;
    stocks.reserve(m_dbItems.size());
    for (const auto& row : std::as_const(m_dbItems))
        stocks.append(SharedStock(row, &row->stock));
    if (stocks.isEmpty()) {
        if (showLoading)
            toastKeys({"noData"});
        co_return;
    }
    auto db = database();
    if (!m_services.refresher)
        co_return;
    // The loading indicator belongs to the app, not to this page: it goes away even when the
    // page is gone by then.
    UserFeedback* feedback = showLoading ? this->feedback() : nullptr;
    const int run = showLoading ? ++m_refreshRun : m_refreshRun;
    if (feedback) {
        feedback->startLoading();
        m_refreshWaited = true;
        // The indicator never holds the window longer than the request may take.
        QTimer::singleShot(http::Limits{}.stall, this, [this, run] {
            if (run == m_refreshRun)
                cancelRefresh();
        });
    }
    // False once the user stopped waiting for this refresh.
    auto waited = [this, run, feedback] { return !feedback || run == m_refreshRun; };
    try {
        // The refresh is the app's and may end after this list is gone (a link made it anew).
        auto refresh = alive(m_services.refresher->refresh(db, std::move(stocks)));
        co_await refresh;
    } catch (const ControllerGone&) {
        if (feedback)
            feedback->stopLoading();
        throw;
    } catch (...) {
        // A refresh nobody waits for any more fails quietly.
        if (!waited())
            co_return;
        if (feedback) {
            m_refreshWaited = false;
            feedback->stopLoading();
        }
        throw;
    }
    if (!waited())
        co_return;
    if (feedback) {
        m_refreshWaited = false;
        feedback->stopLoading();
    }
    auto reload = alive(getDatasTask());
    co_await reload;
}

void HomestockController::cancelRefresh() {
    if (!m_refreshWaited)
        return;
    m_refreshWaited = false;
    ++m_refreshRun;
    if (UserFeedback* f = feedback())
        f->stopLoading();
}

void HomestockController::dbSyncSerData(bool showLoading) {
    launch(dbSyncSerDataTask(showLoading));
}

} // namespace vantora

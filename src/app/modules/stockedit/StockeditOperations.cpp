// The editor's operations on a stored stock: the save-first rule, the alias, the holding,
// collect and hold-status toggles, delete and restore, and the way to trades, the note and the
// stocks a note links to, and copying the code.
#include "modules/stockedit/StockeditController.h"
#include "modules/stockedit/StockeditTexts.h"

#include "common/core/LxCache.h"
#include "common/database/AppDatabase.h"
#include "common/database/DatabaseError.h"
#include "common/database/StockOps.h"
#include "common/extension/StockItemExt.h"
#include "common/langs/TranslationLibrary.h"
#include "common/web/LinkTapOpener.h"
#include "platform/NativeServices.h"
#include "routes/Navigator.h"

#include <QCoro/QCoroSignal>

namespace vantora {

using namespace stockedit;

// Both the flag and the record are needed to run at once. They can disagree: restoreTask starts
// with a record and sets m_stored only after its write. The operation may run much later, once a
// question and a save are over, so the callers' lambdas read members when they run instead of
// capturing them beforehand.
void StockeditController::requireStored(const QString& titleKey, std::function<void()> operation) {
    if (m_stored && m_storedRecord) {
        operation();
        return;
    }
    Q_EMIT requestClearFocus();
    launch(saveThenRetry(titleKey, std::move(operation)));
}

// Both parameters are taken by value because the coroutine outlives the call in requireStored that
// started it; references would dangle at the first co_await.
QCoro::Task<void> StockeditController::saveThenRetry(QString titleKey,
                                                     std::function<void()> operation) {
    auto asking =
        alive(confirm(vantora::tr(titleKey), vantora::tr(QStringLiteral("cicaozuoxubaocun")),
                      vantora::tr(QStringLiteral("baocunbingcaozu"))));
    if (co_await asking != Answer::Confirmed)
        co_return;
    if (m_saving.isSet()) {
        // The save already running stores the stock; wait for it rather than start another.
        co_await qCoro(this, &StockeditController::saveFinished);
    } else {
        co_await alive(saveTask(false));
    }
    // A number the save refused: its field says why, and the question waits for the fix.
    if (!m_stored && !m_form->firstProblem().isEmpty())
        co_return;
    // Stored now, or still not: then the question comes again.
    requireStored(titleKey, operation);
}

// The question for the alias comes only after the stock is stored, since saveAliasTask needs a row
// id to write to.
void StockeditController::showAliasDialog() {
    requireStored(QStringLiteral("bianjibieming"), [this] {
        Q_EMIT requestClearFocus();
        launch(askAliasTask());
    });
}

// Length is counted in code points after trimming, not in UTF-16 units: an emoji with size() 2
// counts as one, and ten such characters still fit.
bool StockeditController::aliasFits(const QString& text) {
    if (text.trimmed().toUcs4().size() <= kMaxAliasLength)
        return true;
    toastKeys({"biemingbuchaoguo10zi"});
    return false;
}

// True means the text was accepted and the write started, not that it has finished.
bool StockeditController::submitAlias(const QString& text) {
    if (!aliasFits(text))
        return false;
    launch(saveAliasTask(text.trimmed()));
    return true;
}

QCoro::Task<void> StockeditController::askAliasTask() {
    auto asking = alive(prompt(Prompt{
        .title = vantora::tr(QStringLiteral("bianjibieming")),
        .hint = vantora::tr(QStringLiteral("biemingbuchaoguo10zi")),
        .text = m_alias,
        .maxLength = kMaxAliasLength,
        .accept = [this](const QString& text) { return aliasFits(text); },
    }));
    // An empty answer still holds a value, so it goes on to saveAliasTask and clears the alias;
    // only a missing answer leaves it alone.
    const std::optional<QString> typed = co_await asking;
    if (typed)
        co_await saveAliasTask(typed->trimmed());
}

QCoro::Task<void> StockeditController::saveAliasTask(QString alias) {
    if (!m_storedRecord)
        co_return;
    // One handle serves both the write and the read back, so the two steps use the same database
    // even with a suspension between them.
    auto db = database();
    auto write = db->run(StockOps::updateStockAlias, m_storedRecord->id, textOrNull(alias));
    co_await alive(std::move(write));
    showWritesBeside();
    setAlias(alias);
    // The row is read again so that m_storedRecord matches what the write left; if no row comes
    // back, the previous record stays.
    auto read = StockOps::getStockItemWithTagsByCode(*db, m_storedRecord->code);
    const std::optional<StockItem> row = co_await alive(std::move(read));
    if (row)
        takeStoredRecord(*row, false);
    toastKeys({"baochun", "success"});
}

void StockeditController::clickOpBuy() {
    requireStored(QStringLiteral("chiyou"),
                  [this] { launch(toggleTask(QStringLiteral("opBuy"), 0)); });
}

void StockeditController::clickOpCollect() {
    requireStored(QStringLiteral("collect"),
                  [this] { launch(toggleTask(QStringLiteral("opCollect"), 0)); });
}

// Values outside 1 to 3 are dropped here, before the user could be asked to save for nothing.
void StockeditController::clickHoldStatus(int value) {
    if (value < 1 || value > 3)
        return;
    requireStored(QStringLiteral("jilu"),
                  [this, value] { launch(toggleTask(QStringLiteral("rHoldStatus"), value)); });
}

// `which` selects the job. `value` matters only for opDelete, where nonzero marks and 0 unmarks,
// and for rHoldStatus; the opBuy and opCollect jobs read the current state themselves, so their
// callers pass 0.
QCoro::Task<void> StockeditController::toggleTask(QString which, int value) {
    if (!m_storedRecord)
        co_return;
    // Each toggle is one job of the database thread that reads the row and writes it back.
    const qint64 id = m_storedRecord->id;
    auto db = database();
    // Empty until a branch fills it. An unknown name returns before the await, so dereferencing
    // the job below is valid.
    std::optional<QCoro::Task<bool>> job;
    if (which == QLatin1String("opBuy"))
        job = db->run(StockOps::toggleOpBuy, id);
    else if (which == QLatin1String("opCollect"))
        job = db->run(StockOps::toggleOpCollect, id);
    else if (which == QLatin1String("opDelete"))
        job = db->run(StockOps::setOpDelete, id, value != 0);
    else if (which == QLatin1String("rHoldStatus"))
        job = db->run(StockOps::toggleHoldStatus, id, qint64(value));
    else
        co_return;
    co_await alive(std::move(*job));
    showWritesBeside();
    // The tag refresh is skipped while the stock does not count as stored, which is why
    // restoreTask sets m_stored and refreshes by itself.
    if (!m_stored)
        co_return;
    co_await alive(refreshTagsTask());
}

// Deleting has two stages: a row without opDelete is only marked, and a row already marked is
// removed for good.
void StockeditController::clickOpDelete() {
    if (!m_stored || !m_storedRecord)
        return;
    // A copy, so the delete job does not depend on m_storedRecord while the screen is closing.
    const StockItem row = *m_storedRecord;
    // The write is issued at once and runs to the end after the screen has gone.
    if (row.opDelete) {
        launch(deleteForGoodTask(row));
        toastKeys({"delete", "success"});
    } else {
        launch(toggleTask(QStringLiteral("opDelete"), 1));
        toastKeys({"yidaoshanchuliebiao"});
    }
    // With the current values as baseline, the form no longer differs from it when leaveScreen
    // runs; this has to come first.
    m_baseline = m_form->values();
    leaveScreen();
}

QCoro::Task<void> StockeditController::deleteForGoodTask(StockItem row) {
    auto job = database()->run(StockOps::deleteStock, row);
    co_await alive(std::move(job));
}

// Only the record is required, not m_stored, because restoreTask is what sets that flag.
void StockeditController::clickOpRestore() {
    if (!m_storedRecord)
        return;
    launch(restoreTask());
}

QCoro::Task<void> StockeditController::restoreTask() {
    // The 0 clears opDelete. The flag is set only after this write has completed, and the refresh
    // follows the flag.
    co_await alive(toggleTask(QStringLiteral("opDelete"), 0));
    m_stored = true;
    co_await alive(refreshTagsTask());
}

// ---- trades, note, links ------------------------------------------------------------------------

void StockeditController::showAddTradeDialog() {
    requireStored(QStringLiteral("jiaoyi"), [this] {
        Q_EMIT requestClearFocus();
        Q_EMIT tradeDialogRequested({});
    });
}

void StockeditController::saveHoldingToTrade() {
    requireStored(QStringLiteral("cunrutrading"), [this] {
        Q_EMIT requestClearFocus();
        // The form is read when the operation runs, so the dialog gets the values as they stand
        // after any save question, not those at the click.
        const StockeditForm::Values plain = StockeditForm::plainValues(m_form->values(), false);
        Q_EMIT tradeDialogRequested({
            {QStringLiteral("tradeType"), 0},
            {QStringLiteral("openPrice"), plain.rBuyPrice.trimmed()},
            {QStringLiteral("openShares"), plain.rHoldShares.trimmed()},
            {QStringLiteral("remark"), m_form->rAllRemark().trimmed()},
        });
    });
}

void StockeditController::clickPushNote() {
    requireStored(QStringLiteral("biji"), [this] {
        Q_EMIT requestClearFocus();
        if (!m_services.navigator || !m_storedRecord)
            return;
        // The price of the current quote goes into this copy only; m_storedRecord is unchanged,
        // and without a price text the note gets the stored price.
        StockItem row = *m_storedRecord;
        if (!m_quote.currentPriceText().isEmpty())
            row.currentPrice = m_quote.currentPrice;
        m_services.navigator->toNamed(QStringLiteral("/stocknote"), QVariant::fromValue(row));
    });
}

// The HTML form is escaped while the plain text form carries the code as it is; an empty code
// leaves the clipboard untouched.
void StockeditController::copyCode() {
    const QString code = quoteCode();
    if (m_services.clipboard && !code.isEmpty())
        m_services.clipboard->setHtml(code.toHtmlEscaped(), code);
}

namespace {

// The permission is kept per stock: id 42 gives note_web_images_42.
QString noteWebImagesKey(qint64 stockId) {
    return QStringLiteral("note_web_images_%1").arg(stockId);
}

} // namespace

// Without a cache, a stored stock or an entry the answer is false, so web images need an explicit
// permission.
bool StockeditController::noteWebImages() const {
    return m_services.cache && stored() &&
           m_services.cache->getBool(noteWebImagesKey(storedId())).value_or(false);
}

// Returns early when already allowed, so the change signal is sent only on a real change from
// false to true.
void StockeditController::allowNoteWebImages() {
    if (!m_services.cache || !stored() || noteWebImages())
        return;
    m_services.cache->set(noteWebImagesKey(storedId()), true);
    Q_EMIT noteWebImagesChanged();
}

void StockeditController::handleLinkTap(const QString& target) {
    if (LinkTapOpener::isWebLink(target))
        Q_EMIT requestClearFocus();
    launch(openTappedLink(target));
}

// A web link needs no lookup and gets a null database; any other target gets the current one to
// look the stock up in.
QCoro::Task<void> StockeditController::openTappedLink(QString target) {
    const LinkTapOpener opener(m_services.openWebLink);
    auto opening =
        alive(opener.open(target, LinkTapOpener::isWebLink(target) ? nullptr : database()));
    const LinkTapOpener::Result tapped = co_await opening;
    if (tapped.kind == LinkTapOpener::Result::Kind::NotStored) {
        toast(QStringLiteral("未找到该股票记录"));
        co_return;
    }
    Navigator* nav = m_services.navigator;
    if (tapped.kind != LinkTapOpener::Result::Kind::Stock || !nav)
        co_return;
    const QVariant argument = QVariant::fromValue(*tapped.stock);
    // This editor is the top route: it gives way to the linked stock (asking first when
    // something typed is unsaved).
    if (nav->toNamed(QStringLiteral("/stockedit"), argument))
        co_return;
    // Reached when the first toNamed returned false. The linked stock opens only if this editor is
    // on top and backCommand let it go. From here on only the locals nav and argument are used, no
    // members of the editor that may be closing.
    if (nav->top() && nav->top()->name() == QLatin1String("/stockedit") && nav->backCommand())
        nav->toNamed(QStringLiteral("/stockedit"), argument);
}

} // namespace vantora

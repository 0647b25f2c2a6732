/*
 * Keeps the state of one stock being edited: the quote, the stored row, the form's inputs and a
 * baseline of those inputs as last filled or saved. Opening either takes a row or searches a typed
 * code, and each change of the form recomputes the figures and the plan conditions, which are
 * written into the quote itself. A save takes its flags from that quote, so the figures must be
 * current before a row is built. Unsaved work is found by comparing the form with the baseline,
 * which therefore has to move together with each fill and each completed save.
 */
#include "modules/stockedit/StockeditController.h"
#include "modules/stockedit/StockeditTexts.h"

#include "common/core/Clock.h"
#include "common/database/AppDatabase.h"
#include "common/database/DatabaseManager.h"
#include "common/database/StockOps.h"
#include "common/extension/StockItemExt.h"
#include "common/https/LxApi.h"
#include "common/langs/TranslationLibrary.h"
#include "common/plan/ConditionRules.h"
#include "common/plan/StockConditions.h"
#include "common/plan/StockSave.h"
#include "routes/Navigator.h"

#include <QCoro/QCoroSignal>

namespace vantora {

using namespace stockedit;

StockeditController::StockeditController(StockeditServices services, QObject* parent)
    : BaseController(parent)
    , m_services(std::move(services))
    , m_form(new StockeditForm(this))
    , m_saving([this] {
        // Runs both when the flag is set and when it is released; only the release also reports
        // the end of a save.
        Q_EMIT savingChanged();
        if (!m_saving.isSet())
            Q_EMIT saveFinished();
    }) {
    setFeedback(m_services.feedback);
    setDatabases(m_services.databases);
    connect(m_form, &StockeditForm::changed, this, [this] {
        updateFigures();
        emitDirtyIfChanged();
    });
    // Starting a running timer restarts it, so a burst of starts leads to one update, 200 ms after
    // the last of them.
    m_suggestionTimer.setSingleShot(true);
    m_suggestionTimer.setInterval(200);
    connect(&m_suggestionTimer, &QTimer::timeout, this, [this] { updateSuggestions(); });
    updateFigures();
}

StockeditController::~StockeditController() = default;

// ---- opening and resuming -----------------------------------------------------------------------

void StockeditController::onInit(const QVariant& argument) {
    // The type must match exactly. A record is taken at once, a text is searched after a short
    // delay, and other arguments open an empty editor.
    if (argument.metaType() == QMetaType::fromType<StockItem>()) {
        takeStoredRecord(argument.value<StockItem>(), true);
        return;
    }
    // Only a real string counts as a code: toString() would also turn a number such as 600519 into
    // text, and it would then be searched.
    const QString text = argument.typeId() == QMetaType::QString ? argument.toString() : QString();
    if (!text.trimmed().isEmpty()) {
        setCodeText(text);
        // With this object as the timer's context, the call is dropped if the controller is
        // destroyed during the delay.
        QTimer::singleShot(m_openSearchMs, this, [this] { search(); });
    } else {
        QTimer::singleShot(m_openFocusMs, this, [this] { Q_EMIT requestCodeFocus(); });
    }
}

void StockeditController::onResume() {
    BaseController::onResume();
    // The first resume reads nothing again, since onInit() has dealt with the opening; later ones
    // fetch what other screens may have changed in the row.
    if (m_firstResume) {
        m_firstResume = false;
        return;
    }
    refreshTags();
}

void StockeditController::refreshTags() {
    if (m_stored)
        launch(refreshTagsTask());
}

QCoro::Task<void> StockeditController::refreshTagsTask() {
    // Checked again here because the task can also be started directly, without refreshTags().
    if (!m_stored || !m_storedRecord)
        co_return;
    auto task = StockOps::getStockItemWithTagsByCode(*database(), m_storedRecord->code);
    const std::optional<StockItem> row = co_await alive(std::move(task));
    // The form is not refilled, so text the user has typed survives the refresh. If no row is
    // found, the record held so far stays.
    if (row)
        takeStoredRecord(*row, false);
}

// ---- stored record and form ---------------------------------------------------------------------

void StockeditController::takeStoredRecord(const StockItem& row, bool fill) {
    // The record is set before fillForm(), which reads it. Without a fill, form and baseline both
    // stay as they are, so unsaved input remains unsaved. storedRecordTaken() comes last, when
    // record, form and dirty state agree.
    m_storedRecord = row;
    m_stored = true;
    setSuggestions({}, false);
    setAlias(row.alias.value_or(QString()));
    if (fill)
        fillForm();
    Q_EMIT storedChanged();
    Q_EMIT noteWebImagesChanged();
    emitDirtyIfChanged();
    Q_EMIT storedRecordTaken();
}

void StockeditController::fillForm() {
    StockeditForm::Values values;
    // Without a stored record the default values below empty the form and become its baseline.
    if (!m_storedRecord) {
        setAlias(QString());
    } else {
        const StockItem& row = *m_storedRecord;
        setCodeText(row.code);
        // The code was set by the program, not typed: no suggestion search may follow from it, and
        // no skip may carry over to the next typed text.
        m_skipNextSuggestion = false;
        m_suggestionTimer.stop();
        const auto text = [](const std::optional<QString>& v) { return v.value_or(QString()); };
        values = StockeditForm::Values{
            .pPriceBuy = text(row.pPriceBuy),
            .pPriceSale = text(row.pPriceSale),
            .pPriceRemark = text(row.pPriceRemark),
            .pMarketCapBuy = text(row.pMarketCapBuy),
            .pMarketCapSale = text(row.pMarketCapSale),
            .pMarketRemark = text(row.pMarketRemark),
            .pPeTtmBuy = text(row.pPeTtmBuy),
            .pPeTtmSale = text(row.pPeTtmSale),
            .pPeTtmRemark = text(row.pPeTtmRemark),
            .rAllRemark = text(row.rAllRemark),
            .rEventRemark = text(row.rEventRemark),
            .rBuyPrice = text(row.rBuyPrice),
            .rHoldShares = text(row.rHoldShares),
        };
        // Until a quote is there, the values stored with the row stand in for it, so figures and
        // conditions can be computed at once. A quote already found is kept. This precedes filling
        // the form, whose change signal computes the figures from m_quote.
        if (m_quote.codeText().isEmpty()) {
            StockTxModel q;
            q.marketType = row.marketType;
            q.name = row.name;
            q.code = row.code;
            q.currentPrice = row.currentPrice;
            q.peRatioTtm = row.peRatioTtm;
            q.totalMarketCap = row.totalMarketCap;
            q.pbRatio = row.pbRatio;
            m_quote = q;
            Q_EMIT quoteChanged();
        }
    }
    // The baseline first: filling is no change of the user's.
    m_baseline = values;
    // With equal values the form has nothing to change, yet the quote may just have come from the
    // row: a stock with an empty plan opened in a fresh editor still needs its figures. Otherwise
    // the form's changed signal updates them.
    if (m_form->values() == values)
        updateFigures();
    else
        m_form->setValues(values);
}

void StockeditController::setInput(const QString& name, const QString& text) {
    m_form->setValue(name, text);
}

PlanInputTexts StockeditController::planInputs() const {
    // The figures and conditions read the numbers as they will be stored; a refused input counts
    // as no number (its field says why).
    const StockeditForm::Values in = StockeditForm::plainValues(m_form->values(), true);
    return PlanInputTexts{
        .priceBuy = in.pPriceBuy,
        .priceSale = in.pPriceSale,
        .marketCapBuy = in.pMarketCapBuy,
        .marketCapSale = in.pMarketCapSale,
        .peTtmBuy = in.pPeTtmBuy,
        .peTtmSale = in.pPeTtmSale,
        .costPrice = in.rBuyPrice,
        .holdShares = in.rHoldShares,
    };
}

bool StockeditController::refuseUnreadableInput() {
    const QString name = m_form->firstProblem();
    if (name.isEmpty())
        return false;
    // The input's name as its row and column show it: "Price Buy", "Holding shares".
    static const std::pair<const char*, std::pair<const char*, const char*>> kLabels[] = {
        {"pPriceBuy", {"jige", "buy"}},           {"pPriceSale", {"jige", "sale"}},
        {"pMarketCapBuy", {"shizhi", "buy"}},     {"pMarketCapSale", {"shizhi", "sale"}},
        {"pPeTtmBuy", {"shiyin", "buy"}},         {"pPeTtmSale", {"shiyin", "sale"}},
        {"rBuyPrice", {"chiyouchengbenjia", ""}}, {"rHoldShares", {"chiyougushu", ""}},
    };
    // An input missing from the table is named by its raw field name.
    QString label = name;
    for (const auto& [input, keys] : kLabels) {
        if (name != QLatin1String(input))
            continue;
        label = vantora::tr(QLatin1String(keys.first));
        // The two record inputs have an empty second key and are named by the first text alone.
        if (*keys.second)
            label += QLatin1Char(' ') + vantora::tr(QLatin1String(keys.second));
    }
    const QString why = vantora::tr(m_form->problems().value(name).toString());
    toast(trArgs(QStringLiteral("shuzicuowubaocun"), {label, why}), 3);
    Q_EMIT requestInputFocus(name);
    return true;
}

// Has to run after each change of the inputs or the quote: it refreshes m_figures and also sets
// the conditions on m_quote, from which a save later takes its flags.
void StockeditController::updateFigures() {
    const PlanInputTexts in = planInputs();
    m_figures = computeStockeditFigures(in, m_quote);
    const double near = m_services.nearBSPoint ? m_services.nearBSPoint() : kDefaultNearBSPoint;
    StockTxModelExt::setConditions(m_quote, in.marketCapBuy, in.marketCapSale, in.peTtmBuy,
                                   in.peTtmSale, in.priceBuy, in.priceSale, near);
    Q_EMIT figuresChanged();
}

QVariantMap StockeditController::figuresMap() const {
    const StockeditFigures& f = m_figures;
    // Numbers and their display texts travel together. The holding yield can be the marker
    // kNoHoldingYield, so a view must look at hasHoldingYield before it shows that number or its
    // text.
    return {
        {QStringLiteral("priceYield"), f.priceYield},
        {QStringLiteral("marketCapYield"), f.marketCapYield},
        {QStringLiteral("peTtmYield"), f.peTtmYield},
        {QStringLiteral("priceBuyGap"), f.priceBuyGap},
        {QStringLiteral("priceSaleGap"), f.priceSaleGap},
        {QStringLiteral("marketCapBuyGap"), f.marketCapBuyGap},
        {QStringLiteral("marketCapSaleGap"), f.marketCapSaleGap},
        {QStringLiteral("peTtmBuyGap"), f.peTtmBuyGap},
        {QStringLiteral("peTtmSaleGap"), f.peTtmSaleGap},
        {QStringLiteral("priceYieldText"), percentText(f.priceYield)},
        {QStringLiteral("marketCapYieldText"), percentText(f.marketCapYield)},
        {QStringLiteral("peTtmYieldText"), percentText(f.peTtmYield)},
        {QStringLiteral("priceBuyGapText"), percentText(f.priceBuyGap)},
        {QStringLiteral("priceSaleGapText"), percentText(f.priceSaleGap)},
        {QStringLiteral("marketCapBuyGapText"), percentText(f.marketCapBuyGap)},
        {QStringLiteral("marketCapSaleGapText"), percentText(f.marketCapSaleGap)},
        {QStringLiteral("peTtmBuyGapText"), percentText(f.peTtmBuyGap)},
        {QStringLiteral("peTtmSaleGapText"), percentText(f.peTtmSaleGap)},
        {QStringLiteral("hasHoldingYield"), f.holdingYield != StockeditFigures::kNoHoldingYield},
        {QStringLiteral("holdingYield"), f.holdingYield},
        {QStringLiteral("holdingYieldText"), percentText(f.holdingYield)},
        {QStringLiteral("costPositive"), f.costPositive},
        {QStringLiteral("sharesPositive"), f.sharesPositive},
        {QStringLiteral("holdingProfitText"), moneyText(f.holdingProfit)},
        {QStringLiteral("holdingValueText"), moneyText(f.holdingValue)},
    };
}

QString StockeditController::conditionInfo() const {
    return quoteFound() ? StockTxModelExt::showCellConditionInfo(m_quote) : QString();
}

// The stored code wins over the quote's; the quote's code serves only while no record is held.
QString StockeditController::stockCode() const {
    if (m_storedRecord)
        return m_storedRecord->code;
    return m_quote.codeText();
}

QString StockeditController::noteText() const {
    return m_storedRecord ? m_storedRecord->rNote.value_or(QString()) : QString();
}

QString StockeditController::title() const {
    if (m_stored && m_storedRecord)
        return m_storedRecord->name;
    return vantora::tr(QStringLiteral("gupiao"));
}

QString StockeditController::tagNames() const {
    return m_storedRecord ? StockItemExt::homeCellShowTagNames(*m_storedRecord) : QString();
}

void StockeditController::setAlias(const QString& alias) {
    if (alias == m_alias)
        return;
    m_alias = alias;
    Q_EMIT aliasChanged();
}

// A stock found but not stored is dirty even with nothing typed. The alias is not compared, as it
// has a save operation of its own.
bool StockeditController::dirty() const {
    return m_form->values() != m_baseline || (!m_stored && quoteFound());
}

// Signals only when the answer flips, so typing ten characters into a clean form emits once. Call
// it after changing what dirty() reads: form, baseline, stored state or quote.
void StockeditController::emitDirtyIfChanged() {
    const bool now = dirty();
    if (now != m_lastDirty) {
        m_lastDirty = now;
        Q_EMIT dirtyChanged();
    }
}

void StockeditController::markClean() {
    m_baseline = m_form->values();
    emitDirtyIfChanged();
}

// ---- save ---------------------------------------------------------------------------------------

StockItemsCompanion StockeditController::rowValues(const QDateTime& meetAt,
                                                   const QDateTime& nearAt) const {
    // Sets only the columns the editor writes; the note and the hold status, for example, are left
    // unset. Quote and flags come from m_quote as it is now, so updateFigures() must have run for
    // the current inputs.
    StockItemsCompanion row;
    row.code = m_quote.codeText();
    row.name = m_quote.nameText();
    row.marketType = m_quote.marketTypeText();
    row.currentPrice = m_quote.currentPrice;
    row.peRatioTtm = m_quote.peRatioTtm;
    row.totalMarketCap = m_quote.totalMarketCap;
    // Unlike the inputs below, the alias goes through textOrNull().
    row.alias = textOrNull(m_alias);
    // Every input is stored as the form holds it (the numbers made plain by the save), an empty
    // one as empty text.
    const StockeditForm::Values& in = m_form->values();
    row.pPriceBuy = std::optional<QString>(in.pPriceBuy);
    row.pPriceSale = std::optional<QString>(in.pPriceSale);
    row.pPriceRemark = std::optional<QString>(in.pPriceRemark);
    row.pMarketCapBuy = std::optional<QString>(in.pMarketCapBuy);
    row.pMarketCapSale = std::optional<QString>(in.pMarketCapSale);
    row.pMarketRemark = std::optional<QString>(in.pMarketRemark);
    row.pPeTtmBuy = std::optional<QString>(in.pPeTtmBuy);
    row.pPeTtmSale = std::optional<QString>(in.pPeTtmSale);
    row.pPeTtmRemark = std::optional<QString>(in.pPeTtmRemark);
    row.rAllRemark = std::optional<QString>(in.rAllRemark);
    row.rEventRemark = std::optional<QString>(in.rEventRemark);
    row.rBuyPrice = std::optional<QString>(in.rBuyPrice);
    row.rHoldShares = std::optional<QString>(in.rHoldShares);
    row.cMeetUpdateAt = meetAt;
    row.cNearUpdateAt = nearAt;
    const ConditionFlags flags = StockTxModelExt::flags(m_quote);
    row.cPriceCondition = qint64(flags.price);
    row.cMarketCapCondition = qint64(flags.marketCap);
    row.cPeTtmCondition = qint64(flags.peTtm);
    return row;
}

void StockeditController::save(bool isBack) {
    // Sent before the task starts, so a field that commits its text on losing the focus can do so
    // before the form is read.
    Q_EMIT requestClearFocus();
    launch(saveTask(isBack));
}

// The checks come first, then the hold on m_saving, then copies of what the write needs. The
// copies are complete before the first wait, because the user can go on typing while the database
// works.
QCoro::Task<void> StockeditController::saveTask(bool isBack) {
    if (m_quote.codeText().isEmpty()) {
        toastKeys({"shurugupiaotishi"});
        co_return;
    }
    // A number the alerts could not read is never stored: the save says which and stays.
    if (refuseUnreadableInput())
        co_return;
    // One save at a time: a second click while the first runs would insert the code twice.
    auto saving = m_saving.tryHold();
    if (!saving)
        co_return;

    // Taken once, so the write and the later read back go to the same database.
    auto db = database();
    // The numbers are stored plain ("1,000" as 1000); the fields show what was stored.
    m_form->setValues(StockeditForm::plainValues(m_form->values(), false));
    // Needed even if the numbers were already plain: the near distance setting may have changed
    // since the last input, and the flags taken below depend on it.
    updateFigures();
    const StockeditForm::Values savedInputs = m_form->values();
    const StockTxModel quote = m_quote;
    const ConditionFlags flags = StockTxModelExt::flags(quote);
    const QDateTime now = clock::now();
    // A first save starts both change times at now. For a stored stock the old flags and times are
    // passed along with the new flags, which is why the record held here has to be kept current.
    ConditionTimes times{now, now};
    if (m_stored && m_storedRecord) {
        const StockItem& row = *m_storedRecord;
        times = updatedConditionTimes(
            ConditionFlags{int(row.cPriceCondition), int(row.cMarketCapCondition),
                           int(row.cPeTtmCondition)},
            flags, ConditionTimes{row.cMeetUpdateAt, row.cNearUpdateAt}, now);
    }

    // The alert messages of the points this quote meets and the row, as one database job.
    const auto point = [&](const char* name) {
        return std::optional<QString>(StockeditForm::valueOf(savedInputs, QLatin1String(name)));
    };
    const PlanPointTexts points{point("pPriceBuy"),     point("pPriceSale"),
                                point("pMarketCapBuy"), point("pMarketCapSale"),
                                point("pPeTtmBuy"),     point("pPeTtmSale")};
    const CurrentValueTexts values{quote.currentPrice, quote.totalMarketCap, quote.peRatioTtm};
    // The hold status is 0 for a stock without a record, and the holding filter counts as on when
    // no setting is supplied. sharesPositive is fresh from the update above.
    const MeetStockContext stock{
        quote.codeText(), quote.nameText(), m_storedRecord ? int(m_storedRecord->rHoldStatus) : 0,
        m_figures.sharesPositive, m_services.holdFilter ? m_services.holdFilter() : true};
    // Remembered before the write, because taking the row read back sets m_stored. It decides
    // whether the request carries a stored id, and afterwards whether the form is refilled.
    const bool wasStored = m_stored && m_storedRecord;
    StockSaveRequest request{
        .values = rowValues(times.meetUpdateAt, times.nearUpdateAt),
        .storedId = wasStored ? std::optional<qint64>(m_storedRecord->id) : std::nullopt,
        .alerts = StockSave::alertsOf(points, values, flags, stock),
        .now = now,
    };
    auto write = StockSave::run(*db, std::move(request));
    co_await alive(std::move(write));
    // The baseline is what was written, not what the form holds now. If 1000 was saved and the
    // user has meanwhile typed 1200, the form stays dirty.
    m_baseline = savedInputs;
    emitDirtyIfChanged();
    toastKeys({"baochun", "success"});
    if (!isBack)
        showWritesBeside();
    if (isBack) {
        m_baseline = m_form->values();
        leaveScreen();
        co_return;
    }
    // Read the row back: the first save makes the screen a stored stock, a later one keeps the
    // stored flags and times the next save compares with.
    auto readBack = StockOps::getStockItemWithTagsByCode(*db, quote.codeText());
    const std::optional<StockItem> row = co_await alive(std::move(readBack));
    if (row) {
        // Only the first save refills the form from the row; after a later one the inputs stay as
        // the user left them.
        takeStoredRecord(*row, !wasStored);
        if (!wasStored)
            markClean();
    }
}

// ---- leaving ------------------------------------------------------------------------------------

void StockeditController::showWritesBeside() {
    if (m_services.navigator)
        m_services.navigator->refreshFrame();
}

void StockeditController::leaveScreen() {
    // A second call must not go back again, or it would also leave the screen underneath.
    if (m_leaving)
        return;
    // Set before back(), since hasUnsavedChanges() answers false from here on. After a first save
    // that leaves, m_stored is still false and dirty() still true, so without this the user would
    // be asked about work just saved.
    m_leaving = true;
    closeSuggestions();
    if (m_services.navigator)
        m_services.navigator->back();
}

void StockeditController::discardAndLeave() {
    // The answer arrives once the question has closed: a back while it is open would only
    // close it.
    m_baseline = m_form->values();
    leaveScreen();
}

QCoro::Task<bool> StockeditController::saveBeforeClose() {
    Q_EMIT requestClearFocus();
    // The controller can be destroyed while the save is awaited; the pointer then turns null and
    // no member may be touched.
    QPointer<StockeditController> self(this);
    std::exception_ptr failure;
    try {
        auto saving = saveTask(false);
        co_await saving;
    } catch (...) {
        // Kept rather than handled here, so that the check of self comes before the member call
        // that shows it.
        failure = std::current_exception();
    }
    if (!self)
        co_return false;
    if (failure) {
        // The close waits for this answer: the failure is shown here, and the editor stays.
        showFailure(failure);
        co_return false;
    }
    // A refused save returns normally, so the dirty state gives the answer: an unreadable price
    // leaves the baseline unchanged and the result is false. An empty, untouched editor has
    // nothing to lose and yields true.
    co_return !dirty();
}

void StockeditController::clickBack() {
    // When mayLeave() says no, nothing more happens here; the user's answer arrives through
    // saveAndLeave() or discardAndLeave().
    if (mayLeave())
        leaveScreen();
}

} // namespace vantora

#include "modules/stockedit/StockeditController.h"
#include "modules/stockedit/StockeditTexts.h"

#include "common/core/Clock.h"
#include "common/database/AppDatabase.h"
#include "common/database/DatabaseError.h"
#include "common/database/DatabaseManager.h"
#include "common/database/StockOps.h"
#include "common/extension/StockItemExt.h"
#include "common/https/LxApi.h"
#include "common/langs/TranslationLibrary.h"
#include "common/plan/ConditionRules.h"
#include "common/plan/StockConditions.h"
#include "common/plan/StockSave.h"
#include "common/web/StockLinkUtils.h"
#include "routes/Navigator.h"

#include <QCoro/QCoroSignal>

#include <QPointer>
#include <QScopeGuard>

namespace vantora {

using namespace stockedit;

const QStringList& StockeditController::inputNames() {
    static const QStringList names{
        QStringLiteral("pPriceBuy"),      QStringLiteral("pPriceSale"),
        QStringLiteral("pPriceRemark"),   QStringLiteral("pMarketCapBuy"),
        QStringLiteral("pMarketCapSale"), QStringLiteral("pMarketRemark"),
        QStringLiteral("pPeTtmBuy"),      QStringLiteral("pPeTtmSale"),
        QStringLiteral("pPeTtmRemark"),   QStringLiteral("rAllRemark"),
        QStringLiteral("rEventRemark"),   QStringLiteral("rBuyPrice"),
        QStringLiteral("rHoldShares")};
    return names;
}

StockeditController::StockeditController(StockeditServices services, QObject* parent)
    : BaseController(parent)
    , m_services(std::move(services)) {
    setFeedback(m_services.feedback);
    for (const QString& name : inputNames())
        m_inputs.insert(name, QString());
    m_baseline = m_inputs;
    m_suggestionTimer.setSingleShot(true);
    m_suggestionTimer.setInterval(200);
    connect(&m_suggestionTimer, &QTimer::timeout, this, [this] { updateSuggestions(); });
    updateFigures();
}

StockeditController::~StockeditController() = default;

std::shared_ptr<AppDatabase> StockeditController::database() {
    if (!m_db) {
        if (!m_services.databases || !m_services.databases->database())
            throw DatabaseError(QStringLiteral("Database not initialized"));
        m_db = m_services.databases->database();
    }
    return m_db;
}

// ---- opening and resuming -----------------------------------------------------------------------

void StockeditController::onInit(const QVariant& argument) {
    if (argument.metaType() == QMetaType::fromType<StockItem>()) {
        takeStoredRecord(argument.value<StockItem>(), true);
        return;
    }
    const QString text = argument.typeId() == QMetaType::QString ? argument.toString() : QString();
    if (!text.trimmed().isEmpty()) {
        setCodeText(text);
        QTimer::singleShot(m_openSearchMs, this, [this] { search(); });
    } else {
        QTimer::singleShot(m_openFocusMs, this, [this] { Q_EMIT requestCodeFocus(); });
    }
}

void StockeditController::onResume() {
    BaseController::onResume();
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
    if (!m_stored || !m_storedRecord)
        co_return;
    auto task = StockOps::getStockItemWithTagsByCode(*database(), m_storedRecord->code);
    const std::optional<StockItem> row = co_await alive(std::move(task));
    if (row)
        takeStoredRecord(*row, false);
}

// ---- code entry and suggestions -----------------------------------------------------------------

void StockeditController::setCodeText(const QString& text) {
    if (text == m_codeText)
        return;
    m_codeText = text;
    Q_EMIT codeTextChanged();
    m_suggestionTimer.start();
}

void StockeditController::setCodeFocused(bool focused) {
    m_codeFocused = focused;
    if (focused)
        updateSuggestions();
    else
        closeSuggestions();
}

QVariantList StockeditController::suggestions() const {
    QVariantList out;
    for (const auto& [code, text] : m_suggestions)
        out.append(QVariantMap{{QStringLiteral("code"), code}, {QStringLiteral("text"), text}});
    return out;
}

void StockeditController::setSuggestions(QList<std::pair<QString, QString>> list, bool open) {
    open = open && !list.isEmpty();
    if (list == m_suggestions && open == m_suggestionsOpen)
        return;
    m_suggestions = std::move(list);
    m_suggestionsOpen = open;
    Q_EMIT suggestionsChanged();
}

void StockeditController::updateSuggestions() {
    if (m_skipNextSuggestion) {
        m_skipNextSuggestion = false;
        closeSuggestions();
        return;
    }
    const QString text = m_codeText.trimmed();
    if (text.isEmpty() || !m_codeFocused || m_stored) {
        setSuggestions({}, false);
        return;
    }
    setSuggestions(m_services.searchNames ? m_services.searchNames(text)
                                          : QList<std::pair<QString, QString>>{},
                   true);
}

void StockeditController::closeSuggestions() {
    if (!m_suggestionsOpen)
        return;
    m_suggestionsOpen = false;
    Q_EMIT suggestionsChanged();
}

void StockeditController::selectSearchSuggestion(int index) {
    if (index < 0 || index >= m_suggestions.size())
        return;
    const QString code = m_suggestions.at(index).first;
    m_skipNextSuggestion = true;
    setCodeText(code);
    setSuggestions({}, false);
    search();
}

void StockeditController::clearStockNum() {
    setCodeText(QString());
    setSuggestions({}, false);
}

// ---- quote --------------------------------------------------------------------------------------

void StockeditController::search() {
    closeSuggestions();
    const QString code = m_codeText.trimmed();
    if (code.isEmpty()) {
        toast(vantora::tr(QStringLiteral("shurugupiaotishi")));
        return;
    }
    Q_EMIT requestClearFocus();
    launch(searchTask(code));
}

QCoro::Task<void> StockeditController::searchTask(QString code) {
    const int run = ++m_searchRun;
    if (!m_services.quotes)
        co_return;
    startLoading();
    auto stop = qScopeGuard([self = QPointer<StockeditController>(this)] {
        if (self)
            self->stopLoading();
    });
    auto request = m_services.quotes->requestStockData({code});
    const std::optional<QList<StockTxModel>> quotes = co_await alive(std::move(request));
    stop.dismiss();
    stopLoading();
    if (run != m_searchRun)
        co_return; // a newer search decides
    const StockTxModel found = quotes && !quotes->isEmpty() ? quotes->first() : StockTxModel{};

    if (m_stored && m_storedRecord) {
        // A stored stock keeps its last quote when the service fails or finds nothing: the row
        // is there, and the plan typed on it must stay savable.
        if (!found.found())
            co_return;
        setQuote(found);
        StockItemsCompanion basics;
        basics.id = m_storedRecord->id;
        basics.code = found.codeText();
        basics.marketType = found.marketTypeText();
        basics.name = found.nameText();
        basics.currentPrice = found.currentPrice;
        basics.totalMarketCap = found.totalMarketCap;
        basics.peRatioTtm = found.peRatioTtm;
        auto write = database()->run(StockOps::addStockOnConflictUpdateWithNoUpdateTime, basics);
        co_await alive(std::move(write));
        showWritesBeside();
        co_return;
    }

    // Not stored: what was typed in the form stays as it is, whatever the service said.
    setQuote(found);
    if (!found.found())
        co_return;
    auto lookup = StockOps::getStockItemWithTagsByCode(*database(), found.codeText());
    const std::optional<StockItem> row = co_await alive(std::move(lookup));
    if (row && !m_stored && m_quote.codeText() == row->code)
        takeStoredRecord(*row, true);
}

void StockeditController::setQuote(const StockTxModel& quote) {
    m_quote = quote;
    Q_EMIT quoteChanged();
    updateFigures();
    emitDirtyIfChanged();
}

QVariantMap StockeditController::card() const {
    return {
        {QStringLiteral("code"), cardValueText(m_quote.code)},
        {QStringLiteral("price"), cardValueText(m_quote.currentPrice)},
        {QStringLiteral("marketCap"), cardValueText(m_quote.totalMarketCap)},
        {QStringLiteral("peTtm"), cardValueText(m_quote.peRatioTtm)},
        {QStringLiteral("pbRatio"), cardValueText(m_quote.pbRatio)},
    };
}

// ---- stored record and form ---------------------------------------------------------------------

void StockeditController::takeStoredRecord(const StockItem& row, bool fill) {
    m_storedRecord = row;
    m_stored = true;
    setSuggestions({}, false);
    setAlias(row.alias.value_or(QString()));
    if (fill)
        fillForm();
    Q_EMIT storedChanged();
    emitDirtyIfChanged();
    Q_EMIT storedRecordTaken();
}

void StockeditController::fillForm() {
    if (!m_storedRecord) {
        for (const QString& name : inputNames())
            m_inputs.insert(name, QString());
        setAlias(QString());
    } else {
        const StockItem& row = *m_storedRecord;
        setCodeText(row.code);
        m_skipNextSuggestion = false;
        m_suggestionTimer.stop();
        const auto put = [this](const char* name, const std::optional<QString>& v) {
            m_inputs.insert(QLatin1String(name), v.value_or(QString()));
        };
        put("pPriceBuy", row.pPriceBuy);
        put("pPriceSale", row.pPriceSale);
        put("pPriceRemark", row.pPriceRemark);
        put("pMarketCapBuy", row.pMarketCapBuy);
        put("pMarketCapSale", row.pMarketCapSale);
        put("pMarketRemark", row.pMarketRemark);
        put("pPeTtmBuy", row.pPeTtmBuy);
        put("pPeTtmSale", row.pPeTtmSale);
        put("pPeTtmRemark", row.pPeTtmRemark);
        put("rAllRemark", row.rAllRemark);
        put("rEventRemark", row.rEventRemark);
        put("rBuyPrice", row.rBuyPrice);
        put("rHoldShares", row.rHoldShares);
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
    m_baseline = m_inputs;
    Q_EMIT inputsChanged();
    updateFigures();
}

void StockeditController::setInput(const QString& name, const QString& text) {
    if (!m_inputs.contains(name) || m_inputs.value(name).toString() == text)
        return;
    m_inputs.insert(name, text);
    Q_EMIT inputsChanged();
    updateFigures();
    emitDirtyIfChanged();
}

PlanInputTexts StockeditController::planInputs() const {
    return PlanInputTexts{
        .priceBuy = input(QStringLiteral("pPriceBuy")),
        .priceSale = input(QStringLiteral("pPriceSale")),
        .marketCapBuy = input(QStringLiteral("pMarketCapBuy")),
        .marketCapSale = input(QStringLiteral("pMarketCapSale")),
        .peTtmBuy = input(QStringLiteral("pPeTtmBuy")),
        .peTtmSale = input(QStringLiteral("pPeTtmSale")),
        .costPrice = input(QStringLiteral("rBuyPrice")),
        .holdShares = input(QStringLiteral("rHoldShares")),
    };
}

void StockeditController::updateFigures() {
    const PlanInputTexts in = planInputs();
    m_figures = computeStockeditFigures(in, m_quote);
    StockTxModelExt::setConditions(m_quote, in.marketCapBuy, in.marketCapSale, in.peTtmBuy,
                                   in.peTtmSale, in.priceBuy, in.priceSale);
    Q_EMIT figuresChanged();
}

QVariantMap StockeditController::figuresMap() const {
    const StockeditFigures& f = m_figures;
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

bool StockeditController::dirty() const {
    return m_inputs != m_baseline || (!m_stored && quoteFound());
}

void StockeditController::emitDirtyIfChanged() {
    const bool now = dirty();
    if (now != m_lastDirty) {
        m_lastDirty = now;
        Q_EMIT dirtyChanged();
    }
}

void StockeditController::markClean() {
    m_baseline = m_inputs;
    emitDirtyIfChanged();
}

// ---- save ---------------------------------------------------------------------------------------

StockItemsCompanion StockeditController::rowValues(const QDateTime& meetAt,
                                                   const QDateTime& nearAt) const {
    StockItemsCompanion row;
    row.code = m_quote.codeText();
    row.name = m_quote.nameText();
    row.marketType = m_quote.marketTypeText();
    row.currentPrice = m_quote.currentPrice;
    row.peRatioTtm = m_quote.peRatioTtm;
    row.totalMarketCap = m_quote.totalMarketCap;
    row.alias = textOrNull(m_alias);
    row.pPriceBuy = std::optional<QString>(input(QStringLiteral("pPriceBuy")));
    row.pPriceSale = std::optional<QString>(input(QStringLiteral("pPriceSale")));
    row.pPriceRemark = std::optional<QString>(input(QStringLiteral("pPriceRemark")));
    row.pMarketCapBuy = std::optional<QString>(input(QStringLiteral("pMarketCapBuy")));
    row.pMarketCapSale = std::optional<QString>(input(QStringLiteral("pMarketCapSale")));
    row.pMarketRemark = std::optional<QString>(input(QStringLiteral("pMarketRemark")));
    row.pPeTtmBuy = std::optional<QString>(input(QStringLiteral("pPeTtmBuy")));
    row.pPeTtmSale = std::optional<QString>(input(QStringLiteral("pPeTtmSale")));
    row.pPeTtmRemark = std::optional<QString>(input(QStringLiteral("pPeTtmRemark")));
    row.rAllRemark = std::optional<QString>(input(QStringLiteral("rAllRemark")));
    row.rEventRemark = std::optional<QString>(input(QStringLiteral("rEventRemark")));
    row.rBuyPrice = std::optional<QString>(input(QStringLiteral("rBuyPrice")));
    row.rHoldShares = std::optional<QString>(input(QStringLiteral("rHoldShares")));
    row.cMeetUpdateAt = meetAt;
    row.cNearUpdateAt = nearAt;
    const ConditionFlags flags = StockTxModelExt::flags(m_quote);
    row.cPriceCondition = qint64(flags.price);
    row.cMarketCapCondition = qint64(flags.marketCap);
    row.cPeTtmCondition = qint64(flags.peTtm);
    return row;
}

void StockeditController::save(bool isBack) {
    Q_EMIT requestClearFocus();
    launch(saveTask(isBack));
}

QCoro::Task<void> StockeditController::saveTask(bool isBack) {
    if (m_quote.codeText().isEmpty()) {
        toast(vantora::tr(QStringLiteral("shurugupiaotishi")));
        co_return;
    }
    // One save at a time: a second click while the first runs would insert the code twice.
    if (m_saving)
        co_return;
    m_saving = true;
    Q_EMIT savingChanged();
    auto done = qScopeGuard([self = QPointer<StockeditController>(this)] {
        if (!self)
            return;
        self->m_saving = false;
        Q_EMIT self->savingChanged();
        Q_EMIT self->saveFinished();
    });

    auto db = database();
    updateFigures();
    const QVariantMap savedInputs = m_inputs;
    const StockTxModel quote = m_quote;
    const ConditionFlags flags = StockTxModelExt::flags(quote);
    const QDateTime now = clock::now();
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
        return std::optional<QString>(savedInputs.value(QLatin1String(name)).toString());
    };
    const PlanPointTexts points{point("pPriceBuy"),     point("pPriceSale"),
                                point("pMarketCapBuy"), point("pMarketCapSale"),
                                point("pPeTtmBuy"),     point("pPeTtmSale")};
    const CurrentValueTexts values{quote.currentPrice, quote.totalMarketCap, quote.peRatioTtm};
    const MeetStockContext stock{
        quote.codeText(), quote.nameText(), m_storedRecord ? int(m_storedRecord->rHoldStatus) : 0,
        m_figures.sharesPositive, m_services.holdFilter ? m_services.holdFilter() : true};
    const bool wasStored = m_stored && m_storedRecord;
    StockSaveRequest request{
        .values = rowValues(times.meetUpdateAt, times.nearUpdateAt),
        .storedId = wasStored ? std::optional<qint64>(m_storedRecord->id) : std::nullopt,
        .alerts = StockSave::alertsOf(points, values, flags, stock),
        .now = now,
    };
    auto write = StockSave::run(*db, std::move(request));
    co_await alive(std::move(write));
    m_baseline = savedInputs;
    emitDirtyIfChanged();
    toast(tr2("baochun", "success"));
    if (!isBack)
        showWritesBeside();
    if (isBack) {
        m_baseline = m_inputs;
        leaveScreen();
        co_return;
    }
    // Read the row back: the first save makes the screen a stored stock, a later one keeps the
    // stored flags and times the next save compares with.
    auto readBack = StockOps::getStockItemWithTagsByCode(*db, quote.codeText());
    const std::optional<StockItem> row = co_await alive(std::move(readBack));
    if (row) {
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
    if (m_leaving)
        return;
    m_leaving = true;
    closeSuggestions();
    if (m_services.navigator)
        m_services.navigator->back();
}

bool StockeditController::mayLeave() {
    if (m_leaving || !dirty())
        return true;
    // The question takes the keys itself and, answered with "cancel", gives them back to the
    // input they came from.
    if (!m_services.askUnsaved)
        return true;
    QPointer<StockeditController> self(this);
    m_services.askUnsaved(
        [self] {
            if (self)
                self->save(true);
        },
        [self] {
            if (!self)
                return;
            self->m_baseline = self->m_inputs;
            // Once the question has closed: a back while it is open would only close it.
            QTimer::singleShot(0, self, [self] {
                if (self)
                    self->leaveScreen();
            });
        });
    return false;
}

void StockeditController::clickBack() {
    if (mayLeave())
        leaveScreen();
}

} // namespace vantora

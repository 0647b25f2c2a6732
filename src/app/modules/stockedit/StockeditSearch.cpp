// The editor's code entry: the typed code with its directory suggestions, and the quote search
// for it (a stored stock keeps its quote when the service finds nothing).
#include "modules/stockedit/StockeditController.h"

#include "common/database/AppDatabase.h"
#include "common/database/StockOps.h"
#include "common/https/LxApi.h"
#include "common/langs/TranslationLibrary.h"

#include <QCoro/QCoroTask>

namespace vantora {

// ---- code entry and suggestions -----------------------------------------------------------------

void StockeditController::setCodeText(const QString& text) {
    if (text == m_codeText)
        return;
    m_codeText = text;
    Q_EMIT codeTextChanged();
    setCodeProblem(QString(), m_notFoundCode);
    m_suggestionTimer.start();
}

void StockeditController::setCodeProblem(const QString& problemKey, const QString& notFound) {
    if (problemKey == m_codeProblem && notFound == m_notFoundCode)
        return;
    m_codeProblem = problemKey;
    m_notFoundCode = notFound;
    Q_EMIT codeProblemChanged();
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
    const QString code = LxApi::typedCodeText(m_codeText);
    if (code.isEmpty()) {
        toastKeys({"shurugupiaotishi"});
        return;
    }
    // Text no code looks like is not sent: the field says so and keeps the keys.
    if (!LxApi::canBeStockCode(code)) {
        setCodeProblem(QStringLiteral("bushigupiaodaima"), QString());
        return;
    }
    Q_EMIT requestClearFocus();
    launch(searchTask(code));
}

QCoro::Task<void> StockeditController::searchTask(QString code) {
    const int run = ++m_searchRun;
    code = LxApi::typedCodeText(code);
    if (!m_services.quotes || !LxApi::canBeStockCode(code))
        co_return;
    setCodeProblem(QString(), QString());
    auto loading = holdLoading();
    auto request = m_services.quotes->requestStockData({code});
    const std::optional<QList<StockTxModel>> quotes = co_await alive(std::move(request));
    loading.release();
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
        basics.code = m_storedRecord->code; // a reply never renames a stored row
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

    // Not stored: what was typed in the form stays as it is, whatever the service said. A
    // reply without the code means the service does not know it (a failed request has said
    // why already).
    setQuote(found);
    if (!found.found()) {
        if (quotes)
            setCodeProblem(QString(), code);
        co_return;
    }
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

} // namespace vantora

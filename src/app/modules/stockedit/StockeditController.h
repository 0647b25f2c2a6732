#pragma once

#include "common/core/BaseController.h"
#include "common/database/Records.h"
#include "model/StockTxModel.h"
#include "modules/stockedit/StockeditExtLinks.h"
#include "modules/stockedit/StockeditFigures.h"
#include "modules/stockedit/StockeditForm.h"
#include "modules/stockedit/StockeditTrades.h"

#include <QCoro/QCoroTask>

#include <QTimer>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace vantora {

class AppDatabase;
class DatabaseManager;
class LxApi;
class LxCache;
class Navigator;
class RichTextClipboard;
class StockeditExtLinks;
class StockeditTrades;

// What the stock editor works with, handed in by its binding (tests hand in their own).
struct StockeditServices {
    DatabaseManager* databases = nullptr; // the current database
    LxApi* quotes = nullptr;              // the live quote
    Navigator* navigator = nullptr;       // leaving, the note screen, other stocks
    UserFeedback* feedback = nullptr;     // toasts, questions and the loading indicator
    // Directory suggestions for a typed code: (code, display text) pairs.
    std::function<QList<std::pair<QString, QString>>(const QString&)> searchNames;
    // The "filter alerts by holding" setting.
    std::function<bool()> holdFilter;
    // The "near a plan point" distance setting.
    std::function<double()> nearBSPoint;
    // Opens a web address (http or https) for the user.
    std::function<void(const QString& url)> openWebLink;
    RichTextClipboard* clipboard = nullptr; // the code copied from the card
    LxCache* cache = nullptr;               // the notes whose web images the user allowed
};

// The stock editor ("/stockedit"): code entry with directory suggestions, the live quote, the plan
// and holding record with their figures, save with its alert checks, and the operations on a
// stored stock (holding, collect, hold status, alias, delete and restore).
//
// Operations that need a stored stock go through one helper (requireStored): on a stock that is
// not stored yet it asks to save first, saves, and then runs the operation again from the start.
class StockeditController : public vantora::BaseController {
    Q_OBJECT
    // --- code entry --------------------------------------------------------------------------
    Q_PROPERTY(QString codeText READ codeText WRITE setCodeText NOTIFY codeTextChanged)
    Q_PROPERTY(QVariantList suggestions READ suggestions NOTIFY suggestionsChanged)
    Q_PROPERTY(bool suggestionsOpen READ suggestionsOpen NOTIFY suggestionsChanged)
    // Why the typed text was not searched (a text key: it cannot be a code); empty otherwise.
    // Typing clears it.
    Q_PROPERTY(QString codeProblem READ codeProblem NOTIFY codeProblemChanged)
    // The code of the last search that the quote service did not know; empty once a quote is
    // found or another search starts.
    Q_PROPERTY(QString notFoundCode READ notFoundCode NOTIFY codeProblemChanged)
    // --- quote ---------------------------------------------------------------------------------
    Q_PROPERTY(bool quoteFound READ quoteFound NOTIFY quoteChanged)
    Q_PROPERTY(QString quoteName READ quoteName NOTIFY quoteChanged)
    Q_PROPERTY(QString quoteCode READ quoteCode NOTIFY quoteChanged)
    Q_PROPERTY(QString quoteCurrentPrice READ quoteCurrentPrice NOTIFY quoteChanged)
    // The card's values as shown ("--" for a missing or zero value): code, price, marketCap,
    // peTtm, pbRatio, and the current values under the plan rows.
    Q_PROPERTY(QVariantMap card READ card NOTIFY quoteChanged)
    Q_PROPERTY(bool peRowShown READ peRowShown NOTIFY quoteChanged)
    // --- stored row ----------------------------------------------------------------------------
    Q_PROPERTY(bool stored READ stored NOTIFY storedChanged)
    Q_PROPERTY(qint64 storedId READ storedId NOTIFY storedChanged)
    Q_PROPERTY(QString stockCode READ stockCode NOTIFY storedChanged)
    Q_PROPERTY(QString noteText READ noteText NOTIFY storedChanged)
    // Whether the stored note's web images are fetched: only once the user asked, per stock.
    Q_PROPERTY(bool noteWebImages READ noteWebImages NOTIFY noteWebImagesChanged)
    Q_PROPERTY(QString title READ title NOTIFY storedChanged)
    Q_PROPERTY(bool opBuy READ opBuy NOTIFY storedChanged)
    Q_PROPERTY(bool opCollect READ opCollect NOTIFY storedChanged)
    Q_PROPERTY(bool opDelete READ opDelete NOTIFY storedChanged)
    Q_PROPERTY(int holdStatus READ holdStatus NOTIFY storedChanged)
    Q_PROPERTY(QString tagNames READ tagNames NOTIFY storedChanged)
    Q_PROPERTY(QString alias READ alias NOTIFY aliasChanged)
    // --- form ----------------------------------------------------------------------------------
    // The 13 plan and record inputs (pPriceBuy, ..., rHoldShares), as typed.
    Q_PROPERTY(vantora::StockeditForm* form READ form CONSTANT)
    // The figures of StockeditFigures by field name, plus their texts (priceYieldText, ...).
    Q_PROPERTY(QVariantMap figures READ figuresMap NOTIFY figuresChanged)
    // The plan's condition summary (letters B and S mark buy and sell).
    Q_PROPERTY(QString conditionInfo READ conditionInfo NOTIFY figuresChanged)
    // Something typed differs from what is stored (or a found stock is not stored yet).
    // The trades section (StockeditTrades) and the outside-page buttons (StockeditExtLinks).
    Q_PROPERTY(vantora::StockeditTrades* trades READ trades CONSTANT)
    Q_PROPERTY(vantora::StockeditExtLinks* extLinks READ extLinks CONSTANT)
    Q_PROPERTY(bool dirty READ dirty NOTIFY dirtyChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
public:
    explicit StockeditController(StockeditServices services, QObject* parent = nullptr);
    ~StockeditController() override;

    // Starts the editor for its route argument: a StockItem (edit it), a text (a typed code,
    // searched shortly after) or nothing (new, the code field gets the focus).
    void onInit(const QVariant& argument);
    // Takes the trades section and the outside-page buttons (owned from now on) and keeps them
    // in step with the stored record and the quote. Before onInit, so the views find them.
    void attachSections(StockeditTrades* trades, StockeditExtLinks* extLinks);
    StockeditTrades* trades() const;
    StockeditExtLinks* extLinks() const;
    void onResume() override;

    QString codeText() const { return m_codeText; }
    void setCodeText(const QString& text);
    QVariantList suggestions() const;
    bool suggestionsOpen() const { return m_suggestionsOpen; }
    QString codeProblem() const { return m_codeProblem; }
    QString notFoundCode() const { return m_notFoundCode; }
    Q_INVOKABLE void setCodeFocused(bool focused);

    const StockTxModel& quote() const { return m_quote; }
    bool quoteFound() const { return !m_quote.codeText().isEmpty(); }
    QString quoteName() const { return m_quote.nameText(); }
    QString quoteCode() const { return m_quote.codeText(); }
    QString quoteCurrentPrice() const { return m_quote.currentPriceText(); }
    QVariantMap card() const;
    bool peRowShown() const { return vantora::peRowShown(m_quote); }

    const std::optional<StockItem>& storedRecord() const { return m_storedRecord; }
    bool stored() const { return m_stored; }
    qint64 storedId() const { return m_storedRecord ? m_storedRecord->id : 0; }
    QString stockCode() const;
    QString noteText() const;
    QString title() const;
    bool opBuy() const { return m_storedRecord && m_storedRecord->opBuy; }
    bool opCollect() const { return m_storedRecord && m_storedRecord->opCollect; }
    bool opDelete() const { return m_storedRecord && m_storedRecord->opDelete; }
    int holdStatus() const { return m_storedRecord ? int(m_storedRecord->rHoldStatus) : 0; }
    QString tagNames() const;
    QString alias() const { return m_alias; }

    StockeditForm* form() const { return m_form; }
    // The input `name` of the form (see StockeditForm).
    QString input(const QString& name) const { return m_form->value(name); }
    void setInput(const QString& name, const QString& text);
    const StockeditFigures& figures() const { return m_figures; }
    QVariantMap figuresMap() const;
    QString conditionInfo() const;
    bool dirty() const;
    bool saving() const { return m_saving.isSet(); }

    // --- operations ----------------------------------------------------------------------------
    Q_INVOKABLE void search();
    Q_INVOKABLE void save(bool isBack = true);
    Q_INVOKABLE void clearStockNum();
    Q_INVOKABLE void selectSearchSuggestion(int index);
    Q_INVOKABLE void closeSuggestions();
    // Asks for the alias (a prompt of the kit) and saves it.
    Q_INVOKABLE void showAliasDialog();
    // Saves `text` as the alias: false (and a toast) when it is too long.
    bool submitAlias(const QString& text);
    Q_INVOKABLE void clickHoldStatus(int value);
    Q_INVOKABLE void clickOpBuy();
    Q_INVOKABLE void clickOpCollect();
    Q_INVOKABLE void clickOpDelete();
    Q_INVOKABLE void clickOpRestore();
    Q_INVOKABLE void refreshTags();
    Q_INVOKABLE void cancelUIoP() { Q_EMIT requestClearFocus(); }
    // Puts the quote's code on the clipboard.
    Q_INVOKABLE void copyCode();

    // --- trades, note and links (their sections are views of their own) -----------------------
    Q_INVOKABLE void showAddTradeDialog();
    Q_INVOKABLE void saveHoldingToTrade();
    Q_INVOKABLE void clickPushNote();
    Q_INVOKABLE void handleLinkTap(const QString& target);
    bool noteWebImages() const;
    // The user asked for the note's web images: they are fetched, now and whenever it opens.
    Q_INVOKABLE void allowNoteWebImages();

    // --- leaving -------------------------------------------------------------------------------
    // The user's back command asks first when something typed is unsaved (mayLeave, the kit's
    // guard): save and leave, drop it and leave, or stay.
    bool hasUnsavedChanges() const override { return !m_leaving && dirty(); }
    // The back action of the view (app bar, Escape): asks like mayLeave, then leaves.
    Q_INVOKABLE void clickBack();

    // Tasks behind the operations, for tests and callers that wait.
    QCoro::Task<void> searchTask(QString code);
    QCoro::Task<void> saveTask(bool isBack);
    QCoro::Task<void> saveAliasTask(QString alias);
    QCoro::Task<void> refreshTagsTask();
    QCoro::Task<void> toggleTask(QString which, int value);
    QCoro::Task<void> restoreTask();
    QCoro::Task<void> deleteForGoodTask(StockItem row);

    // Delays of the route arguments (tests shorten them).
    void setOpenDelaysMs(int searchMs, int focusMs) {
        m_openSearchMs = searchMs;
        m_openFocusMs = focusMs;
    }
    void setSuggestionDelayMs(int ms) { m_suggestionTimer.setInterval(ms); }

Q_SIGNALS:
    void codeTextChanged();
    void suggestionsChanged();
    void codeProblemChanged();
    void quoteChanged();
    void storedChanged();
    void noteWebImagesChanged();
    void aliasChanged();
    void figuresChanged();
    void dirtyChanged();
    void savingChanged();
    // A save ended (stored or not).
    void saveFinished();
    // Every time a stored record is taken (opened with one, found by a search, read back after
    // the first save, re-read on return): the trades and the note preview follow it.
    void storedRecordTaken();

    // Requests to the view.
    void requestCodeFocus();
    void requestClearFocus();
    // The input `name` of the form takes the focus (a save refused what it holds).
    void requestInputFocus(const QString& name);
    // The trade dialog for a new trade with these defaults (empty map: none).
    void tradeDialogRequested(const QVariantMap& defaults);

protected:
    void saveAndLeave() override { save(true); }
    void discardAndLeave() override;
    // Before the application closes: the editor's save, staying on the screen.
    QCoro::Task<bool> saveBeforeClose() override;

private:
    // Runs `operation` when the stock is stored; otherwise asks to save first (title: the text
    // key of the operation), and after the save runs it again from the start.
    void requireStored(const QString& titleKey, std::function<void()> operation);
    QCoro::Task<void> saveThenRetry(QString titleKey, std::function<void()> operation);
    QCoro::Task<void> openTappedLink(QString target);
    QCoro::Task<void> askAliasTask();
    // Whether the alias fits; a toast says why not.
    bool aliasFits(const QString& text);
    void updateSuggestions();
    void setSuggestions(QList<std::pair<QString, QString>> list, bool open);
    void setCodeProblem(const QString& problemKey, const QString& notFoundCode);
    void setQuote(const StockTxModel& quote);
    // Takes `row` as the stored record; `fillForm` also puts its values into the form.
    void takeStoredRecord(const StockItem& row, bool fillForm);
    void fillForm();
    void updateFigures();
    void setAlias(const QString& alias);
    void markClean();
    void emitDirtyIfChanged();
    // The list beside the editor on a wide window reads again what a write changed.
    void showWritesBeside();
    void leaveScreen();
    PlanInputTexts planInputs() const;
    // A save of a form with a refused number says which input and why (true then) and puts
    // the focus there.
    bool refuseUnreadableInput();
    StockItemsCompanion rowValues(const QDateTime& meetAt, const QDateTime& nearAt) const;

    StockeditServices m_services;
    QString m_codeText;
    bool m_codeFocused = false;
    bool m_skipNextSuggestion = false;
    QList<std::pair<QString, QString>> m_suggestions;
    bool m_suggestionsOpen = false;
    QString m_codeProblem;
    QString m_notFoundCode;
    QTimer m_suggestionTimer;
    StockTxModel m_quote;
    std::optional<StockItem> m_storedRecord;
    bool m_stored = false;
    QString m_alias;
    StockeditForm* m_form;
    // The inputs as last filled from or saved to the database.
    StockeditForm::Values m_baseline;
    bool m_lastDirty = false;
    StockeditFigures m_figures;
    // Set while a save runs; saveFinished follows its end.
    JobFlag m_saving;
    bool m_firstResume = true;
    bool m_leaving = false;
    int m_searchRun = 0;
    int m_openSearchMs = 300;
    int m_openFocusMs = 500;
    StockeditTrades* m_trades = nullptr;
    StockeditExtLinks* m_extLinks = nullptr;
};

} // namespace vantora

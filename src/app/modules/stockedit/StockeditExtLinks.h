#pragma once

#include "common/core/BaseController.h"
#include "common/web/ExtLinkPickerModel.h"
#include "common/web/StockExtLinks.h"
#include "common/web/WebPageArgs.h"

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace vantora {

class LxCache;

// What the editor's outside-link buttons work with.
struct StockeditExtLinksServices {
    LxCache* cache = nullptr;         // the chosen links and their order
    UserFeedback* feedback = nullptr; // toasts and questions
    // Shows one page (LinkOpener::openPage); true when it was handed on.
    std::function<QCoro::Task<bool>(WebPageArgs)> openPage;
    // Puts an address on the clipboard (offered when no browser could show a page); may be empty.
    std::function<void(const QString& address)> copyAddress;
    // The address or page text of a link for a code; StockExtLinks::buildLoadResource when empty.
    std::function<QCoro::Task<ExtLinkResource>(StockExtLink, QString)> loadResource;
};

// The stock editor's buttons of outside stock pages and the picker that chooses them. The editor
// tells it the quote's code and the stored code; it says whether the buttons show (mainland
// A-shares only), opens a page for the quote's code and keeps the chosen links.
class StockeditExtLinks : public vantora::BaseController {
    Q_OBJECT
    // The chosen links in their order: maps of linkId, name and icon.
    Q_PROPERTY(QVariantList links READ links NOTIFY linksChanged FINAL)
    Q_PROPERTY(QString code READ code NOTIFY codeChanged FINAL)
    // The link buttons show for a mainland A-share (the quote's code, else the stored one).
    Q_PROPERTY(bool showLinks READ showLinks NOTIFY codeChanged FINAL)
public:
    explicit StockeditExtLinks(StockeditExtLinksServices services, QObject* parent = nullptr);
    ~StockeditExtLinks() override;

    QVariantList links() const;
    QStringList selectedIds() const { return m_selected; }
    QString code() const { return m_code; }
    bool showLinks() const;

    // The code of the current quote (empty when none).
    Q_INVOKABLE void setCode(const QString& code);
    // The code of the stored stock (empty for a new one).
    Q_INVOKABLE void setStoredCode(const QString& code);
    // Loads the chosen links (when the editor opens).
    Q_INVOKABLE void loadSelected();

    // Opens the page of link `id` for the quote's code.
    Q_INVOKABLE void openExtLink(const QString& id);
    QCoro::Task<void> openExtLinkTask(QString id);
    // Opens the picker; what it saves becomes the buttons.
    Q_INVOKABLE void showExtLinkPicker();
    // The picker's rows while it is open (the last one opened).
    ExtLinkPickerModel* picker() const { return m_picker; }

Q_SIGNALS:
    void linksChanged();
    void codeChanged();
    // The view drops the input focus (before a page or the picker opens).
    void requestClearFocus();
    // The view shows the picker dialog over these rows.
    void requestShowPicker(vantora::ExtLinkPickerModel* model);

private:
    void setSelected(const QStringList& ids);

    StockeditExtLinksServices m_services;
    QStringList m_selected;
    QString m_code;
    QString m_storedCode;
    // A child of this object, replaced (and the old one deleted) when the picker opens again.
    ExtLinkPickerModel* m_picker = nullptr;
};

} // namespace vantora

/*
 * Turns the chosen link ids into button data, decides from the codes whether the buttons show, and
 * opens a link's page in a coroutine. Opening runs through the injected services: loadResource
 * makes the content for a link and code, openPage shows it, and copyAddress is the fallback for an
 * address. The picker leads back into the same object: what it saves replaces m_selected, and its
 * previews take the same opening path as the buttons.
 */
#include "modules/stockedit/StockeditExtLinks.h"

#include "common/core/LxCache.h"
#include "common/langs/TranslationLibrary.h"
#include "common/web/ExtLinkPickerModel.h"

#include <QQmlEngine>

namespace vantora {

StockeditExtLinks::StockeditExtLinks(StockeditExtLinksServices services, QObject* parent)
    : BaseController(parent)
    , m_services(std::move(services)) {
    setFeedback(m_services.feedback);
    // Filled in here so that openExtLinkTask can call loadResource unchecked. The other two
    // functions get no default and are tested where they are used.
    if (!m_services.loadResource)
        m_services.loadResource = &StockExtLinks::buildLoadResource;
    loadSelected();
}

StockeditExtLinks::~StockeditExtLinks() = default;

QVariantList StockeditExtLinks::links() const {
    QVariantList out;
    for (const QString& id : m_selected) {
        const std::optional<StockExtLink> link = StockExtLinks::byId(id);
        // An id that byId does not know is skipped, so this list can be shorter than
        // selectedIds().
        if (link)
            out.append(QVariantMap{
                {QStringLiteral("linkId"), link->id},
                {QStringLiteral("name"), link->label},
                {QStringLiteral("icon"), link->icon},
            });
    }
    return out;
}

bool StockeditExtLinks::showLinks() const {
    return StockExtLinks::isAStock(m_code.isEmpty() ? m_storedCode : m_code);
}

void StockeditExtLinks::setCode(const QString& code) {
    if (code == m_code)
        return;
    m_code = code;
    Q_EMIT codeChanged();
}

void StockeditExtLinks::setStoredCode(const QString& code) {
    if (code == m_storedCode)
        return;
    m_storedCode = code;
    // code() has not changed, but showLinks falls back to the stored code and shares this signal.
    Q_EMIT codeChanged();
}

void StockeditExtLinks::loadSelected() {
    LxCache* cache = m_services.cache;
    // The order comes first because the selection is worked out against it. Without a cache both
    // lists are passed as missing.
    const QStringList ordered = StockExtLinks::orderedIdsFrom(
        cache ? cache->getList(StockExtLinks::orderKey()) : std::nullopt);
    setSelected(StockExtLinks::selectedIdsFrom(
        ordered, cache ? cache->getList(StockExtLinks::selectionKey()) : std::nullopt));
}

void StockeditExtLinks::setSelected(const QStringList& ids) {
    // The comparison includes the order, so the same ids rearranged count as a change and the
    // buttons follow.
    if (ids == m_selected)
        return;
    m_selected = ids;
    Q_EMIT linksChanged();
}

void StockeditExtLinks::openExtLink(const QString& id) {
    launch(openExtLinkTask(id));
}

// The id is taken by value: the coroutine can outlive the caller's string once it suspends.
QCoro::Task<void> StockeditExtLinks::openExtLinkTask(QString id) {
    Q_EMIT requestClearFocus();
    // Only the quote's code counts here, without the fallback of showLinks. The copy also keeps
    // this opening on one code if setCode runs while it waits.
    const QString code = m_code.trimmed();
    if (code.isEmpty()) {
        toastKeys({"shurugupiaotishi"});
        co_return;
    }
    const std::optional<StockExtLink> link = StockExtLinks::byId(id);
    if (!link)
        co_return;
    auto building = m_services.loadResource(*link, code);
    const ExtLinkResource resource = co_await alive(std::move(building));
    switch (resource.status) {
    case ExtLinkResource::Status::LoadFailed:
        toastKeys({"jiazashibai"});
        co_return;
    case ExtLinkResource::Status::Unsupported:
        toastKeys({"zanshibuzhichi"});
        co_return;
    case ExtLinkResource::Status::Ready:
        break;
    }
    if (!m_services.openPage)
        co_return;
    auto opening = m_services.openPage(WebPageArgs{link->label, resource.type, resource.content});
    const bool opened = co_await alive(std::move(opening));
    if (opened)
        co_return;
    // Nothing could show the page (no browser, no room for the file): say so, and for an address
    // offer to copy it, so it can be opened elsewhere. Never a button that does nothing.
    if (resource.type != WebViewType::URL || !m_services.copyAddress) {
        toastKeys({"meiyouliulanqi"});
        co_return;
    }
    const QString address = resource.content;
    auto asking = confirm(vantora::tr(QStringLiteral("meiyouliulanqi")),
                          vantora::tr(QStringLiteral("fuzhiyemiandizhi")),
                          vantora::tr(QStringLiteral("fuzhidizhi")));
    if (co_await alive(std::move(asking)) != Answer::Confirmed)
        co_return;
    m_services.copyAddress(address);
    toastKeys({"yifuzhi"});
}

void StockeditExtLinks::showExtLinkPicker() {
    Q_EMIT requestClearFocus();
    // Deletion waits for the event loop, so a picker that is still emitting or still shown is not
    // destroyed under its user.
    if (m_picker)
        m_picker->deleteLater();
    auto* picker = new ExtLinkPickerModel(m_services.cache, this);
    // The parent decides the picker's lifetime; the QML engine must not garbage-collect it.
    QQmlEngine::setObjectOwnership(picker, QQmlEngine::CppOwnership);
    connect(picker, &ExtLinkPickerModel::saved, this, &StockeditExtLinks::setSelected);
    connect(picker, &ExtLinkPickerModel::previewRequested, this, &StockeditExtLinks::openExtLink);
    // Set before the signal, so a handler that asks picker() gets the new rows.
    m_picker = picker;
    Q_EMIT requestShowPicker(picker);
}

} // namespace vantora

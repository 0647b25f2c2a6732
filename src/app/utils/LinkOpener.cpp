#include "utils/LinkOpener.h"

#include "common/core/UserFeedback.h"
#include "common/langs/TranslationLibrary.h"
#include "common/web/PageFiles.h"
#include "platform/NativeServices.h"

#include <QCoro/QCoroFuture>
#include <QLoggingCategory>
#include <QPointer>
#include <QtConcurrent>

Q_LOGGING_CATEGORY(lcLinks, "vantora.web.links")

namespace vantora {

LinkOpener::LinkOpener(LinkOpenerServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services)) {
    if (!m_services.pages)
        m_services.pages = std::make_shared<PageFiles>();
}

LinkOpener::~LinkOpener() = default;

std::optional<QUrl> LinkOpener::webAddress(const QString& link) {
    const QString text = link.trimmed();
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        return std::nullopt;
    // A browser asks nothing before using a name and password in an address; links from notes
    // and stored codes never need them.
    if (!url.userInfo().isEmpty())
        return std::nullopt;
    // Handed on in its encoded form: spaces, quotes and control characters cannot reach the
    // command line of the program that starts the browser as anything but part of the address.
    return QUrl::fromEncoded(url.toEncoded(), QUrl::StrictMode);
}

void LinkOpener::toast(const QString& key) {
    UserFeedback* feedback = m_services.feedback ? m_services.feedback() : nullptr;
    if (feedback)
        feedback->toast(vantora::tr(key));
}

bool LinkOpener::openAddress(const WebPageArgs& page, const QUrl& address) {
    if (m_services.webView && m_services.webView->embedded())
        return m_services.webView->openUrl(address, page.title);
    return m_services.launcher && m_services.launcher->launch(address);
}

QCoro::Task<bool> LinkOpener::openLinkInAppWebView(QString href) {
    const std::optional<WebPageArgs> page = webPageArgsForLink(href);
    if (!page || !webAddress(page->content)) {
        toast(QStringLiteral("linkInvalid"));
        co_return false;
    }
    auto task = openPage(*page);
    co_return co_await task;
}

QCoro::Task<bool> LinkOpener::openPage(WebPageArgs page) {
    if (page.type == WebViewType::URL) {
        const std::optional<QUrl> address = webAddress(page.content);
        if (!address) {
            qCDebug(lcLinks) << "not a web address, not opened:" << page.content.left(200);
            co_return false;
        }
        const bool opened = openAddress(page, *address);
        if (opened)
            Q_EMIT pageOpened(page);
        co_return opened;
    }

    if (m_services.webView && m_services.webView->embedded()) {
        const bool opened = m_services.webView->openHtml(page.content, page.title);
        if (opened)
            Q_EMIT pageOpened(page);
        co_return opened;
    }
    // The browser needs the page as a file. Written off the UI thread.
    std::shared_ptr<PageFiles> pages = m_services.pages;
    QPointer<LinkOpener> self(this);
    QFuture<QString> writing =
        QtConcurrent::run([pages, html = page.content] { return pages->write(html); });
    const QString path = co_await writing;
    if (!self) // the program is quitting; the file goes with its folder
        co_return false;
    if (path.isEmpty()) {
        qCWarning(lcLinks) << "a built page could not be written to" << pages->root();
        co_return false;
    }
    const bool opened = m_services.launcher && m_services.launcher->openLocalPage(path);
    if (opened)
        Q_EMIT pageOpened(page);
    co_return opened;
}

void LinkOpener::openLink(const QString& href) {
    QCoro::connect(openLinkInAppWebView(href), this, [](bool) {});
}

QCoro::Task<int> LinkOpener::removeStalePages() {
    std::shared_ptr<PageFiles> pages = m_services.pages;
    QFuture<int> removing = QtConcurrent::run([pages] { return pages->removeStale(); });
    co_return co_await removing;
}

void LinkOpener::removePages() {
    m_services.pages->clear();
}

} // namespace vantora

#pragma once

#include "common/web/WebPageArgs.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace vantora {

class PageFiles;
class UrlLauncher;
class UserFeedback;
class WebViewService;

// What the link opener works with, handed in by whoever builds it.
struct LinkOpenerServices {
    UrlLauncher* launcher = nullptr;         // the default browser
    WebViewService* webView = nullptr;       // the in-app web page, where the build has one
    std::function<UserFeedback*()> feedback; // toasts (the hud comes after the opener)
    std::shared_ptr<PageFiles> pages;        // where built pages are written
};

// Opens outside pages: ordinary web links, the outside stock pages and the pages the app builds
// (a local page with the stock code filled in).
//
// Where the build has an embedded web view, pages open in it. Otherwise web addresses go to the
// default browser, and nothing but an http(s) address with a host ever reaches it from a link
// (no "file:", "javascript:", local programs or option-like arguments). A built page is written
// to a file of its own in a folder only this user can enter, off the UI thread, and shown from
// there; those files go when the program quits (see PageFiles).
class LinkOpener : public QObject {
    Q_OBJECT
public:
    explicit LinkOpener(LinkOpenerServices services, QObject* parent = nullptr);
    ~LinkOpener() override;

    // The address a link stands for when it is one the browser may be handed: the trimmed text
    // parsed strictly, scheme http or https, a host, no user name or password. Otherwise none.
    static std::optional<QUrl> webAddress(const QString& link);

    // An ordinary web link tapped in a note: opens it, or shows "linkInvalid" and opens nothing.
    // True when the page was handed on.
    QCoro::Task<bool> openLinkInAppWebView(QString href);
    // One page: an address (only a web address opens) or the text of a page.
    QCoro::Task<bool> openPage(WebPageArgs page);

    // For views: the same, without waiting.
    Q_INVOKABLE void openLink(const QString& href);

    // Removes the page files of runs that ended without cleaning up (done once, at start, off
    // the UI thread); the task ends when they are gone.
    QCoro::Task<int> removeStalePages();
    // Removes every page file this run wrote (the program quits).
    void removePages();

    PageFiles* pages() const { return m_services.pages.get(); }

Q_SIGNALS:
    // A page was handed to the browser or the embedded view.
    void pageOpened(const vantora::WebPageArgs& page);

private:
    void toast(const QString& key);
    bool openAddress(const WebPageArgs& page, const QUrl& address);

    LinkOpenerServices m_services;
};

} // namespace vantora

#pragma once

#include <QString>

#include <optional>

namespace vantora {

// What an in-app web page shows: an address, or the text of a page.
enum class WebViewType { URL, HTMLTEXT };

// The arguments of one in-app web page.
struct WebPageArgs {
    QString title;
    WebViewType type = WebViewType::URL;
    QString content;

    bool operator==(const WebPageArgs&) const = default;
};

// The page for an ordinary web link tapped in a note, or none when the link is not an http(s)
// address with a host (the caller then shows "linkInvalid"). Long links are cut to 40 characters
// and "..." for the title.
std::optional<WebPageArgs> webPageArgsForLink(const QString& href);

} // namespace vantora

#include "common/web/WebPageArgs.h"

#include <QUrl>

namespace vantora {

std::optional<WebPageArgs> webPageArgsForLink(const QString& href) {
    // The trimmed link is what gets checked, so it is also what gets loaded: a stray space
    // around a pasted link must not turn a valid address into a relative one.
    const QString link = href.trimmed();
    const QUrl url(link);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        return std::nullopt;

    constexpr qsizetype kTitleMax = 40;
    QString title = link;
    if (link.size() > kTitleMax) {
        qsizetype cut = kTitleMax;
        if (link[cut - 1].isHighSurrogate()) // never cut a character in half
            --cut;
        title = link.left(cut) + QStringLiteral("...");
    }
    return WebPageArgs{title, WebViewType::URL, link};
}

} // namespace vantora

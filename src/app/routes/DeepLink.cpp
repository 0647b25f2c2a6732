/*
 * Turns outside text into an address and sorts that address into one kind of request.
 * readDeepLink() tries its rules in order: files, then stock links, then the fragment; the first
 * that fits ends the search, and an address that fits none keeps the default kind Nothing. A
 * fragment may carry a query of its own, which queryParameters() decodes.
 */
#include "routes/DeepLink.h"

#include <QRegularExpression>
#include <QUrlQuery>

namespace vantora {

QUrl deepLinkUrl(const QString& link, const QString& baseDir) {
    if (link.trimmed().isEmpty())
        return {};
    QUrl uri(link);
    if (!uri.isValid() || uri.scheme().isEmpty())
        uri = QUrl::fromUserInput(link, baseDir, QUrl::AssumeLocalFile);
    return uri;
}

QVariantMap queryParameters(const QUrl& url) {
    QString query = url.query(QUrl::FullyEncoded);
    // Done while still encoded, so "a+b%2Bc" decodes to "a b+c" and an encoded plus survives.
    query.replace(QLatin1Char('+'), QStringLiteral("%20"));
    QVariantMap out;
    const auto items = QUrlQuery(query).queryItems(QUrl::FullyDecoded);
    for (const auto& [key, value] : items)
        out.insert(key, value);
    return out;
}

DeepLinkRequest readDeepLink(const QUrl& uri) {
    using Kind = DeepLinkRequest::Kind;
    DeepLinkRequest out;
    const QString scheme = uri.scheme();
    // Database files must be named like the app's data-source files.
    if (scheme == QLatin1String("file")) {
        const QString path = uri.path();
        if (!path.endsWith(QLatin1String("db")) || !path.contains(QLatin1String("vantora_"))) {
            out.kind = Kind::BadFile;
            return out;
        }
    }
    if (scheme == QLatin1String("file") || scheme == QLatin1String("content")) {
        out.kind = Kind::ImportFile;
        out.uri = uri;
        return out;
    }

    // A stock link, the form notes use: only a plausible code is taken.
    if (scheme == QLatin1String("vantora") && uri.host() == QLatin1String("stock")) {
        const QString code = uri.path(QUrl::FullyDecoded).mid(1);
        static const QRegularExpression plausible(QStringLiteral("^[A-Za-z0-9.]{1,16}$"));
        if (plausible.match(code).hasMatch() && !uri.hasQuery() && !uri.hasFragment()) {
            out.kind = Kind::OpenStock;
            out.text = code;
        }
        return out;
    }

    // Everything else by its fragment.
    const QString fragment = uri.fragment(QUrl::FullyDecoded);
    // The fragment is parsed as an address in its encoded form, so "/sharetext?text=a%26b" keeps
    // its one parameter with the value "a&b".
    const QUrl inner(uri.fragment(QUrl::FullyEncoded), QUrl::TolerantMode);
    if (fragment == QLatin1String("/stockedit") || fragment == QLatin1String("/noteedit") ||
        fragment == QLatin1String("/use") || fragment == QLatin1String("/splash") ||
        fragment == QLatin1String("/setting")) {
        out.kind = Kind::OpenRoute;
        out.route = fragment;
    } else if (fragment.startsWith(QLatin1String("/tabs"))) {
        out.kind = Kind::ReplaceWithTabs;
        out.arguments = queryParameters(inner);
    } else if (fragment == QLatin1String("/about")) {
        // Recognised, and deliberately left alone.
    } else if (inner.path() == QLatin1String("/sharetext")) {
        out.kind = Kind::ShareText;
        out.text = queryParameters(inner).value(QStringLiteral("text")).toString();
    }
    return out;
}

} // namespace vantora

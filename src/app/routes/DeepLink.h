#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>

namespace vantora {

// What a link handed to the application asks for, read without acting on it. Links come from
// outside (a browser, a file manager, another instance's command line): anything may arrive.
struct DeepLinkRequest {
    enum class Kind {
        Nothing,         // not a link the app knows, or one it leaves alone
        BadFile,         // a file that is not one of the app's data-source files
        ImportFile,      // a data-source file to import (`uri`)
        OpenRoute,       // a page to open on top (`route`)
        ReplaceWithTabs, // back to the first page, with list filters (`arguments`)
        ShareText,       // text shared to the app, to search for a stock code (`text`)
        OpenStock,       // a stock link as notes hold them, "vantora://stock/<code>" (`text`)
    };
    Kind kind = Kind::Nothing;
    QString route;
    QVariantMap arguments;
    QString text;
    QUrl uri;
};

// The address of a link given as text: an address with a scheme as it stands, anything else as
// a path (relative to `baseDir`).
QUrl deepLinkUrl(const QString& link, const QString& baseDir);

// What `uri` asks for.
DeepLinkRequest readDeepLink(const QUrl& uri);

// Query parameters as a form decoder reads them ("+" is a space); the last of repeated keys wins.
QVariantMap queryParameters(const QUrl& url);

} // namespace vantora

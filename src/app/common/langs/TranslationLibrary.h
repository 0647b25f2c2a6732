#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace vantora {

// Text of a key in the current language, with the fallback rules of the translation table.
QString tr(const QString& key);
// Same, with each "%s" replaced by the next argument.
QString trArgs(const QString& key, const QStringList& args);

// Current language: a locale name such as "zh_CN", "en_US", "zh" or "en". Set by the global
// settings at start-up and on every change of language.
void setCurrentLanguage(const QString& localeName);
QString currentLanguage();

// Replaces each "%s" of `text`, left to right, with the next argument. Placeholders left over
// when the arguments run out stay as they are; surplus arguments are ignored; a "%s" inside an
// argument is never substituted again.
QString fillPlaceholders(const QString& text, const QStringList& args);

// The text table: two languages, "zh" and "en", holding the same keys in the same order.
class TranslationLibrary {
public:
    // The language used when the current one has no text for a key.
    static QString fallbackLanguage() { return QStringLiteral("zh"); }
    static QStringList languages();
    // Every key, in table order.
    static QStringList keys();
    // The text of `key` in `language` ("zh" or "en"), or a null string when the table has no
    // such language or key. No fallback.
    static QString text(const QString& language, const QString& key);
    // The language code of a locale name: the part before any "_", "-", "." or "@", in lower
    // case ("zh_CN" -> "zh", "en-US" -> "en").
    static QString languageCode(const QString& localeName);
    // The text of `key` for the locale `localeName`, with the fallback rules: no locale gives
    // the key itself; otherwise the locale's language, then the fallback language, then the key.
    static QString translate(const QString& key, const QString& localeName);
};

// QML face of the texts, the singleton "Texts" of the Vantora module. Views write
// `Texts.t("key", Texts.lang)`: passing `lang` makes the binding redraw on a change of language.
class TextsBridge : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString lang READ lang NOTIFY langChanged)
public:
    explicit TextsBridge(QObject* parent = nullptr);
    static TextsBridge* instance();

    QString lang() const;
    Q_INVOKABLE QString t(const QString& key, const QString& lang = QString()) const;
    Q_INVOKABLE QString tArgs(const QString& key, const QStringList& args,
                              const QString& lang = QString()) const;

    // Called by setCurrentLanguage().
    void notifyLanguageChanged();

Q_SIGNALS:
    void langChanged();
};

} // namespace vantora

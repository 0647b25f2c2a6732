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

// QML face of the texts, registered as the context property "texts". Views write
// `texts.t("key", texts.lang)`: passing `lang` makes the binding redraw on a change of language.
class TextsBridge : public QObject
{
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

// Stand-in for the texts subsystem's language hooks, linked only while that subsystem has no
// sources yet.
#include "common/langs/TranslationLibrary.h"

namespace vantora {

namespace {
QString& language() {
    static QString current;
    return current;
}
} // namespace

void setCurrentLanguage(const QString& localeName) {
    language() = localeName;
}
QString currentLanguage() {
    return language();
}
QString tr(const QString& key) {
    return key;
}
QString trArgs(const QString& key, const QStringList&) {
    return key;
}

} // namespace vantora

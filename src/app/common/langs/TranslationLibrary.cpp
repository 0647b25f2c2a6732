/*
 * Turns text keys into Chinese or English text and holds the language the process currently shows.
 * The table rows are copied once into a hash from key to row number plus one list of texts per
 * language, and lookups then read that index without a lock. A locale name is cut down to its
 * language code, the code picks the list and the key picks the row. The current locale name is the
 * only state that changes here; it sits behind a mutex, and storing a different name makes the
 * shared bridge emit langChanged so that QML asks for its texts again.
 */
#include "TranslationLibrary.h"

#include "TranslationTable_p.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <array>

namespace vantora {

namespace {

// Positions in TextIndex::texts, so they must stay within 0 and kLanguageCount - 1. The
// constructor of TextIndex, languageIndex() and languages() each name the languages one by one, so
// another language has to be added in all of them.
constexpr int kZh = 0;
constexpr int kEn = 1;
constexpr int kLanguageCount = 2;

// Texts are looked up every time something is drawn: one hash from key to row, built once.
struct TextIndex {
    // The value is a row number that is valid in keys and in each list of texts alike:
    // texts[kEn].at(r) is the English text of keys.at(r).
    QHash<QString, int> rowOfKey;
    QStringList keys;
    // One list per language, indexed by kZh and kEn. Each list must be as long as keys, because
    // lookups take a row number from the hash and read it with at(), which requires a valid
    // position.
    std::array<QStringList, kLanguageCount> texts;

    // Copies the whole table in one pass. Since each row adds exactly one entry to keys and to
    // both lists of texts, the row numbers agree everywhere; skipping a text for one language
    // would shift all later rows of that language.
    TextIndex() {
        const auto rows = langs::textRows();
        rowOfKey.reserve(qsizetype(rows.size()));
        keys.reserve(qsizetype(rows.size()));
        for (auto& list : texts)
            list.reserve(qsizetype(rows.size()));
        for (const auto& row : rows) {
            const QString key = row.key.toString();
            // The size of keys before the append is the number of the row being added: 0 for the
            // first row, 1 for the second. Appending first would make every number one too high.
            // Were a key listed twice, insert() would keep the later row for lookups, while keys
            // would still show both.
            rowOfKey.insert(key, int(keys.size()));
            keys.append(key);
            texts[kZh].append(row.zh.toString());
            texts[kEn].append(row.en.toString());
        }
    }
};

// The index is built on the first call, and C++ lets only one thread run that initialisation while
// others wait. Afterwards it is only read through a const reference, which is why lookups from
// several threads need no mutex.
const TextIndex& textIndex() {
    static const TextIndex index;
    return index;
}

// Matches the bare code exactly, case included: "en" gives 1, while "EN" and "en_US" give -1.
// Callers holding a locale name must pass it through languageCode() first, and must test for -1
// before using the result as a position.
int languageIndex(QStringView code) {
    if (code == u"zh")
        return kZh;
    if (code == u"en")
        return kEn;
    return -1;
}

// The common path of tr(), translate() and the QML calls. An empty locale name returns the key
// before the index is even touched, and an unknown key comes back as itself, so a missing text
// shows up as its key instead of a blank. For "guanyu" and "en_US" the code is "en", the language
// is 1 and the row is 1, which gives "About".
QString lookup(const QString& key, const QString& localeName) {
    if (localeName.isEmpty())
        return key;
    const TextIndex& index = textIndex();
    const auto it = index.rowOfKey.constFind(key);
    if (it == index.rowOfKey.cend())
        return key;
    // Both languages hold every key, so a language outside the table is the only way to fall
    // back to Chinese.
    int language = languageIndex(TranslationLibrary::languageCode(localeName));
    // For "fr_FR" the code is "fr" and languageIndex() gives -1, which must be replaced before it
    // is used as an array position below.
    if (language < 0)
        language = kZh;
    // Both positions are valid here: the language is 0 or 1, and the row number came from the hash
    // that was filled together with these lists.
    return index.texts[std::size_t(language)].at(*it);
}

// The locale name is kept as it was given, such as "zh_CN", and is reduced to a language code at
// each lookup. It is empty until setCurrentLanguage() first stores a name, and during that time
// tr() returns keys. Take the mutex for every read or write of the name.
struct CurrentLanguage {
    QMutex mutex;
    QString localeName;
};

// Created on first use, so it is ready even for a call made while other static objects are still
// being set up. It is handed out by reference because the mutex cannot be copied and all callers
// must lock the same one.
CurrentLanguage& current() {
    static CurrentLanguage state;
    return state;
}

} // namespace

// These are the exact codes that languageIndex() accepts and text() expects, listed in the order
// of kZh and kEn.
QStringList TranslationLibrary::languages() {
    return {QStringLiteral("zh"), QStringLiteral("en")};
}

QStringList TranslationLibrary::keys() {
    return textIndex().keys;
}

// Skips languageCode() on purpose of exactness: "en" finds a text, but "en_US" gives a null
// string, as does an unknown key. Use translate() for locale names and fallback.
QString TranslationLibrary::text(const QString& language, const QString& key) {
    const int lang = languageIndex(language);
    const TextIndex& index = textIndex();
    const auto it = index.rowOfKey.constFind(key);
    if (lang < 0 || it == index.rowOfKey.cend())
        return {};
    return index.texts[std::size_t(lang)].at(*it);
}

// Keeps the smallest position found among the four separators, so their order in the loop doesn't
// matter. For "en-US_x" the "_" first sets the end to 5, then the "-" lowers it to 2, giving "en".
// Without a separator the whole name is used. Trimming comes after the cut, so " EN _US" also
// becomes "en". An empty name, or one that starts with a separator, gives an empty code.
QString TranslationLibrary::languageCode(const QString& localeName) {
    qsizetype end = localeName.size();
    for (const QChar sep : {u'_', u'-', u'.', u'@'}) {
        const qsizetype at = localeName.indexOf(sep);
        if (at >= 0 && at < end)
            end = at;
    }
    return localeName.left(end).trimmed().toLower();
}

QString TranslationLibrary::translate(const QString& key, const QString& localeName) {
    return lookup(key, localeName);
}

// Searches onward from the end of the last inserted argument rather than from the start. With "%s:
// %s. Not saved" and the arguments "%s" and "x", the first replacement is at 0 and moves the
// search to 2; the next match is then at 4, giving "%s: x. Not saved". Starting again from 0 would
// overwrite the first argument.
QString fillPlaceholders(const QString& text, const QStringList& args) {
    static const QString placeholder = QStringLiteral("%s");
    QString result = text;
    qsizetype from = 0;
    for (const QString& arg : args) {
        const qsizetype at = result.indexOf(placeholder, from);
        if (at < 0)
            break;
        result.replace(at, placeholder.size(), arg);
        // Advances by the length of the argument, not of the placeholder, since the argument now
        // stands in the result. An empty argument leaves the search at the same place, where the
        // text after the placeholder has moved up.
        from = at + arg.size();
    }
    return result;
}

// currentLanguage() returns a copy and has released the mutex by the time the lookup runs, so a
// change of language in between can't disturb this call; it finishes with the name it read.
QString tr(const QString& key) {
    return lookup(key, currentLanguage());
}

// The placeholders are filled after translation, so the arguments themselves are not looked up. If
// the key is unknown, they are applied to the key, which normally has no "%s" and comes back
// unchanged.
QString trArgs(const QString& key, const QStringList& args) {
    return fillPlaceholders(tr(key), args);
}

// Stores the name and tells QML, but only if the name differs from the stored one. Full names are
// compared, so going from "zh" to "zh_CN" still notifies although the texts stay the same. The
// signal is emitted on the calling thread.
void setCurrentLanguage(const QString& localeName) {
    {
        // This block ends the lock before the notification. Slots of langChanged may read lang(),
        // which locks the same mutex through currentLanguage(); as the mutex is not recursive,
        // notifying with it held would deadlock.
        CurrentLanguage& state = current();
        QMutexLocker lock(&state.mutex);
        if (state.localeName == localeName)
            return;
        state.localeName = localeName;
    }
    TextsBridge::instance()->notifyLanguageChanged();
}

// Returns a copy made under the lock, so the caller can go on using it while another thread stores
// a new name. The result is empty until a name has been set.
QString currentLanguage() {
    CurrentLanguage& state = current();
    QMutexLocker lock(&state.mutex);
    return state.localeName;
}

// A bridge made directly can look up texts, but setCurrentLanguage() notifies only the object from
// instance(), so bindings that must follow the language need that one.
TextsBridge::TextsBridge(QObject* parent)
    : QObject(parent) {}

// The first caller's thread creates the object and so becomes the thread it belongs to, which
// decides where queued signals and slots involving it run. That first call may come from
// setCurrentLanguage().
TextsBridge* TextsBridge::instance() {
    // Lives for the whole process: QML bindings hold on to it until the very end.
    static TextsBridge* const bridge = new TextsBridge;
    return bridge;
}

// Reads the shared name each time instead of keeping a copy in the bridge, so QML and tr() can't
// disagree about the language.
QString TextsBridge::lang() const {
    return currentLanguage();
}

// An empty `lang` means the current language, so t("queding") gives what tr("queding") gives. A
// given `lang` may be a full locale name such as "en_US", since lookup() reduces it to its code.
// If no language has been set either, the key is returned.
QString TextsBridge::t(const QString& key, const QString& lang) const {
    return lookup(key, lang.isEmpty() ? currentLanguage() : lang);
}

// Goes through t(), so the same rules for an empty `lang` and an unknown key hold before the
// arguments are filled in.
QString TextsBridge::tArgs(const QString& key, const QStringList& args, const QString& lang) const {
    return fillPlaceholders(t(key, lang), args);
}

// Emits without checking whether anything changed; setCurrentLanguage() has already done that. The
// new name must be stored before this is called, because bindings read lang() again in response
// and would otherwise pick up the old one.
void TextsBridge::notifyLanguageChanged() {
    Q_EMIT langChanged();
}

} // namespace vantora

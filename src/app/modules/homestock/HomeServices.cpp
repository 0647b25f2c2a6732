/*
 * Gives callers the current database and the chosen famous text through sources that can be set
 * from outside. The sources sit in function-local statics and are asked again at each call, so a
 * changed answer is seen the next time; without a famous source, the text comes from the key-value
 * cache.
 */
#include "modules/homestock/HomeServices.h"

#include "common/core/LxCache.h"
#include "common/database/DatabaseError.h"
#include "common/langs/TranslationLibrary.h"

#include <QVariantMap>

namespace vantora::homeservices {

namespace {
DatabaseSource& databaseSource() {
    static DatabaseSource source;
    return source;
}
FamousSource& famousSource() {
    static FamousSource source;
    return source;
}
} // namespace

void setDatabaseSource(DatabaseSource source) {
    databaseSource() = std::move(source);
}

std::shared_ptr<AppDatabase> currentDatabase() {
    // An unset source and one that returns null end alike in the throw, so callers get a non-null
    // pointer.
    std::shared_ptr<AppDatabase> db = databaseSource() ? databaseSource()() : nullptr;
    if (!db)
        throw DatabaseError(QStringLiteral("Database not initialized"));
    return db;
}

void setFamousSource(FamousSource source) {
    famousSource() = std::move(source);
}

QString chosenFamousText() {
    if (famousSource())
        return famousSource()();
    const auto list = LxCache::getInstance()->getList(QStringLiteral("FamousDataKey"));
    const QString defaultKey = QStringLiteral("zhufuhuayu");
    if (!list)
        return vantora::tr(defaultKey);
    for (const QVariant& entry : *list) {
        const QVariantMap map = entry.toMap();
        if (!map.value(QStringLiteral("isSel")).toBool())
            continue;
        const QString key = map.value(QStringLiteral("key")).toString();
        // The default entry is translated at each call and its stored value ignored; other entries
        // give their stored value.
        return key == defaultKey ? vantora::tr(defaultKey)
                                 : map.value(QStringLiteral("value")).toString();
    }
    // A list with no selected entry gives empty text, unlike a missing list, which gives the
    // default.
    return {};
}

} // namespace vantora::homeservices

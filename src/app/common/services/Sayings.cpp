/*
 * Returns the text of the first entry marked as selected, translated for the default key and as
 * stored for other keys.
 */
#include "common/services/Sayings.h"

#include "common/core/LxCache.h"
#include "common/langs/TranslationLibrary.h"

#include <QVariantMap>

namespace vantora {

QString chosenFamousText(LxCache* cache) {
    const QString defaultKey = QStringLiteral("zhufuhuayu");
    const auto list = cache ? cache->getList(QStringLiteral("FamousDataKey")) : std::nullopt;
    if (!list)
        return vantora::tr(defaultKey);
    for (const QVariant& entry : *list) {
        const QVariantMap map = entry.toMap();
        if (!map.value(QStringLiteral("isSel")).toBool())
            continue;
        const QString key = map.value(QStringLiteral("key")).toString();
        return key == defaultKey ? vantora::tr(defaultKey)
                                 : map.value(QStringLiteral("value")).toString();
    }
    // A list without a selected entry, an empty one included, gives no text rather than the
    // default saying.
    return {};
}

} // namespace vantora

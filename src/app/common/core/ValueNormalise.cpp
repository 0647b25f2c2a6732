/*
 * Rebuilds nested variants in one shape by recursion: normaliseValue picks a branch by type, and
 * normaliseMap calls it again for each entry. Exact types are tested first, then JSON and CBOR
 * values go through QCborValue, and the remaining containers are recognised by what they convert
 * to. Containers are built anew, so the caller's value is not changed.
 */
#include "common/core/ValueNormalise.h"

#include <QAssociativeIterable>
#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QSequentialIterable>

namespace vantora {

namespace {

QString keyText(const QVariant& key) {
    return key.toString();
}

bool isTextLike(int typeId) {
    return typeId == QMetaType::QString || typeId == QMetaType::QByteArray ||
           typeId == QMetaType::QChar;
}

} // namespace

// LxCache::getInt and getDouble depend on this list. Bool and the char types have type ids of
// their own and fall through to false.
bool isIntegerKind(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

QVariantMap normaliseMap(const QVariantMap& map) {
    QVariantMap out;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        out.insert(it.key(), normaliseValue(it.value()));
    return out;
}

QVariant normaliseValue(const QVariant& value) {
    const int type = value.typeId();
    switch (type) {
    case QMetaType::QVariantMap:
        return normaliseMap(value.toMap());
    case QMetaType::QVariantList: {
        QVariantList out;
        const QVariantList list = value.toList();
        out.reserve(list.size());
        for (const QVariant& item : list)
            out.append(normaliseValue(item));
        return out;
    }
    case QMetaType::QJsonValue:
    case QMetaType::QJsonObject:
    case QMetaType::QJsonArray:
    case QMetaType::QJsonDocument:
    case QMetaType::QCborValue:
    case QMetaType::QCborMap:
    case QMetaType::QCborArray:
        // The plain variant is normalised once more, so a QJsonObject holding an array ends up as
        // a QVariantMap holding a QVariantList.
        return normaliseValue(QCborValue::fromVariant(value).toVariant());
    default:
        break;
    }
    // Texts leave before the container checks, so a string or byte array is not taken apart into a
    // list, whatever canConvert says of it.
    if (isTextLike(type))
        return value;
    if (value.canConvert<QAssociativeIterable>()) {
        QVariantMap out;
        const auto iterable = value.value<QAssociativeIterable>();
        // A key 7 of a QMap<int, QString> comes out as "7". Keys with the same text form share one
        // entry, and the last one visited wins.
        for (auto it = iterable.begin(); it != iterable.end(); ++it)
            out.insert(keyText(it.key()), normaliseValue(it.value()));
        return out;
    }
    if (value.canConvert<QSequentialIterable>()) {
        QVariantList out;
        const auto iterable = value.value<QSequentialIterable>();
        for (const QVariant& item : iterable)
            out.append(normaliseValue(item));
        return out;
    }
    return value;
}

} // namespace vantora

#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <utility>

namespace vantora {

// A code -> name directory that keeps insertion order. The search forms (searchForm) are kept
// beside each entry because every search compares against them, and so is the code as the quote
// service and the stock list write it (600000 as sh600000, 00700 as hk00700).
class StockDirectory {
public:
    struct Entry {
        QString code;
        QString name;
        QString codeLower;
        QString nameLower;
        QString serviceCodeLower;
    };
    // A text as searches compare it: lower case, full-width letters and digits as ASCII.
    static QString searchForm(const QString& text);

    bool isEmpty() const { return m_entries.isEmpty(); }
    qsizetype size() const { return m_entries.size(); }
    bool contains(const QString& code) const { return m_index.contains(code); }
    // Empty when the code is unknown.
    QString name(const QString& code) const;
    const QList<Entry>& entries() const { return m_entries; }

    // A code seen again takes the new name and keeps its first position.
    void insert(const QString& code, const QString& name);

    // The stored form: a map from code to name (the box keeps maps sorted by key).
    QVariantMap toVariantMap() const;
    static StockDirectory fromVariantMap(const QVariantMap& map);

private:
    QList<Entry> m_entries;
    QHash<QString, qsizetype> m_index;
};

using StockNamePair = std::pair<QString, QString>; // (code, name)

} // namespace vantora

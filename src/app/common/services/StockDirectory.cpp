#include "common/services/StockDirectory.h"

namespace vantora {

QString StockDirectory::name(const QString& code) const {
    const auto it = m_index.constFind(code);
    return it == m_index.constEnd() ? QString() : m_entries.at(*it).name;
}

void StockDirectory::insert(const QString& code, const QString& name) {
    const auto it = m_index.constFind(code);
    if (it != m_index.constEnd()) {
        Entry& entry = m_entries[*it];
        entry.name = name;
        entry.nameLower = name.toLower();
        return;
    }
    m_index.insert(code, m_entries.size());
    m_entries.append(Entry{code, name, code.toLower(), name.toLower()});
}

QVariantMap StockDirectory::toVariantMap() const {
    QVariantMap map;
    for (const Entry& entry : m_entries)
        map.insert(entry.code, entry.name);
    return map;
}

StockDirectory StockDirectory::fromVariantMap(const QVariantMap& map) {
    StockDirectory directory;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        directory.insert(it.key(), it.value().toString());
    return directory;
}

} // namespace vantora

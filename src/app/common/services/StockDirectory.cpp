/*
 * Keeps stock names by code, in a list with a hash from each code to its list position. The search
 * forms are computed on insert, so a search need not convert them again.
 */
#include "common/services/StockDirectory.h"

#include "common/https/LxApi.h"

namespace vantora {

QString StockDirectory::searchForm(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        // Full-width A, 0xFF21, becomes 0x41, a plain A, and is then lower-cased.
        if (u >= 0xFF01 && u <= 0xFF5E) // full-width ASCII forms
            c = QChar(char16_t(u - 0xFEE0));
    }
    return out.toLower();
}

QString StockDirectory::name(const QString& code) const {
    const auto it = m_index.constFind(code);
    return it == m_index.constEnd() ? QString() : m_entries.at(*it).name;
}

void StockDirectory::insert(const QString& code, const QString& name) {
    const auto it = m_index.constFind(code);
    if (it != m_index.constEnd()) {
        Entry& entry = m_entries[*it];
        // The position and the code's search forms depend on the code alone, so they stay.
        entry.name = name;
        entry.nameLower = searchForm(name);
        return;
    }
    // The size before the append is the new entry's position, so this line must come first.
    m_index.insert(code, m_entries.size());
    m_entries.append(Entry{code, name, searchForm(code), searchForm(name),
                           LxApi::typedCodeToServiceCode(code).toLower()});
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

/*
 * Keeps two process-wide maps from record id to side state, one for stocks and one for notes. The
 * accessors either create a missing entry or, for the find variant, return null and leave the map
 * unchanged.
 */
#include "common/database/ExtraState.h"

#include <mutex>
#include <unordered_map>

namespace vantora {

namespace {
// The mutex guards the map lookup only; the state behind a returned reference is used without it.
template <typename State> struct ExtraMap {
    std::mutex mutex;
    std::unordered_map<qint64, State> map; // node-based: references survive rehashing
    State& at(qint64 id) {
        std::lock_guard lock(mutex);
        return map[id];
    }
    State* find(qint64 id) {
        std::lock_guard lock(mutex);
        const auto it = map.find(id);
        return it == map.end() ? nullptr : &it->second;
    }
};
ExtraMap<StockItemExtraState> _stockItemExtras;
ExtraMap<NoteItemExtraState> _noteItemExtras;
} // namespace

StockItemExtraState& stockItemExtra(qint64 stockId) {
    return _stockItemExtras.at(stockId);
}
StockItemExtraState* findStockItemExtra(qint64 stockId) {
    return _stockItemExtras.find(stockId);
}
NoteItemExtraState& noteItemExtra(qint64 noteId) {
    return _noteItemExtras.at(noteId);
}

} // namespace vantora

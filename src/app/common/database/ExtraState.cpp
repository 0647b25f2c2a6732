#include "common/database/ExtraState.h"

#include <mutex>
#include <unordered_map>

namespace vantora {

namespace {
template <typename State> struct ExtraMap {
    std::mutex mutex;
    std::unordered_map<qint64, State> map; // node-based: references survive rehashing
    State& at(qint64 id) {
        std::lock_guard lock(mutex);
        return map[id];
    }
};
ExtraMap<StockItemExtraState> _stockItemExtras;
ExtraMap<NoteItemExtraState> _noteItemExtras;
} // namespace

StockItemExtraState& stockItemExtra(qint64 stockId) {
    return _stockItemExtras.at(stockId);
}
NoteItemExtraState& noteItemExtra(qint64 noteId) {
    return _noteItemExtras.at(noteId);
}

} // namespace vantora

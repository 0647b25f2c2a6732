#pragma once

// In-memory side state of stocks and notes, kept per record id for the whole process. It belongs
// to the id, not to one record value: every copy of a record with that id sees the same state.
// An entry is made with its initial values the first time it is asked for and is never removed
// (also not when the data source changes: the next list load sets the lists again).
//
// Use from the UI thread. The returned references stay valid for the life of the process.

#include "common/database/Records.h"

#include <QList>

namespace vantora {

struct StockItemExtraState {
    int priceCondition = 0;
    int marketCapCondition = 0;
    int peTtmCondition = 0;
    QList<StockItemTag> tagList;
};

struct NoteItemExtraState {
    QList<NoteItemTag> tagList;
    QList<NoteAsset> assetList;
};

StockItemExtraState& stockItemExtra(qint64 stockId);
// The state of a stock when one was made, else null (no entry is made).
StockItemExtraState* findStockItemExtra(qint64 stockId);
NoteItemExtraState& noteItemExtra(qint64 noteId);

inline StockItemExtraState& stockItemExtra(const StockItem& stock) {
    return stockItemExtra(stock.id);
}
inline NoteItemExtraState& noteItemExtra(const NoteItem& note) {
    return noteItemExtra(note.id);
}

} // namespace vantora

#pragma once

#include "common/web/StockText.h"

#include <QList>

#include <vector>

namespace vantora {

// Finds the mentions of a fixed list of stocks in texts. Built once per list, it runs one
// Aho–Corasick pass per text over every name, full code and bare code at the same time, then
// applies the same recording and tie rules as searching each name and code on its own:
//
//  - stocks with a code seen before (ignoring case) are dropped, the first one wins;
//  - every occurrence of a name (ignoring case) is recorded, each search resuming after the end
//    of the previous occurrence of that name;
//  - per stock in list order, occurrences of the full code (ignoring case), then of the bare
//    code (the upper-cased code without its two-letter market prefix, five characters or more,
//    case kept, no digit right before or after) are recorded unless they overlap anything
//    recorded before;
//  - walking by start (at one start a longer name beats a shorter one, equal names the earlier
//    stock), a mention is kept when it starts at or after the end of the last one kept.
//
// Case is ignored by simple case folding of whole characters, so offsets in the folded text are
// offsets in the original text (UTF-16 units, as Quill counts them).
class StockMentionMatcher {
public:
    explicit StockMentionMatcher(const QList<StockRef>& stocks);
    ~StockMentionMatcher();
    StockMentionMatcher(const StockMentionMatcher&) = delete;
    StockMentionMatcher& operator=(const StockMentionMatcher&) = delete;

    // A kept mention: [start, end) in UTF-16 units, and the index of its stock for code().
    struct Mention {
        int start;
        int end;
        int stock;
    };

    // The kept mentions of `text`, by start. The list is reused by the next call; a matcher is
    // therefore used by one thread at a time.
    const std::vector<Mention>& mentions(const QString& text) const;
    const QString& code(int stock) const;

    QList<StockTextSegment> split(const QString& text) const;

    // `text` with every character replaced by its simple case folding; same length.
    static QString foldCase(QStringView text);

private:
    struct Data;
    Data* d;
};

} // namespace vantora

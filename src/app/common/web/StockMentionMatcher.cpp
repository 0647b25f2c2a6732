#include "common/web/StockMentionMatcher.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace vantora {

namespace {

constexpr int kRoot = 0;
constexpr int kBareMinLength = 5;

bool isAsciiDigit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}
bool isAsciiUpper(QChar c) {
    return c.unicode() >= u'A' && c.unicode() <= u'Z';
}

// The code as it may stand in text without its market: "SH600519" -> "600519".
QString bareCode(const QString& code) {
    const QString upper = code.toUpper();
    if (upper.size() >= 2 && isAsciiUpper(upper[0]) && isAsciiUpper(upper[1]))
        return upper.mid(2);
    return upper;
}

struct Pattern {
    int length = 0;
    int nameStock = -1;          // first stock whose name folds to this
    std::vector<int> codeStocks; // stocks whose full code folds to this
    std::vector<int> bareIds;    // bare codes (case kept) that fold to this
};

struct Bare {
    QString raw;
    std::vector<int> stocks;
};

struct Hit {
    int start;
    int length;
    int stock;
};

struct CodeCandidate {
    int stock;
    int kind; // 0 full code, 1 bare code: the full code of a stock is searched first
    int start;
    int length;
};

} // namespace

struct StockMentionMatcher::Data {
    std::vector<QString> stockCodes; // per kept stock, as stored
    std::vector<Pattern> patterns;
    std::vector<Bare> bares;

    // Aho–Corasick automaton over folded UTF-16 units. The root has a direct table; other nodes
    // keep their children sorted in one flat array.
    std::vector<int> rootNext;
    std::vector<int> childBegin;
    std::vector<char16_t> childChar;
    std::vector<int> childNode;
    std::vector<int> fail;
    std::vector<int> out;  // pattern ending at the node, or -1
    std::vector<int> dict; // nearest node on the fail chain with a pattern, or -1

    // Where each search resumes: valid only when the stamp equals the current epoch, so a new
    // text starts every search from 0 without clearing the arrays.
    mutable std::vector<int> foldedResume, foldedStamp, bareResume, bareStamp;
    mutable int epoch = 0;
    // Scratch space of one text, kept to spare allocations across the paragraphs of a note.
    mutable std::vector<Hit> names;
    mutable std::vector<CodeCandidate> codes;
    mutable std::vector<int> reach;
    mutable std::vector<Mention> recorded, kept;

    int findChild(int node, char16_t c) const {
        const auto first = childChar.begin() + childBegin[node];
        const auto last = childChar.begin() + childBegin[node + 1];
        const auto it = std::lower_bound(first, last, c);
        if (it == last || *it != c)
            return -1;
        return childNode[it - childChar.begin()];
    }

    int step(int state, char16_t c) const {
        while (state != kRoot) {
            const int next = findChild(state, c);
            if (next >= 0)
                return next;
            state = fail[state];
        }
        return rootNext[c];
    }

    void build(const std::vector<QString>& folded);
};

void StockMentionMatcher::Data::build(const std::vector<QString>& folded) {
    // The trie is grown as first-child/next-sibling lists in flat arrays (no allocation per
    // node), then frozen into sorted child ranges before the fall-back links are computed.
    size_t capacity = 1;
    for (const QString& p : folded)
        capacity += size_t(p.size());
    std::vector<int> firstChild, nextSibling;
    std::vector<char16_t> nodeChar;
    firstChild.reserve(capacity);
    nextSibling.reserve(capacity);
    nodeChar.reserve(capacity);
    firstChild.push_back(-1);
    nextSibling.push_back(-1);
    nodeChar.push_back(0);
    out.assign(1, -1);
    out.reserve(capacity);
    rootNext.assign(0x10000, kRoot);

    for (int p = 0; p < int(folded.size()); ++p) {
        int node = kRoot;
        for (QChar qc : folded[p]) {
            const char16_t c = qc.unicode();
            int next = -1;
            if (node == kRoot) {
                next = rootNext[c] == kRoot ? -1 : rootNext[c];
            } else {
                for (int k = firstChild[node]; k >= 0; k = nextSibling[k])
                    if (nodeChar[k] == c) {
                        next = k;
                        break;
                    }
            }
            if (next < 0) {
                next = int(nodeChar.size());
                nodeChar.push_back(c);
                firstChild.push_back(-1);
                nextSibling.push_back(-1);
                out.push_back(-1);
                if (node == kRoot) {
                    rootNext[c] = next;
                } else {
                    nextSibling[next] = firstChild[node];
                    firstChild[node] = next;
                }
            }
            node = next;
        }
        out[node] = p;
    }

    const int nodes = int(nodeChar.size());
    childBegin.assign(nodes + 1, 0);
    childChar.clear();
    childNode.clear();
    childChar.reserve(nodes);
    childNode.reserve(nodes);
    std::vector<std::pair<char16_t, int>> kids;
    for (int n = 0; n < nodes; ++n) {
        kids.clear();
        if (n != kRoot)
            for (int k = firstChild[n]; k >= 0; k = nextSibling[k])
                kids.emplace_back(nodeChar[k], k);
        std::sort(kids.begin(), kids.end());
        for (const auto& [c, k] : kids) {
            childChar.push_back(c);
            childNode.push_back(k);
        }
        childBegin[n + 1] = int(childChar.size());
    }

    fail.assign(nodes, kRoot);
    dict.assign(nodes, -1);
    std::vector<int> queue;
    queue.reserve(nodes);
    for (int c = 0; c < 0x10000; ++c)
        if (rootNext[c] != kRoot)
            queue.push_back(rootNext[c]);
    for (size_t head = 0; head < queue.size(); ++head) {
        const int u = queue[head];
        for (int k = childBegin[u]; k < childBegin[u + 1]; ++k) {
            const int v = childNode[k];
            fail[v] = step(fail[u], childChar[k]);
            dict[v] = out[fail[v]] >= 0 ? fail[v] : dict[fail[v]];
            queue.push_back(v);
        }
    }
}

StockMentionMatcher::StockMentionMatcher(const QList<StockRef>& stocks)
    : d(new Data) {
    QSet<QString> seenCodes;
    QHash<QString, int> patternOf;
    QHash<QString, int> bareOf;
    std::vector<QString> folded;
    auto patternFor = [&](const QString& text) {
        const QString key = foldCase(text);
        auto it = patternOf.constFind(key);
        if (it != patternOf.constEnd())
            return *it;
        const int id = int(d->patterns.size());
        d->patterns.push_back(Pattern{.length = int(key.size())});
        folded.push_back(key);
        patternOf.insert(key, id);
        return id;
    };

    for (const StockRef& stock : stocks) {
        const QString lowered = stock.code.toLower();
        if (seenCodes.contains(lowered))
            continue;
        seenCodes.insert(lowered);
        const int index = int(d->stockCodes.size());
        d->stockCodes.push_back(stock.code);

        if (!stock.name.isEmpty()) {
            Pattern& p = d->patterns[patternFor(stock.name)];
            if (p.nameStock < 0)
                p.nameStock = index;
        }
        if (stock.code.isEmpty())
            continue;
        d->patterns[patternFor(stock.code)].codeStocks.push_back(index);

        const QString bare = bareCode(stock.code);
        if (bare.size() < kBareMinLength)
            continue;
        auto it = bareOf.constFind(bare);
        int bareId;
        if (it == bareOf.constEnd()) {
            bareId = int(d->bares.size());
            d->bares.push_back(Bare{.raw = bare});
            bareOf.insert(bare, bareId);
            d->patterns[patternFor(bare)].bareIds.push_back(bareId);
        } else {
            bareId = *it;
        }
        d->bares[bareId].stocks.push_back(index);
    }

    d->build(folded);
    d->foldedResume.assign(d->patterns.size(), 0);
    d->foldedStamp.assign(d->patterns.size(), 0);
    d->bareResume.assign(d->bares.size(), 0);
    d->bareStamp.assign(d->bares.size(), 0);
}

StockMentionMatcher::~StockMentionMatcher() {
    delete d;
}

QString StockMentionMatcher::foldCase(QStringView text) {
    const qsizetype n = text.size();
    QString result(n, Qt::Uninitialized);
    QChar* dst = result.data();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            dst[i] = (c >= u'A' && c <= u'Z') ? QChar(c + 32) : QChar(c);
        } else if (c >= 0x3000 && c < 0xA000) {
            dst[i] = QChar(c); // CJK symbols, kana and ideographs have no case
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate()) {
            const char32_t ucs = QChar::surrogateToUcs4(c, text[i + 1].unicode());
            const char32_t f = QChar::toCaseFolded(ucs);
            const char32_t keep = QChar::requiresSurrogates(f) ? f : ucs;
            dst[i] = QChar(QChar::highSurrogate(keep));
            dst[i + 1] = QChar(QChar::lowSurrogate(keep));
            ++i;
        } else {
            const char32_t f = QChar::toCaseFolded(char32_t(c));
            dst[i] = (f <= 0xFFFF && !QChar::isSurrogate(f)) ? QChar(char16_t(f)) : QChar(c);
        }
    }
    return result;
}

const std::vector<StockMentionMatcher::Mention>&
StockMentionMatcher::mentions(const QString& text) const {
    const int n = int(text.size());
    std::vector<Mention>& kept = d->kept;
    kept.clear();
    if (d->patterns.empty() || n == 0)
        return kept;

    const int epoch = ++d->epoch;
    auto resumeAt = [epoch](std::vector<int>& resume, std::vector<int>& stamp, int id) -> int& {
        if (stamp[id] != epoch) {
            stamp[id] = epoch;
            resume[id] = 0;
        }
        return resume[id];
    };

    // One pass finds every occurrence of every pattern; each one is then treated as the search of
    // its own name or code would have found it.
    const QString folded = foldCase(text);
    const char16_t* f = reinterpret_cast<const char16_t*>(folded.constData());
    std::vector<Hit>& names = d->names;
    std::vector<CodeCandidate>& codes = d->codes;
    names.clear();
    codes.clear();
    int state = kRoot;
    for (int i = 0; i < n; ++i) {
        state = d->step(state, f[i]);
        for (int node = d->out[state] >= 0 ? state : d->dict[state]; node >= 0;
             node = d->dict[node]) {
            const int id = d->out[node];
            const Pattern& p = d->patterns[id];
            const int start = i + 1 - p.length;
            if (p.nameStock >= 0 || !p.codeStocks.empty()) {
                int& resume = resumeAt(d->foldedResume, d->foldedStamp, id);
                if (start >= resume) {
                    resume = i + 1;
                    if (p.nameStock >= 0)
                        names.push_back(Hit{start, p.length, p.nameStock});
                    for (int s : p.codeStocks)
                        codes.push_back(CodeCandidate{s, 0, start, p.length});
                }
            }
            for (int bareId : p.bareIds) {
                const Bare& bare = d->bares[bareId];
                if (QStringView(text).mid(start, p.length) != bare.raw)
                    continue;
                int& resume = resumeAt(d->bareResume, d->bareStamp, bareId);
                if (start < resume)
                    continue;
                resume = i + 1;
                for (int s : bare.stocks)
                    codes.push_back(CodeCandidate{s, 1, start, p.length});
            }
        }
    }

    // Names: at one start only the longest matters (equal lengths are the same name, whose
    // first stock is already chosen). reach[k] is the furthest end of names[0..k].
    std::sort(names.begin(), names.end(), [](const Hit& a, const Hit& b) {
        return a.start != b.start ? a.start < b.start : a.length > b.length;
    });
    std::vector<int>& reach = d->reach;
    reach.resize(names.size());
    for (size_t k = 0, far = 0; k < names.size(); ++k) {
        far = std::max<size_t>(far, names[k].start + names[k].length);
        reach[k] = int(far);
    }
    auto overlapsName = [&](int s, int e) {
        const auto it = std::lower_bound(names.begin(), names.end(), e,
                                         [](const Hit& h, int end) { return h.start < end; });
        return it != names.begin() && reach[(it - names.begin()) - 1] > s;
    };

    // Codes, stock by stock: a code is recorded unless it overlaps something recorded before.
    // Recorded codes never overlap each other, so the one starting last before an end decides.
    std::sort(codes.begin(), codes.end(), [](const CodeCandidate& a, const CodeCandidate& b) {
        if (a.stock != b.stock)
            return a.stock < b.stock;
        return a.kind != b.kind ? a.kind < b.kind : a.start < b.start;
    });
    std::vector<Mention>& recorded = d->recorded; // sorted by start
    recorded.clear();
    for (const CodeCandidate& c : codes) {
        const int s = c.start;
        const int e = c.start + c.length;
        if (c.kind == 1 &&
            ((s > 0 && isAsciiDigit(text[s - 1])) || (e < n && isAsciiDigit(text[e]))))
            continue;
        if (overlapsName(s, e))
            continue;
        const auto next = std::lower_bound(recorded.begin(), recorded.end(), e,
                                           [](const Mention& m, int end) { return m.start < end; });
        if (next != recorded.begin() && std::prev(next)->end > s)
            continue;
        recorded.insert(next, Mention{s, e, c.stock});
    }

    // Keep mentions by start; a name and a code never share a start (they would overlap).
    int cut = 0;
    auto keep = [&](const Mention& m) {
        if (m.start >= cut) {
            kept.push_back(m);
            cut = m.end;
        }
    };
    auto code = recorded.cbegin();
    for (size_t k = 0; k < names.size() || code != recorded.cend();) {
        if (k < names.size() && (code == recorded.cend() || names[k].start <= code->start)) {
            const Hit& h = names[k];
            keep(Mention{h.start, h.start + h.length, h.stock});
            while (k < names.size() && names[k].start == h.start)
                ++k;
        } else {
            keep(*code++);
        }
    }
    return kept;
}

QList<StockTextSegment> StockMentionMatcher::split(const QString& text) const {
    QList<StockTextSegment> segments;
    qsizetype cut = 0;
    for (const Mention& m : mentions(text)) {
        if (m.start > cut)
            segments.append(StockTextSegment{text.mid(cut, m.start - cut), false, {}});
        segments.append(StockTextSegment{text.mid(m.start, m.end - m.start), true, code(m.stock)});
        cut = m.end;
    }
    if (cut < text.size() || segments.isEmpty())
        segments.append(StockTextSegment{text.mid(cut), false, {}});
    return segments;
}

const QString& StockMentionMatcher::code(int stock) const {
    return d->stockCodes[stock];
}

} // namespace vantora

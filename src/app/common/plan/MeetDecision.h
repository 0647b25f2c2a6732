#pragma once

#include "common/plan/ConditionRules.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace vantora {

// Message kinds of an alert.
inline constexpr int kCondKindPrice = 1;
inline constexpr int kCondKindMarketCap = 2;
inline constexpr int kCondKindPeTtm = 3;
inline constexpr int kMsgTypeBuy = 1;
inline constexpr int kMsgTypeSell = 2;

// Hold statuses of a stock.
inline constexpr int kHoldStatusNone = 0;
inline constexpr int kHoldStatusLocked = 1;
inline constexpr int kHoldStatusNoBuy = 2;
inline constexpr int kHoldStatusNoSell = 3;

// One alert message to write.
struct MeetMessageDraft {
    int condKind = 0;
    int msgType = 0;
    QString stockCode;
    QString stockName;
    std::optional<QString> currentValue;
    std::optional<QString> targetValue;
    bool operator==(const MeetMessageDraft&) const = default;
};

// One dimension of one stock after a quote: its points, the quote's value, the fresh flags.
struct MeetDimension {
    int condKind = 0;
    std::optional<QString> buyPoint;
    std::optional<QString> sellPoint;
    std::optional<QString> currentValue;
    int flags = 0;
};

// What decides whether reminders of a stock are wanted at all.
struct MeetStockContext {
    QString code;
    QString name;
    int holdStatus = kHoldStatusNone;
    bool isHeld = false;
    bool holdFilter = true; // the msgHoldFilterEnabled setting
};

// Answers "is there already a message of this dimension and direction today" for one stock.
using HasMessageToday = std::function<bool(int condKind, int msgType)>;

namespace MeetDecision {

// A stock is held when its hold shares read as a number above 0.
bool isHeld(const std::optional<QString>& holdShares);

// Buy reminders are off only for "no buying"; sell reminders for "no selling", and for a stock
// not held while the hold filter is on.
bool buySuppressed(int holdStatus);
bool sellSuppressed(int holdStatus, bool holdFilter, bool isHeld);

// The messages a met dimension asks for before the once-a-day check: buy first, then sell. Near
// states never ask for one.
QList<MeetMessageDraft> candidates(const MeetDimension& dimension, const MeetStockContext& stock);

// The candidates that have no message yet today.
QList<MeetMessageDraft> messagesToInsert(const MeetDimension& dimension,
                                         const MeetStockContext& stock,
                                         const HasMessageToday& hasMessageToday);

// The three dimensions of a stock, price, market cap, P/E TTM, with their fresh flags.
QList<MeetDimension> dimensions(const PlanPointTexts& points, const CurrentValueTexts& values,
                                const ConditionFlags& flags);

} // namespace MeetDecision

// Everything the refresh of one stock needs, as plain values.
struct StockRefreshInput {
    PlanPointTexts points;
    CurrentValueTexts values;   // the new quote's values
    ConditionFlags storedFlags; // flags of the previous refresh
    ConditionTimes storedTimes;
    int holdStatus = kHoldStatusNone;
    std::optional<QString> holdShares;
    QString code;
    QString name;
};

struct RefreshSettings {
    double nearBSPoint = kDefaultNearBSPoint;
    bool holdFilter = true;
    QDateTime now;
};

// Outcome for one stock: the flags and times to store and the candidate messages, in the order
// they are to be written (each still subject to the once-a-day check).
struct StockRefreshDecision {
    ConditionFlags flags;
    ConditionTimes times;
    QList<MeetMessageDraft> candidates;
};

// Pure, so a caller can run thousands of stocks in one batch on the database thread.
StockRefreshDecision decideStockRefresh(const StockRefreshInput& input,
                                        const RefreshSettings& settings);

} // namespace vantora

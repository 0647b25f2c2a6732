/*
 * Feeds QML views with state a test fully controls and notes what the views call back. Row data
 * starts as a map from RowModel::row() or sampleRows(), enters the model through setRows(), and
 * reaches delegates by role name through data(). Page state lives in properties the test sets. In
 * the other direction, a view's call lands in a recording method that appends one text entry to
 * the object's own calls list, in call order. Those methods change no page state, so a test that
 * expects a follow-up state has to set it itself.
 */
#pragma once

// Stand-ins for what the list views read: the stock list controller with its row model, the tab
// frame controller, the navigator and the settings. The views declare their objects with the real
// types, so each stand-in is the real class (made without services) with the properties and
// operations the views use declared again on top: QML reaches the stand-in's. Properties are
// writable so a test can put the page in any state; operations are recorded as "name(args)".

#include "common/core/GlobalService.h"
#include "modules/homestock/HomestockController.h"
#include "modules/homestock/HomestockRows.h"
#include "modules/tabs/TabsController.h"
#include "routes/Navigator.h"

#include <QAbstractListModel>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace viewfakes {

// Each row is a plain map keyed by role name. The integer role is Qt::UserRole + 1 plus the name's
// position in roles(), and setValue(), data() and roleNames() all rely on that same formula.
class RowModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    using QAbstractListModel::QAbstractListModel;

    // Position in this list is the role number, so a new name needs nothing else to be visible to
    // QML. A key stored in a row but absent here cannot be read through the model.
    static QStringList roles() {
        return {"stockId",      "name",          "code",      "alias",    "displayName",
                "currentPrice", "opTop",         "opCollect", "opBuy",    "opDelete",
                "rHoldStatus",  "holdStatusKey", "metrics",   "tagNames", "conditionLines",
                "timeText",     "selected",      "actions"};
    }

    // A row with every role present; `values` overrides the defaults.
    static QVariantMap row(qint64 id, const QVariantMap& values = {}) {
        // The code pads the id to two digits, so id 7 gives "600007". "actions" gets no default
        // because data() works it out on each read.
        QVariantMap r{{"stockId", id},
                      {"name", QStringLiteral("Stock %1").arg(id)},
                      {"code", QStringLiteral("6000%1").arg(id, 2, 10, QLatin1Char('0'))},
                      {"alias", QString()},
                      {"currentPrice", QString()},
                      {"opTop", false},
                      {"opCollect", false},
                      {"opBuy", false},
                      {"opDelete", false},
                      {"rHoldStatus", 0},
                      {"holdStatusKey", QString()},
                      {"metrics", QVariantList()},
                      {"tagNames", QStringList()},
                      {"conditionLines", QStringList()},
                      {"timeText", QStringLiteral("2026-12-01")},
                      {"selected", false}};
        // insert() replaces an existing key, so the caller's values win over the defaults above.
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            r.insert(it.key(), it.value());
        // Derived after the overrides so it sees the final name and alias: the alias if there is
        // one, otherwise the name. A "displayName" passed in values is therefore overwritten.
        const QString alias = r.value("alias").toString();
        r.insert("displayName", alias.isEmpty() ? r.value("name").toString() : alias);
        return r;
    }

    // Replaces everything as a model reset, which makes attached views drop their delegates and
    // read again. countChanged comes after endResetModel(), so a binding on count reads the new
    // size.
    void setRows(QList<QVariantMap> rows) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        Q_EMIT countChanged();
    }
    // Changes one cell in place and announces just that role, so delegates are kept. The row must
    // be in range and the role must be one of roles(). "displayName" is not worked out again here,
    // so after changing a name or alias set it as well.
    void setValue(int row, const QString& role, const QVariant& value) {
        m_rows[row].insert(role, value);
        Q_EMIT dataChanged(index(row), index(row), {Qt::UserRole + 1 + int(roles().indexOf(role))});
    }

    int count() const { return int(m_rows.size()); }
    // A flat list: a valid parent is a row, and rows have no children.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : count();
    }
    // Rows of the deleted list (their actions differ).
    bool deletedList = false;

    QVariant data(const QModelIndex& index, int role) const override {
        // Turns the role number back into a position in roles(): Qt::UserRole + 1 becomes 0,
        // "stockId". Built-in roles such as Qt::DisplayRole come out negative and yield an empty
        // QVariant.
        const int r = role - Qt::UserRole - 1;
        if (!index.isValid() || r < 0 || r >= roles().size())
            return {};
        // Computed at read time, so the result follows the row's current flags and deletedList.
        if (roles().at(r) == QLatin1String("actions"))
            return actionsOf(m_rows.at(index.row()));
        return m_rows.at(index.row()).value(roles().at(r));
    }
    QHash<int, QByteArray> roleNames() const override {
        QHash<int, QByteArray> names;
        const QStringList all = roles();
        for (int i = 0; i < all.size(); ++i)
            names.insert(Qt::UserRole + 1 + i, all.at(i).toLatin1());
        return names;
    }

Q_SIGNALS:
    void countChanged();

private:
    // The real rule, from the row's flags.
    QVariantList actionsOf(const QVariantMap& values) const {
        // Only the three flags and the tag names are carried over; every other field of the row
        // keeps its default. If rowActions() comes to depend on another field, copy it here too.
        vantora::HomeRow row;
        row.stock.opBuy = values.value("opBuy").toBool();
        row.stock.opTop = values.value("opTop").toBool();
        row.stock.opCollect = values.value("opCollect").toBool();
        for (const QString& name : values.value("tagNames").toStringList())
            row.tags.append(vantora::StockItemTag{.name = name});
        return vantora::rowActions(row, deletedList);
    }

    QList<QVariantMap> m_rows;
};

// Records the operations the views call.
class Recorder {
public:
    QStringList calls;

protected:
    // Arguments are turned to text and joined with a bare comma: id 3 and key "x" give
    // "runRowAction(3,x)", and a call without arguments still ends in "()".
    void record(const QString& name, const QVariantList& args = {}) {
        QStringList parts;
        for (const QVariant& a : args)
            parts.append(a.toString());
        calls.append(name + "(" + parts.join(",") + ")");
    }
};

// Declares a property backed by a public member that starts as false, 0 or empty. Writing through
// the property system (QML or setProperty) emits the changed signal when the value differs;
// assigning the member in C++ emits nothing, so once the view is open use setProperty or emit the
// signal yourself. The macro ends in private:, so whatever follows needs its own access specifier.
#define FAKE_PROP(type, name)                                                                      \
    Q_PROPERTY(type name MEMBER name NOTIFY name##Changed)                                         \
public:                                                                                            \
    type name{};                                                                                   \
    Q_SIGNAL void name##Changed();                                                                 \
                                                                                                   \
private:

class StockController : public vantora::HomestockController, public Recorder {
    Q_OBJECT
    Q_PROPERTY(QObject* items READ items CONSTANT)
    FAKE_PROP(QString, searchKeyword)
    FAKE_PROP(QStringList, orderTitles)
    FAKE_PROP(int, selectedOrderIndex)
    FAKE_PROP(QStringList, sortTitles)
    FAKE_PROP(int, selectedSortIndex)
    FAKE_PROP(bool, sortAscending)
    FAKE_PROP(bool, isOperate)
    FAKE_PROP(bool, deletedList)
    FAKE_PROP(QStringList, conditionTitles)
    FAKE_PROP(QString, selCondition)
    FAKE_PROP(QString, selConditionSegment)
    FAKE_PROP(QVariantList, conditionSegments)
    FAKE_PROP(QVariantList, tags)
    FAKE_PROP(QVariantList, selTags)
    FAKE_PROP(int, unreadMessageCount)
    FAKE_PROP(bool, drawerOpen)
public:
    // The base gets an empty services struct. The model is a child of this object and is deleted
    // with it.
    explicit StockController(QObject* parent = nullptr)
        : vantora::HomestockController(vantora::HomestockServices{}, parent)
        , model(new RowModel(this)) {}
    RowModel* model;
    QObject* items() const { return model; }

    Q_INVOKABLE void getDatas() { record("getDatas"); }
    Q_INVOKABLE void filterItems(const QString& t) { record("filterItems", {t}); }
    Q_INVOKABLE void clickRefresh() { record("clickRefresh"); }
    Q_INVOKABLE void changeSelectedOrderIndex(int i) { record("changeSelectedOrderIndex", {i}); }
    Q_INVOKABLE void onTapSelCondition(const QString& t) { record("onTapSelCondition", {t}); }
    Q_INVOKABLE void onTapSelConditionSegment(const QString& k) {
        record("onTapSelConditionSegment", {k});
    }
    Q_INVOKABLE void onTapTagTab(qint64 id) { record("onTapTagTab", {id}); }
    Q_INVOKABLE void clickFilterPop() { record("clickFilterPop"); }
    Q_INVOKABLE void onTapSelTag(qint64 id) { record("onTapSelTag", {id}); }
    Q_INVOKABLE void clickFilterClose() { record("clickFilterClose"); }
    Q_INVOKABLE void onSortChanged(int i) { record("onSortChanged", {i}); }
    Q_INVOKABLE void toggleSortDirection() { record("toggleSortDirection"); }
    Q_INVOKABLE void clickSearchClose() { record("clickSearchClose"); }
    Q_INVOKABLE void clickCell(qint64 id) { record("clickCell", {id}); }
    Q_INVOKABLE void longPressCell(qint64 id) { record("longPressCell", {id}); }
    Q_INVOKABLE void clickOpTop(qint64 id) { record("clickOpTop", {id}); }
    Q_INVOKABLE void clickOpCollect(qint64 id) { record("clickOpCollect", {id}); }
    Q_INVOKABLE void clickOpBuy(qint64 id) { record("clickOpBuy", {id}); }
    Q_INVOKABLE void clickOpDelete(qint64 id) { record("clickOpDelete", {id}); }
    Q_INVOKABLE void clickOpRestore(qint64 id) { record("clickOpRestore", {id}); }
    Q_INVOKABLE void runRowAction(qint64 id, const QString& key) {
        record("runRowAction", {id, key});
    }
    Q_INVOKABLE void openTagAssign(qint64 id) { record("openTagAssign", {id}); }
    Q_INVOKABLE void openTagManager() { record("openTagManager"); }
    Q_INVOKABLE void cancelUIoP() { record("cancelUIoP"); }
    Q_INVOKABLE void openDrawer() { record("openDrawer"); }
    Q_INVOKABLE void closeDrawer() { record("closeDrawer"); }
    Q_INVOKABLE void clickMessage() { record("clickMessage"); }
    Q_INVOKABLE void reportVisibleFraction(double f) { record("reportVisibleFraction", {f}); }

Q_SIGNALS:
    // None of the recording methods emit these signals; a test emits them itself to play the
    // controller's part.
    void requestScrollToTop();
    void requestCloseSwipe();
    void requestSearchFocus();
    void requestSearchBlur();
    void requestClearSearch();
    void requestOpenDrawer();
    void requestCloseDrawer();
    void requestScrollTagIntoView(const QString& key);
    void requestOpenTagPop();
    void requestCloseTagPop();
    void requestOpenTagManager();
    void requestOpenTagAssign(qint64 stockId);
};

class TabsController : public vantora::TabsController, public Recorder {
    Q_OBJECT
    FAKE_PROP(int, currentIndex)
    FAKE_PROP(bool, isOperate)
    Q_PROPERTY(vantora::HomestockController* stockList MEMBER stockList CONSTANT)
public:
    // stockList starts null and is a CONSTANT property, so QML is not told of later changes. Set
    // it before the view loads, as Harness does in its constructor.
    TabsController()
        : vantora::TabsController(nullptr) {}
    // The stock page's controller.
    vantora::HomestockController* stockList = nullptr;
    Q_INVOKABLE void clickTab(int i) { record("clickTab", {i}); }
    Q_INVOKABLE void clickOpTab(int i) { record("clickOpTab", {i}); }
    Q_INVOKABLE void pushCreatePage() { record("pushCreatePage"); }
    Q_INVOKABLE void cancelUIoP() { record("cancelUIoP"); }
    Q_INVOKABLE void onReady() { record("onReady"); }

Q_SIGNALS:
    void closeRequested();
};

class Navigator : public vantora::Navigator, public Recorder {
    Q_OBJECT
public:
    // Only the route name is recorded; the second argument is accepted and dropped. The call
    // always reports success.
    Q_INVOKABLE bool toNamed(const QString& name, const QVariant& = {}) {
        record("toNamed", {name});
        return true;
    }
    Q_INVOKABLE bool backCommand() {
        record("backCommand");
        return true;
    }
};

class Settings : public vantora::GlobalService {
    Q_OBJECT
    FAKE_PROP(bool, msgRedDotEnabled)
    FAKE_PROP(bool, darkTheme)
};

#undef FAKE_PROP

// Twenty stocks with prices, marks, hold status, metrics, tags and condition lines, in the texts
// of the given language.
inline QList<QVariantMap> sampleRows(bool zh) {
    // Ten names for twenty rows, so each appears twice, ten rows apart; tell rows apart by id or
    // code.
    const QStringList names =
        zh ? QStringList{"贵州茅台", "宁德时代", "招商银行", "中国平安", "比亚迪",
                         "五粮液",   "长江电力", "美的集团", "隆基绿能", "海天味业"}
           : QStringList{"Moutai",    "CATL",          "CM Bank", "Ping An", "BYD",
                         "Wuliangye", "Yangtze Power", "Midea",   "LONGi",   "Haitian"};
    const QString p = zh ? "价格:" : "P:", m = zh ? "市值:" : "M:", pe = zh ? "市盈:" : "P/E:";
    const QString meet = zh ? "满足" : "Meet", near = zh ? "临近" : "Near";
    QList<QVariantMap> rows;
    for (int i = 0; i < 20; ++i) {
        QVariantMap v;
        v["name"] = names[i % names.size()];
        v["code"] = QStringLiteral("%1").arg(600000 + i * 37, 6, 10, QLatin1Char('0'));
        // Rows 3, 10 and 17 get an alias, which then becomes their displayName.
        if (i % 7 == 3)
            v["alias"] = zh ? QStringLiteral("长线仓%1").arg(i) : QStringLiteral("Core %1").arg(i);
        // Rows 8 and 17 keep the empty default price. Row 1 shows "20.21".
        if (i % 9 != 8)
            v["currentPrice"] = QString::number(12.3 + i * 7.91, 'f', 2);
        v["opTop"] = i < 2;
        v["opCollect"] = i % 3 == 0;
        // True for rows 0, 1, 5, 9, 13 and 17. Row 0 is the one among them without metrics, which
        // are filled for i % 4 == 1 alone.
        v["opBuy"] = i % 4 == 1 || i == 0;
        if (i == 5 || i == 0) {
            v["rHoldStatus"] = 1;
            v["holdStatusKey"] = "suocang";
        }
        if (i % 4 == 1) {
            v["metrics"] = QVariantList{QVariantMap{{"color", "#E53935"}, {"text", "12.40%"}},
                                        QVariantMap{{"color", "#9E9E9E"}, {"text", "8,650.00"}}};
        }
        // The three tests overlap on purpose of variety in line count: row 6 passes all and gets
        // three lines, row 0 gets one, row 4 none.
        QStringList lines;
        if (i % 3 == 0)
            lines << p + meet + "B";
        if (i % 5 == 1)
            lines << m + near + "S";
        if (i % 4 == 2)
            lines << pe + meet + "S";
        v["conditionLines"] = lines;
        // Rows divisible by four get two tags, other even rows one, odd rows none.
        if (i % 2 == 0)
            v["tagNames"] = i % 4 == 0 ? QStringList{zh ? "白酒" : "Liquor", zh ? "长线" : "Long"}
                                       : QStringList{zh ? "新能源" : "New energy"};
        // Integer division gives neighbouring rows the same day, running down from 15 for rows 0
        // and 1 to 06 for rows 18 and 19.
        v["timeText"] = QStringLiteral("2026-12-%1").arg(15 - i / 2, 2, 10, QLatin1Char('0'));
        // Ids start at 1, so the row at index i has stockId i + 1.
        rows.append(RowModel::row(i + 1, v));
    }
    return rows;
}

} // namespace viewfakes

#include "ViewHarness.h"

#include <QSignalSpy>
#include <QTest>

using namespace viewfakes;

// One Harness, held in h, is shared by the helpers and the running test. It is null between tests,
// so helpers may only be called from inside one.
class TestHomestockViews : public QObject {
    Q_OBJECT

    std::unique_ptr<Harness> h;

    // Swipes a row open by dragging it to the left with the mouse.
    void dragOpen(QQuickItem* row) {
        // The grab point lies 20 pixels inside the right edge at half height, mapped to scene
        // coordinates because the mouse events go to the window and not to the row.
        const QPoint start =
            row->mapToScene(QPointF(row->width() - 20, row->height() / 2)).toPoint();
        QTest::mousePress(h->view.get(), Qt::LeftButton, {}, start);
        // The drag advances 10 pixels at a time with a 5 ms delay, so the row sees a movement and
        // not one jump. For a row 375 wide the moves run from 10 to 330 and the release comes at
        // 335, which is 20 pixels from the left edge.
        for (int dx = 10; dx <= int(row->width()) - 40; dx += 10)
            QTest::mouseMove(h->view.get(), start - QPoint(dx, 0), 5);
        QTest::mouseRelease(h->view.get(), Qt::LeftButton, {},
                            start - QPoint(int(row->width()) - 40, 0));
    }

    // Collects the rest of each visible item's object name after the prefix, so "action_buy" gives
    // "buy". The walk is depth first in childItems() order, and callers compare the list with
    // order included.
    QStringList actionKeys(QQuickItem* root, const QString& prefix) {
        QStringList keys;
        // The lambda calls itself, so it needs a named std::function captured by reference; an
        // auto variable could not be used inside its own initialiser.
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            // A hidden item is left out but its children are still visited. That adds nothing
            // wrong, since isVisible() is also false for an item whose parent is hidden.
            if (item->isVisible() && item->objectName().startsWith(prefix))
                keys.append(item->objectName().mid(prefix.size()));
            for (QQuickItem* child : item->childItems())
                walk(child);
        };
        walk(root);
        return keys;
    }

private Q_SLOTS:
    // Qt Test runs init() and cleanup() around each test function and around each data row, so
    // calls and settings recorded in one row cannot leak into the next.
    void init() { h = std::make_unique<Harness>(); }
    void cleanup() { h.reset(); }

    // Every stock gets a row that shows its name, price, marks, tags and coloured conditions.
    void rowsShowTheirStock() {
        h->stock.model->setRows(sampleRows(true));
        QVERIFY(h->open());
        QCOMPARE(h->list()->property("count").toInt(), 20);

        // Stock 1: pinned, collected, held and locked, with a met buy point and two tags.
        QQuickItem* first = h->row(1);
        QVERIFY(first);
        QCOMPARE(findItem(first, "cellName")->property("text").toString(), QString("贵州茅台"));
        QCOMPARE(findItem(first, "cellPrice")->property("text").toString(), QString("12.30"));
        QVERIFY(findItem(first, "cellPrice")->property("font").value<QFont>().bold());
        // The mark is passed as the failure message, because the loop would otherwise report the
        // same source line for whichever mark is absent.
        for (const char* mark : {"markTop", "markCollect", "markBuy", "holdStatusTag", "cellTags"})
            QVERIFY2(shown(findItem(first, mark)), mark);
        // A screen reader hears what the row shows, its holding figures included.
        QQuickItem* held = h->row(2);
        QVERIFY(held);
        const QString spoken = held->property("spokenText").toString();
        for (const char* part : {"12.40%", "8,650.00"})
            QVERIFY2(spoken.contains(QString::fromUtf8(part)), qPrintable(spoken));
        const QString conditions = findItem(first, "cellConditions")->property("text").toString();
        // The cell holds rich text, so the check covers the exact markup: letter, bold and colour
        // together. A change in how the tags are nested or quoted fails here even if it looks the
        // same on screen.
        QVERIFY2(conditions.contains("<b><font color=\"#e53935\">B</font></b>"),
                 qPrintable(conditions));

        // Stock 3: no marks; its condition line has a blue "S".
        QQuickItem* third = h->row(3);
        QVERIFY(third);
        for (const char* mark : {"markTop", "markCollect", "markBuy", "holdStatusTag"})
            QVERIFY2(!shown(findItem(third, mark)), mark);
        QVERIFY(findItem(third, "cellConditions")
                    ->property("text")
                    .toString()
                    .contains("<b><font color=\"#1e6fe0\">S</font></b>"));

        // Stock 4 has an alias: the alias leads, the code line carries the name.
        QQuickItem* aliased = h->row(4);
        QVERIFY(aliased);
        QCOMPARE(findItem(aliased, "cellName")->property("text").toString(), QString("长线仓3"));
        QCOMPARE(findItem(aliased, "cellCode")->property("text").toString(),
                 QString("600111 中国平安"));

        // A tap opens the stock.
        QTest::mouseClick(h->view.get(), Qt::LeftButton, {}, centreOf(findItem(third, "cellName")));
        // The argument is the stock's id, the same number h->row() takes, which proves that the
        // tap was routed to the row under the mouse.
        QVERIFY(h->stock.calls.contains("clickCell(3)"));
    }

    // The badge needs both an unread count above zero and the red dot setting. Five unread
    // messages with the setting off still show none.
    void messageBadge_data() {
        QTest::addColumn<int>("unread");
        QTest::addColumn<bool>("redDot");
        QTest::addColumn<bool>("badge");
        QTest::addRow("nothing unread") << 0 << true << false;
        QTest::addRow("one unread") << 1 << true << true;
        QTest::addRow("unread, red dot off") << 5 << false << false;
    }
    void messageBadge() {
        QFETCH(int, unread);
        QFETCH(bool, redDot);
        QFETCH(bool, badge);
        // Both inputs are set before open(), so no notify signal is needed for the first
        // evaluation of the bindings.
        h->stock.unreadMessageCount = unread;
        h->settings.msgRedDotEnabled = redDot;
        QVERIFY(h->open());
        QCOMPARE(shown(h->item("messageBadge")), badge);
    }

    // "All" is highlighted unless exactly one tag is chosen; then that tag's tab is.
    void tagBarHighlight_data() {
        // An empty "highlighted" stands for a bar that is not shown at all; otherwise it is the
        // suffix of the one tab expected to be lit.
        QTest::addColumn<QVariantList>("tags");
        QTest::addColumn<QVariantList>("chosen");
        QTest::addColumn<QString>("highlighted");
        const QVariantList tags{QVariantMap{{"id", 2}, {"name", "A"}},
                                QVariantMap{{"id", 5}, {"name", "B"}}};
        QTest::addRow("no tags: no bar") << QVariantList() << QVariantList() << QString();
        QTest::addRow("none chosen") << tags << QVariantList() << "all";
        QTest::addRow("one chosen") << tags << QVariantList{5} << "5";
        QTest::addRow("two chosen") << tags << QVariantList{2, 5} << "all";
    }
    void tagBarHighlight() {
        QFETCH(QVariantList, tags);
        QFETCH(QVariantList, chosen);
        QFETCH(QString, highlighted);
        h->stock.tags = tags;
        h->stock.selTags = chosen;
        QVERIFY(h->open());
        QCOMPARE(shown(h->item("tagBar")), !highlighted.isEmpty());
        if (highlighted.isEmpty())
            return;
        // All lit tabs are gathered before comparing, so a second highlighted tab fails as well.
        // With tags 2 and 5 both chosen the list must be just "all", with neither tag's own tab in
        // it.
        QStringList lit;
        for (const QString& key : {QString("all"), QString("2"), QString("5")}) {
            QQuickItem* tab = h->item("tagTab_" + key);
            QVERIFY2(tab, qPrintable(key));
            if (tab->property("highlighted").toBool())
                lit.append(key);
        }
        QCOMPARE(lit, QStringList{highlighted});

        QTest::mouseClick(h->view.get(), Qt::LeftButton, {}, centreOf(h->item("tagTab_2")));
        QTest::mouseClick(h->view.get(), Qt::LeftButton, {}, centreOf(h->item("tagTab_all")));
        // The "all" tab reports -1 where a tag's tab reports its id. Filtering by name keeps
        // unrelated calls out of the comparison, while the order of the two taps still counts.
        QCOMPARE(h->stock.calls.filter("onTapTagTab"),
                 (QStringList{"onTapTagTab(2)", "onTapTagTab(-1)"}));
    }

    // The filter-clear button shows while a condition or a tag is chosen; the direction segments
    // only while a condition is.
    void filterControls_data() {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QVariantList>("chosenTags");
        QTest::addColumn<bool>("clearShown");
        QTest::addColumn<bool>("segmentsShown");
        QTest::addRow("no filter") << QString() << QVariantList() << false << false;
        QTest::addRow("condition") << QString("满足买卖") << QVariantList() << true << true;
        QTest::addRow("tag") << QString() << QVariantList{7} << true << false;
    }
    void filterControls() {
        QFETCH(QString, condition);
        QFETCH(QVariantList, chosenTags);
        QFETCH(bool, clearShown);
        QFETCH(bool, segmentsShown);
        // The tag with id 7 exists in each data row, so the rows differ only in what is chosen and
        // not in whether a tag bar has content.
        h->stock.tags = {QVariantMap{{"id", 7}, {"name", "T"}}};
        h->stock.selCondition = condition;
        h->stock.selTags = chosenTags;
        QVERIFY(h->open());
        QCOMPARE(shown(h->item("filterClose")), clearShown);
        QCOMPARE(shown(h->item("conditionSegments")), segmentsShown);
        // With no filter there is no button to press, so the rest applies to the "condition" and
        // "tag" rows.
        if (!clearShown)
            return;

        QTest::mouseClick(h->view.get(), Qt::LeftButton, {}, centreOf(h->item("filterClose")));
        QVERIFY(h->stock.calls.contains("clickFilterClose()"));
        // The controller clears the filters: the button goes.
        h->stock.selCondition.clear();
        Q_EMIT h->stock.selConditionChanged();
        h->stock.selTags.clear();
        Q_EMIT h->stock.selTagsChanged();
        QVERIFY(!shown(h->item("filterClose")));
        QVERIFY(!shown(h->item("conditionSegments")));
    }

    void segmentsAndChips() {
        // This title belongs to conditionChip1, which therefore keeps full opacity while
        // conditionChip0 is dimmed.
        h->stock.selCondition = vantora::tr("lingjinmaimai");
        h->stock.selConditionSegment = "sale";
        QVERIFY(h->open());
        QQuickItem* sale = h->item("segment_sale");
        QVERIFY(sale && sale->property("chosen").toBool());
        QVERIFY(!h->item("segment_all")->property("chosen").toBool());
        // The other chip is dimmed.
        QVERIFY(h->item("conditionChip0")->opacity() < 1);
        QCOMPARE(h->item("conditionChip1")->opacity(), 1.0);

        QTest::mouseClick(h->view.get(), Qt::LeftButton, {}, centreOf(h->item("segment_bug")));
        QTest::mouseClick(h->view.get(), Qt::LeftButton, {}, centreOf(h->item("conditionChip0")));
        // The filter text is a common start of both operation names, so one comparison checks the
        // segment tap, the chip tap and their order. The segment passes its key, the chip its
        // title.
        QCOMPARE(h->stock.calls.filter("onTapSel"),
                 (QStringList{"onTapSelConditionSegment(bug)", "onTapSelCondition(满足买卖)"}));
    }

    // Swiping a row with the mouse reveals the actions of its list; each runs its operation.
    void swipeActions_data() {
        // "share" is the part of the row's width that the revealed actions take: five actions
        // cover 0.8 of it and two cover 0.35. On a row 375 wide that is 300 and 131.25.
        QTest::addColumn<int>("orderIndex");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<double>("share");
        QTest::addColumn<QString>("lastCall");
        QTest::addRow("all") << 0 << QStringList{"buy", "top", "tags", "collect", "delete"} << 0.8
                             << "runRowAction(2,delete)";
        QTest::addRow("held") << 1 << QStringList{"buy", "top", "tags", "collect", "delete"} << 0.8
                              << "runRowAction(2,delete)";
        QTest::addRow("deleted") << 3 << QStringList{"restore", "delete"} << 0.35
                                 << "runRowAction(2,delete)";
    }
    void swipeActions() {
        QFETCH(int, orderIndex);
        QFETCH(QStringList, keys);
        QFETCH(double, share);
        QFETCH(QString, lastCall);
        h->stock.selectedOrderIndex = orderIndex;
        // Order index 3 is the deleted list. The flag is set on the controller and on the model,
        // before the rows are loaded and the page is opened.
        h->stock.deletedList = orderIndex == 3;
        h->stock.model->deletedList = orderIndex == 3;
        h->stock.model->setRows(sampleRows(true));
        QVERIFY(h->open());
        QQuickItem* row = h->row(2);
        QVERIFY(row);
        dragOpen(row);
        QQuickItem* actions = findItem(row, "swipeActions");
        QVERIFY(actions);
        // The position is 0 for a closed row and -1 for one fully open to the left. The row may
        // still be settling after the release, so this polls instead of checking once.
        QTRY_COMPARE(row->property("swipe").value<QObject*>()->property("position").toReal(), -1.0);
        QCOMPARE(actionKeys(actions, "action_"), keys);
        // QCOMPARE compares floating-point values with a small tolerance, so rounding in width
        // times share does not fail the test.
        QCOMPARE(actions->width(), row->width() * share);

        // The last action runs on this stock and the row closes.
        QTest::mouseClick(h->view.get(), Qt::LeftButton, {},
                          centreOf(findItem(actions, "action_" + keys.last())));
        // The call must be recorded by the time the click returns, and must be the latest one.
        // Closing the row is allowed to take longer, hence the polling in the next check.
        QCOMPARE(h->stock.calls.last(), lastCall);
        QTRY_COMPARE(row->property("swipe").value<QObject*>()->property("position").toReal(), 0.0);
    }

    // Only one row is open at a time, and the controller's close request shuts the one touched.
    void oneRowOpenAtATime() {
        h->stock.model->setRows(sampleRows(true));
        QVERIFY(h->open());
        QQuickItem* a = h->row(1);
        QQuickItem* b = h->row(3);
        dragOpen(a);
        QTRY_VERIFY(a->property("swipeOpen").toBool());
        dragOpen(b);
        QTRY_VERIFY(b->property("swipeOpen").toBool());
        // Opening row 3 has to close row 1 with no request from the controller, and may take time
        // to do so.
        QTRY_VERIFY(!a->property("swipeOpen").toBool());
        Q_EMIT h->stock.requestCloseSwipe();
        // Checked without waiting: swipeOpen must be false as soon as the signal has been
        // delivered, even if the row is still moving.
        QVERIFY(!b->property("swipeOpen").toBool());
    }

    // A right-click offers the row's actions in a menu.
    void contextMenu() {
        h->stock.model->setRows(sampleRows(true));
        QVERIFY(h->open());
        QTest::mouseClick(h->view.get(), Qt::RightButton, {},
                          centreOf(findItem(h->row(4), "cellName")));
        QQuickItem* menuContent = h->item("menu_collect");
        QVERIFY(menuContent);
        // The menu item has to be visible before its centre is computed, or the click could go to
        // a place where the menu is not yet shown.
        QTRY_VERIFY(shown(menuContent));
        QTest::mouseClick(h->view.get(), Qt::LeftButton, {}, centreOf(menuContent));
        // The id in the call is that of the row clicked with the right button, so the menu must
        // remember its row until an entry is chosen.
        QCOMPARE(h->stock.calls.last(), QString("runRowAction(4,collect)"));
    }

    // In operation mode every row shows its check box and the list chooser is dimmed and shut.
    void operationMode() {
        h->stock.model->setRows(sampleRows(true));
        h->stock.model->setValue(1, "selected", true);
        h->stock.isOperate = true;
        h->tabs.isOperate = true;
        QVERIFY(h->open());

        const auto boxes = findVisible(h->list(), "cellCheck");
        // The list builds delegates only around its visible part, so the number of boxes depends
        // on the window height. A lower bound is enough to show that the boxes are not limited to
        // the selected row.
        QVERIFY(boxes.size() >= 5);
        int checked = 0;
        // A ticked box is recognised by a colour other than transparent; each one adds 1 to the
        // count. Only stock 1 was selected, so the sum must be 1.
        for (QQuickItem* box : boxes)
            checked += box->property("color").value<QColor>() != Qt::transparent;
        QCOMPARE(checked, 1);

        QQuickItem* chooser = h->item("orderChooser");
        QVERIFY(!chooser->isEnabled());
        QVERIFY(chooser->opacity() < 1);
        QTest::mouseClick(h->view.get(), Qt::LeftButton, {}, centreOf(chooser));
        // Its menu is built on the first open: none, or a hidden one.
        auto* popup = chooser->property("popup").value<QObject*>();
        QVERIFY(!popup || !popup->property("visible").toBool());

        // The bar offers select-all and back; the central button deletes.
        QCOMPARE(findItem(h->item("createButton"), "createIcon")->property("name").toString(),
                 QString("delete"));
        // The ordinary tabs are gone from the item tree in this mode, not just hidden.
        QVERIFY(!h->item("tab0"));
        QTest::mouseClick(h->view.get(), Qt::LeftButton, {}, centreOf(h->item("opTab0")));
        QTest::mouseClick(h->view.get(), Qt::LeftButton, {}, centreOf(h->item("opTab1")));
        // The whole call list is compared, so onReady(), recorded when the frame opened, is part
        // of the expected value.
        QCOMPARE(h->tabs.calls, (QStringList{"onReady()", "clickOpTab(0)", "clickOpTab(1)"}));
    }

    void emptyList() {
        h->stock.selectedOrderIndex = 1; // an empty held list: nothing to add or clear
        QVERIFY(h->open());
        QQuickItem* empty = h->item("emptyView");
        QVERIFY(shown(empty));
        QCOMPARE(findItem(empty, "emptyText")->property("text").toString(), QString("暂无数据"));
        // The header stays above it.
        QVERIFY(shown(h->item("searchField")));

        // Rows that arrive while the page is open must remove the empty view at once, through the
        // model's own change signals.
        h->stock.model->setRows(sampleRows(true));
        QVERIFY(!shown(h->item("emptyView")));
    }

    void searchField() {
        QVERIFY(h->open());
        QQuickItem* field = h->item("searchField");
        QCOMPARE(field->property("placeholderText").toString(), QString("搜索 ..."));
        QVERIFY(!shown(h->item("searchClear")));

        QTest::keyClick(h->view.get(), Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(field->hasActiveFocus());
        QTest::keyClick(h->view.get(), Qt::Key_6);
        QTest::keyClick(h->view.get(), Qt::Key_0);
        // Each key press filters with the whole text so far and not with the new character alone:
        // "6" first, then "60".
        QCOMPARE(h->stock.calls.filter("filterItems"),
                 (QStringList{"filterItems(6)", "filterItems(60)"}));

        // The test plays the controller's part here by storing the typed keyword and announcing
        // it.
        h->stock.searchKeyword = "60";
        Q_EMIT h->stock.searchKeywordChanged();
        QVERIFY(shown(h->item("searchClear")));
        QTest::mouseClick(h->view.get(), Qt::LeftButton, {}, centreOf(h->item("searchClear")));
        QCOMPARE(field->property("text").toString(), QString());
        // Since this compares the last call, emptying the field may not trigger a further
        // operation after clickSearchClose().
        QCOMPARE(h->stock.calls.last(), QString("clickSearchClose()"));

        // A keyword set by the controller reaches the field.
        h->stock.searchKeyword = "茅台";
        Q_EMIT h->stock.searchKeywordChanged();
        QCOMPARE(field->property("text").toString(), QString("茅台"));
    }

    // The tab frame's buttons and keys reach the controllers.
    void frameCommands() {
        QVERIFY(h->open());
        QTest::mouseClick(h->view.get(), Qt::LeftButton, {}, centreOf(h->item("tab1")));
        QTest::mouseClick(h->view.get(), Qt::LeftButton, {}, centreOf(h->item("createButton")));
        QTest::keyClick(h->view.get(), Qt::Key_N, Qt::ControlModifier);
        // The create button and Ctrl+N lead to the same operation, so it appears twice.
        QCOMPARE(h->tabs.calls,
                 (QStringList{"onReady()", "clickTab(1)", "pushCreatePage()", "pushCreatePage()"}));
        QCOMPARE(findItem(h->item("createButton"), "createIcon")->property("name").toString(),
                 QString("add"));

        QTest::keyClick(h->view.get(), Qt::Key_F5);
        QTest::mouseClick(h->view.get(), Qt::LeftButton, {}, centreOf(h->item("refreshButton")));
        QTest::mouseClick(h->view.get(), Qt::LeftButton, {}, centreOf(h->item("messageButton")));
        // The pattern keeps calls that begin with "click", which leaves out others such as
        // reportVisibleFraction. F5 and the refresh button give one clickRefresh() each.
        QCOMPARE(h->stock.calls.filter(QRegularExpression("^click")),
                 (QStringList{"clickRefresh()", "clickRefresh()", "clickMessage()"}));
        QTest::mouseClick(h->view.get(), Qt::LeftButton, {}, centreOf(h->item("tradeButton")));
        QCOMPARE(h->navigator.calls.last(), QString("toNamed(/tradelist)"));

        // The note page is shown: the stock page reports itself hidden and its keys sleep.
        h->tabs.currentIndex = 1;
        Q_EMIT h->tabs.currentIndexChanged();
        QCOMPARE(h->stock.calls.filter("reportVisibleFraction").last(),
                 QString("reportVisibleFraction(0)"));
        // The list is emptied so that the next check sees the effect of F5 alone. It then requires
        // that no stock operation at all is recorded.
        h->stock.calls.clear();
        QTest::keyClick(h->view.get(), Qt::Key_F5);
        QVERIFY(h->stock.calls.isEmpty());

        // The double-back rule's verdict closes the window.
        Q_EMIT h->tabs.closeRequested();
        // Closing is polled, since the window may take a pass of the event loop to disappear.
        QTRY_VERIFY(!h->view->isVisible());
    }
};

// The tests open a window, so they need the GUI application object this macro creates. The moc
// include after it is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestHomestockViews)
#include "tst_homestockviews.moc"

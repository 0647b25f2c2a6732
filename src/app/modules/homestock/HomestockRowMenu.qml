pragma ComponentBehavior: Bound
import QtQuick
import QtQml.Models
import Vantora

// The menu of a stock list row: the row's swipe actions as a desktop menu. Opened by a right-click
// on a row, or by the Menu key / Shift+F10 on the current row. It keeps the row's id and actions as
// they were when it opened: rows are reused while scrolling.
Menu {
    id: rowMenu
    objectName: "rowMenu"
    // The page it is placed on, its list, and where the keys go when nothing had them before.
    required property Item host
    required property ListView rows
    required property Item fallbackFocus
    required property real unit
    // In operation mode rows have no menu.
    property bool operating: false
    signal actionChosen(var stockId, string key)
    parent: host

    property var stockId: null
    property var actions: []
    // Where the keys were before the menu opened; they go back there when it closes.
    property Item keysBefore: null

    Instantiator {
        model: rowMenu.actions
        delegate: MenuItem {
            id: menuItem
            required property var modelData
            objectName: "menu_" + menuItem.modelData.key
            text: menuItem.modelData.tip !== "" ? Texts.t(menuItem.modelData.tip, Texts.lang)
                                                : menuItem.modelData.key
            contentItem: Row {
                spacing: 12 * rowMenu.unit
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: menuItem.modelData.icon
                    filled: menuItem.modelData.filled
                    color: menuItem.modelData.tint
                    size: 20 * rowMenu.unit
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: menuItem.text
                    font: menuItem.font
                    color: AppStyle.onSurface
                }
            }
            onTriggered: rowMenu.actionChosen(rowMenu.stockId, menuItem.modelData.key)
        }
        onObjectAdded: (index, object) => rowMenu.insertItem(index, object)
        onObjectRemoved: (index, object) => rowMenu.removeItem(object)
    }

    // Opens the menu of `cell` at `pos` (in the cell); from the keyboard the first
    // action is the current one.
    function openFor(cell: HomeStockCell, pos: point, byKey: bool): void {
        if (!cell || rowMenu.operating)
            return
        stockId = cell.stockId
        actions = cell.actions
        keysBefore = rowMenu.host.Window.activeFocusItem
        // Placed on the page, not the row: the row may be reused while the menu is
        // open.
        const p = cell.mapToItem(rowMenu.host, pos.x, pos.y)
        popup(rowMenu.host, p.x, p.y)
        if (byKey)
            currentIndex = 0
    }
    function openForCurrentRow(): void {
        const cell = rowMenu.rows.currentItem ? rowMenu.rows.currentItem
                                              : rowMenu.rows.itemAtIndex(0)
        if (cell)
            openFor(cell, Qt.point(24 * rowMenu.unit, cell.height / 2), true)
    }
    onClosed: {
        stockId = null
        actions = []
        const back = keysBefore && keysBefore.visible ? keysBefore : rowMenu.fallbackFocus
        keysBefore = null
        back.forceActiveFocus()
    }
}

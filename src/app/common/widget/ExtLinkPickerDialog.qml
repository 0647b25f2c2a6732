pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Vantora

// The picker of outside stock pages, shown through LxHud.showDialogJs with `model` (an
// ExtLinkPickerModel). Each row: a check box with the page's icon and name (a click anywhere on
// them turns the page on or off), an eye button that opens the page at once, and a handle to drag
// the row to another place. Keys: Tab and the arrows go from row to row, Space turns a page on or
// off, Alt+Up / Alt+Down move the row; Enter or "Sure" saves, Escape or "Cancel" closes without
// saving.
Rectangle {
    id: card

    property int dialogId
    property var model: null

    readonly property real unit: AppStyle.u(1, AppStyle.scale)
    readonly property real pad: 20 * unit
    readonly property real rowHeight: 48 * unit

    objectName: "extLinkPicker"
    implicitWidth: Math.min((Window.window ? Window.window.width : 375) - 48 * unit, 340 * unit)
    implicitHeight: title.implicitHeight + list.height + buttonRow.implicitHeight + pad + 16 * unit
    radius: 20 * unit
    color: AppStyle.surfaceContainerHigh

    Accessible.role: Accessible.Dialog
    Accessible.name: title.text

    function close(): void {
        LxHud.closeDialog(card.dialogId)
    }
    function save(): void {
        if (card.model)
            card.model.save()
        card.close()
    }
    // The check box of a row, when that row is made.
    function checkAt(row: int): Item {
        const item = list.itemAtIndex(row)
        // The delegate's own property; itemAtIndex() is typed Item.
        return item ? item.check : null // qmllint disable type
    }
    function eyeAt(row: int): Item {
        const item = list.itemAtIndex(row)
        return item ? item.eye : card // qmllint disable type
    }
    function buttonAt(index: int): Item {
        return buttonRepeater.itemAt(index)
    }
    function focusRow(row: int): void {
        if (row < 0 || row >= list.count)
            return
        list.currentIndex = row
        list.positionViewAtIndex(row, ListView.Contain)
        const check = checkAt(row)
        if (check)
            check.forceActiveFocus(Qt.TabFocusReason)
    }

    // Taps on the card must not reach the backdrop.
    MouseArea { anchors.fill: parent }

    Keys.onReturnPressed: card.save()
    Keys.onEnterPressed: card.save()

    PlainText {
        id: title
        objectName: "extLinkPickerTitle"
        x: card.pad
        y: card.pad
        width: card.width - 2 * card.pad
        text: Texts.t("xuanzeguanlianlianjie", Texts.lang)
        wrapMode: Text.Wrap
        color: AppStyle.onSurface
        font.pixelSize: 20 * card.unit
        font.weight: Font.DemiBold
        bottomPadding: 8 * card.unit
    }

    ListView {
        id: list
        objectName: "extLinkList"
        anchors.top: title.bottom
        x: 8 * card.unit
        width: card.width - 16 * card.unit
        // As tall as the window leaves room for; the rest scrolls.
        height: Math.min(contentHeight,
                         (Window.window ? Window.window.height : 812) - 96 * card.unit
                         - title.implicitHeight - buttonRow.implicitHeight - card.pad
                         - 16 * card.unit)
        clip: true
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        model: card.model
        currentIndex: 0
        // The check boxes take the keys; the list only scrolls.
        keyNavigationEnabled: false
        // Only when the rows do not fit, beside them.
        T.ScrollBar.vertical: ScrollBar {
            id: scrollBar
            policy: T.ScrollBar.AlwaysOn
            visible: list.interactive
        }
        activeFocusOnTab: false
        moveDisplaced: Transition { NumberAnimation { properties: "y"; duration: 120 } }
        move: Transition { NumberAnimation { properties: "y"; duration: 120 } }

        delegate: Item {
            id: row

            required property int index
            required property string linkId
            required property string name
            required property string icon
            required property bool selected
            readonly property alias check: check
            readonly property alias eye: eye
            // While dragged: how far the row has followed the pointer.
            property real dragOffset: 0

            objectName: "extLinkRow_" + linkId
            width: ListView.view.width - (scrollBar.visible ? scrollBar.width : 0)
            height: card.rowHeight
            z: dragOffset !== 0 ? 2 : 1

            Rectangle {
                id: body
                width: parent.width
                height: parent.height
                y: row.dragOffset
                radius: 8 * card.unit
                color: row.dragOffset !== 0 ? AppStyle.surfaceContainerHighest
                                            : "transparent"

                CheckBox {
                    id: check
                    objectName: "extLinkCheck_" + row.linkId
                    anchors.left: parent.left
                    anchors.right: eye.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.name
                    checked: row.selected
                    // The model owns the state; a press only asks it to change.
                    nextCheckState: function() { return check.checkState }
                    focusPolicy: Qt.TabFocus
                    spacing: 8 * card.unit
                    onClicked: if (card.model) card.model.toggle(row.index)
                    onActiveFocusChanged: if (activeFocus) list.currentIndex = row.index

                    // The control's own layout is declared as a child and handed over here: ids
                    // inside an object written straight into contentItem would stop it being
                    // deferred.
                    contentItem: rowBox
                    Item {
                        id: rowBox
                        implicitWidth: rowContent.implicitWidth + check.indicator.width
                                       + check.spacing
                        implicitHeight: rowContent.implicitHeight
                        Row {
                            id: rowContent
                            x: check.indicator.width + check.spacing
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 10 * card.unit
                            AppIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: row.icon
                                color: AppStyle.primary
                                size: 20 * card.unit
                            }
                            PlainText {
                                objectName: "extLinkName"
                                anchors.verticalCenter: parent.verticalCenter
                                text: row.name
                                color: AppStyle.onSurface
                                font.pixelSize: 15 * card.unit
                            }
                        }
                    }

                    // Tab follows the rows as shown (they may have moved), and stays in the
                    // pop-up: back from the first row goes to "Sure".
                    Keys.onBacktabPressed: event => {
                        if (row.index > 0)
                            card.eyeAt(row.index - 1).forceActiveFocus(Qt.BacktabFocusReason)
                        else
                            card.buttonAt(1).forceActiveFocus(Qt.BacktabFocusReason)
                    }
                    Keys.onPressed: event => {
                        const alt = (event.modifiers & Qt.AltModifier) !== 0
                        if (event.key === Qt.Key_Up && alt) {
                            if (card.model && card.model.moveUp(row.index))
                                Qt.callLater(card.focusRow, row.index)
                            event.accepted = true
                        } else if (event.key === Qt.Key_Down && alt) {
                            if (card.model && card.model.moveDown(row.index))
                                Qt.callLater(card.focusRow, row.index)
                            event.accepted = true
                        } else if (event.key === Qt.Key_Up) {
                            card.focusRow(row.index - 1)
                            event.accepted = true
                        } else if (event.key === Qt.Key_Down) {
                            card.focusRow(row.index + 1)
                            event.accepted = true
                        }
                    }

                    Accessible.role: Accessible.CheckBox
                    Accessible.name: row.name
                    Accessible.checkable: true
                    Accessible.checked: row.selected
                    Accessible.onPressAction: check.clicked()
                    Accessible.onToggleAction: check.clicked()

                }

                IconButton {
                    id: eye
                    objectName: "extLinkPreview_" + row.linkId
                    anchors.right: handle.left
                    anchors.verticalCenter: parent.verticalCenter
                    width: 40 * card.unit
                    height: 40 * card.unit
                    iconName: "eye"
                    iconColor: AppStyle.onSurfaceVariant
                    tip: row.name
                    accessibleName: Texts.t("yulan", Texts.lang) + " " + row.name
                    onClicked: if (card.model) card.model.preview(row.index)
                    Keys.onTabPressed: event => {
                        if (row.index < list.count - 1)
                            card.focusRow(row.index + 1)
                        else
                            card.buttonAt(0).forceActiveFocus(Qt.TabFocusReason)
                    }
                    Keys.onBacktabPressed: event => check.forceActiveFocus(Qt.BacktabFocusReason)
                }

                // Dragging the handle moves the row; the keyboard does the same with Alt+arrows.
                Item {
                    id: handle
                    objectName: "extLinkHandle_" + row.linkId
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 40 * card.unit
                    height: parent.height

                    AppIcon {
                        anchors.centerIn: parent
                        name: "dragHandle"
                        color: AppStyle.onSurfaceVariant
                        size: 20 * card.unit
                    }

                    Accessible.role: Accessible.Graphic
                    Accessible.name: Texts.t("tuodongpaixu", Texts.lang)

                    MouseArea {
                        id: dragArea
                        anchors.fill: parent
                        cursorShape: pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor
                        preventStealing: true
                        property real startY: 0
                        onPressed: mouse => {
                            startY = mapToItem(list.contentItem, mouse.x, mouse.y).y
                        }
                        onPositionChanged: mouse => {
                            const y = mapToItem(list.contentItem, mouse.x, mouse.y).y
                            row.dragOffset = y - startY
                        }
                        onReleased: mouse => {
                            const y = mapToItem(list.contentItem, mouse.x, mouse.y).y
                            row.dragOffset = 0
                            // The row under the pointer is where the dragged one goes.
                            let target = Math.floor(y / card.rowHeight)
                            target = Math.max(0, Math.min(list.count - 1, target))
                            if (target !== row.index && card.model)
                                card.model.move(row.index, target > row.index ? target + 1
                                                                              : target)
                        }
                        onCanceled: row.dragOffset = 0
                    }
                }
            }
        }
    }

    // Cancel and Sure, flush right.
    Row {
        id: buttonRow
        anchors.top: list.bottom
        anchors.topMargin: 8 * card.unit
        anchors.right: parent.right
        anchors.rightMargin: 12 * card.unit
        spacing: 4 * card.unit

        Repeater {
            id: buttonRepeater
            model: [
                { key: "quxiao", name: "extLinkCancel" },
                { key: "queding", name: "extLinkSure" },
            ]
            delegate: T.AbstractButton {
                id: textButton
                required property var modelData
                required property int index
                objectName: modelData.name
                text: Texts.t(modelData.key, Texts.lang)
                focusPolicy: Qt.TabFocus
                implicitWidth: textButton.implicitContentWidth + 24 * card.unit
                implicitHeight: 40 * card.unit
                onClicked: modelData.key === "queding" ? card.save() : card.close()
                // Tab stays in the pop-up: on from "Sure" to the first row, back from "Cancel"
                // to the last row's eye button.
                Keys.onTabPressed: event => {
                    if (index === 1) card.focusRow(0)
                    else card.buttonAt(1).forceActiveFocus(Qt.TabFocusReason)
                }
                Keys.onBacktabPressed: event => {
                    if (index === 0) card.eyeAt(list.count - 1).forceActiveFocus(Qt.BacktabFocusReason)
                    else card.buttonAt(0).forceActiveFocus(Qt.BacktabFocusReason)
                }
                Keys.onReturnPressed: event => { textButton.clicked(); event.accepted = true }
                Keys.onEnterPressed: event => { textButton.clicked(); event.accepted = true }

                background: Rectangle {
                    radius: height / 2
                    color: textButton.pressed ? Qt.rgba(AppStyle.primary.r, AppStyle.primary.g,
                                                        AppStyle.primary.b, 0.12)
                                              : "transparent"
                }
                contentItem: PlainText {
                    text: textButton.text
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: AppStyle.primary
                    font.pixelSize: 15 * card.unit
                    font.weight: Font.Medium
                }

                Accessible.role: Accessible.Button
                Accessible.name: text
                Accessible.onPressAction: textButton.clicked()

            }
        }
    }

    // The pop-up takes the focus: the first row's check box.
    Component.onCompleted: Qt.callLater(card.focusRow, 0) // qmllint disable type
}

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Vantora
import "../../common/widget/Markup.js" as Markup

// One row of the stock list. Kept cheap for long lists: plain texts and a few small icons, the
// condition lines and metrics as one styled text each, and swipe buttons that exist only while
// the row is being swiped. The row holds no state of its own but its swipe position.
SwipeDelegate {
    id: cell

    // Roles of the list model.
    required property int index
    required property var stockId
    required property string name
    required property string code
    required property string alias
    required property string displayName
    required property string currentPrice
    required property bool opTop
    required property bool opCollect
    required property bool opBuy
    required property int rHoldStatus
    required property string holdStatusKey
    required property var metrics
    required property var tagNames
    required property var conditionLines
    required property string timeText
    required property bool selected
    // The row's actions, in order: {key, icon, tint, filled, tip}.
    required property var actions

    // Set by the page.
    property bool operating: false
    property bool deletedList: false
    property real unit: 1

    // The page tracks the row last touched (only one row is open at a time) and runs actions.
    signal touched(var cell)
    signal actionRequested(var stockId, string key)
    signal cellClicked(var stockId)
    signal cellLongPressed(var stockId)
    // Ctrl+click (toggle) or Shift+click (range): selection as on the desktop.
    signal cellClickedWith(var stockId, bool toggle, bool range)
    signal contextMenuRequested(var cell, point pos)

    readonly property bool hasAlias: alias !== ""
    readonly property bool hasTags: tagNames.length > 0
    // True while the swipe buttons are out, even partly.
    readonly property bool swipeOpen: swipe.position !== 0
    property bool instantSwipe: false

    // Closes the swipe buttons; without animation when `instant`.
    function closeSwipe(instant: bool): void {
        if (swipe.position === 0)
            return
        instantSwipe = instant
        swipe.close()
        instantSwipe = false
    }

    // The row read as one sentence: name (or alias), code (and the real name behind an alias),
    // price, hold status, holding figures, the condition lines and the time.
    readonly property string spokenText: spoken()
    function spoken(): string {
        const sep = Texts.t("listSeparator", Texts.lang)
        const parts = [displayName, hasAlias ? code + " " + name : code]
        if (currentPrice !== "")
            parts.push(Texts.t("jige", Texts.lang) + " " + currentPrice) // qmllint disable type
        if (opBuy && rHoldStatus !== 0 && holdStatusKey !== "")
            parts.push(Texts.t(holdStatusKey, Texts.lang))
        // The holding figures the row shows (yield, amount, profit).
        for (let m = 0; m < metrics.length; ++m)
            parts.push(String(metrics[m].text))
        for (let i = 0; i < conditionLines.length; ++i)
            parts.push(String(conditionLines[i]))
        if (timeText !== "")
            parts.push(timeText)
        return parts.join(sep)
    }

    function metricsMarkup(list: var): string {
        if (!list || list.length === 0)
            return ""
        const out = []
        for (let i = 0; i < list.length; ++i) {
            out.push("<font color=\"" + Markup.escape(list[i].color) + "\">"
                     + Markup.escape(list[i].text) + "</font>")
        }
        return out.join("&nbsp;&nbsp;")
    }

    // A row the list keeps for later (pooled) or holds beyond its edges (its cache) is not on
    // screen: it must not be reported as showing, so it is hidden while pooled and see-through
    // while out of view (clipped away either way).
    property bool pooled: false
    ListView.onPooled: pooled = true
    ListView.onReused: pooled = false
    readonly property bool inView: {
        const view = ListView.view
        return !view || (y + height > view.contentY && y < view.contentY + view.height)
    }
    visible: !pooled
    opacity: inView ? 1 : 0

    Accessible.role: Accessible.ListItem
    Accessible.name: spokenText
    Accessible.selectable: operating
    Accessible.selected: operating && selected
    Accessible.onPressAction: if (!operating) cellClicked(stockId)

    width: ListView.view ? ListView.view.width : implicitWidth
    padding: 0
    topPadding: 10 * unit
    bottomPadding: 10 * unit
    leftPadding: 14 * unit
    rightPadding: 12 * unit
    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    swipe.enabled: !operating
    swipe.transition: instantSwipe ? null : swipeMotion

    property Transition swipeMotion: Transition {
        SmoothedAnimation { velocity: 3; easing.type: Easing.InOutCubic }
    }

    // True from a right press until just after its release: the row takes every button as a
    // press of its own, and a right-click must not open the stock.
    property bool rightPressed: false

    onPressed: touched(cell)
    onClicked: {
        if (rightPressed)
            return
        if (swipeOpen)
            closeSwipe(false)
        else
            cellClicked(stockId)
    }
    onPressAndHold: {
        if (!rightPressed)
            cellLongPressed(stockId)
    }

    // A right-click only asks for the row's menu; the row itself never sees it.
    TapHandler {
        acceptedButtons: Qt.RightButton
        onPressedChanged: {
            if (pressed)
                cell.rightPressed = true
            else
                Qt.callLater(() => { cell.rightPressed = false }) // qmllint disable type
        }
        onTapped: (eventPoint) => {
            cell.touched(cell)
            cell.contextMenuRequested(cell, eventPoint.position)
        }
    }

    // Ctrl+click and Shift+click select; they take the press, so the row never opens on them.
    // Any other press passes through to the row and its buttons.
    MouseArea {
        anchors.fill: parent
        z: 10
        acceptedButtons: Qt.LeftButton
        onPressed: (mouse) => {
            mouse.accepted = (mouse.modifiers & (Qt.ControlModifier | Qt.ShiftModifier)) !== 0
        }
        onClicked: (mouse) => {
            cell.touched(cell)
            const range = (mouse.modifiers & Qt.ShiftModifier) !== 0
            cell.cellClickedWith(cell.stockId, !range, range)
        }
    }

    background: Rectangle {
        color: cell.operating && cell.selected
               ? Qt.tint(AppStyle.surface, AppStyle.dark ? "#33E53935" : "#14E53935")
               : cell.down ? AppStyle.surfaceContainerHigh
               : cell.hovered ? AppStyle.surfaceContainerLow : AppStyle.surface
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: 14 * cell.unit
            height: 1
            color: AppStyle.outlineVariant
            opacity: 0.6
        }
    }

    // The control's own layout is declared as a child and handed over here: ids inside an object
    // written straight into contentItem would stop it being deferred.
    contentItem: cellContent
    Item {
        id: cellContent
        implicitHeight: Math.max(left.implicitHeight, right.implicitHeight)

        Column {
            id: left
            objectName: "cellLeft"
            anchors.left: parent.left
            anchors.right: right.left
            anchors.rightMargin: 8 * cell.unit
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4 * cell.unit

            // Line 1: display name and price.
            Row {
                width: parent.width
                spacing: 8 * cell.unit
                PlainText {
                    id: nameText
                    objectName: "cellName"
                    width: Math.min(implicitWidth, parent.width - price.implicitWidth - parent.spacing)
                    elide: Text.ElideRight
                    text: cell.displayName
                    color: AppStyle.onSurface
                    font.pixelSize: 16 * cell.unit
                }
                PlainText {
                    id: price
                    objectName: "cellPrice"
                    anchors.baseline: nameText.baseline
                    visible: cell.currentPrice !== ""
                    text: cell.currentPrice
                    color: AppStyle.onSurface
                    font.pixelSize: 16 * cell.unit
                    font.bold: true
                }
            }

            // Line 2: code, marks, hold status and metrics.
            Row {
                width: parent.width
                spacing: 4 * cell.unit
                clip: true
                PlainText {
                    objectName: "cellCode"
                    anchors.verticalCenter: parent.verticalCenter
                    text: cell.hasAlias ? cell.code + " " + cell.name : cell.code
                    color: AppStyle.outline
                    font.pixelSize: 12 * cell.unit
                }
                AppIcon {
                    objectName: "markTop"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: cell.opTop
                    name: "pin"
                    filled: true
                    color: "#2196F3"
                    size: 14 * cell.unit
                }
                AppIcon {
                    objectName: "markCollect"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: cell.opCollect
                    name: "star"
                    filled: true
                    color: AppStyle.collectColor
                    size: 14 * cell.unit
                }
                AppIcon {
                    objectName: "markBuy"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: cell.opBuy
                    name: "trendUp"
                    color: AppStyle.buyColor
                    size: 14 * cell.unit
                }
                Rectangle {
                    objectName: "holdStatusTag"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: cell.opBuy && cell.rHoldStatus !== 0 && cell.holdStatusKey !== ""
                    width: holdText.implicitWidth + 8 * cell.unit
                    height: holdText.implicitHeight + 2 * cell.unit
                    radius: 3 * cell.unit
                    color: "transparent"
                    border.color: AppStyle.buyColor
                    border.width: 1
                    Text {
                        id: holdText
                        anchors.centerIn: parent
                        text: parent.visible ? Texts.t(cell.holdStatusKey, Texts.lang) : ""
                        color: AppStyle.buyColor
                        font.pixelSize: 10 * cell.unit
                    }
                }
                Text {
                    objectName: "cellMetrics"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: text !== ""
                    leftPadding: 2 * cell.unit
                    textFormat: Text.StyledText
                    text: cell.metricsMarkup(cell.metrics)
                    font.pixelSize: 12 * cell.unit
                }
            }

            // Line 3: the stock's tags.
            Flow {
                objectName: "cellTags"
                width: parent.width
                visible: cell.hasTags
                spacing: 4 * cell.unit
                Repeater {
                    model: cell.hasTags ? cell.tagNames : 0
                    delegate: Rectangle {
                        id: tag
                        required property string modelData
                        width: tagText.implicitWidth + 10 * cell.unit
                        height: tagText.implicitHeight + 3 * cell.unit
                        radius: height / 2
                        color: AppStyle.secondaryContainer
                        PlainText {
                            id: tagText
                            anchors.centerIn: parent
                            text: tag.modelData
                            color: AppStyle.onSecondaryContainer
                            font.pixelSize: 10 * cell.unit
                        }
                    }
                }
            }
        }

        // Condition lines and the row time, right-aligned.
        Column {
            id: right
            anchors.right: check.visible ? check.left : parent.right
            anchors.rightMargin: check.visible ? 10 * cell.unit : 0
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(60 * cell.unit,
                            Math.min(Math.max(conditions.implicitWidth, time.implicitWidth),
                                     parent.width * 0.45))
            spacing: 2 * cell.unit
            Text {
                id: conditions
                objectName: "cellConditions"
                width: parent.width
                visible: text !== ""
                horizontalAlignment: Text.AlignRight
                textFormat: Text.StyledText
                // Every "B" red and bold and every "S" blue and bold, one line under the other.
                text: AppStyle.conditionMarkup(cell.conditionLines.join("\n"), true)
                color: AppStyle.onSurfaceVariant
                font.pixelSize: 12 * cell.unit
                lineHeight: 1.1
            }
            PlainText {
                id: time
                objectName: "cellTime"
                width: parent.width
                horizontalAlignment: Text.AlignRight
                text: cell.timeText
                color: AppStyle.outline
                font.pixelSize: 11 * cell.unit
            }
        }

        // Operation mode: whether the row is selected.
        Rectangle {
            id: check
            objectName: "cellCheck"
            visible: cell.operating
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 20 * cell.unit
            height: width
            radius: 4 * cell.unit
            color: cell.selected ? AppStyle.chosenColor : "transparent"
            border.width: cell.selected ? 0 : Math.max(1, 2 * cell.unit)
            border.color: AppStyle.outline
            AppIcon {
                anchors.centerIn: parent
                visible: cell.selected
                name: "check"
                color: "white"
                size: 16 * cell.unit
                lineWidth: 3
            }
        }
    }

    // The swipe buttons, made only while the row is swiped open.
    swipe.right: Item {
        objectName: "swipeActions"
        width: cell.width * (cell.deletedList ? 0.35 : 0.8)
        height: cell.height
        anchors.right: parent.right
        Row {
            id: buttons
            anchors.fill: parent
            anchors.margins: 6 * cell.unit
            spacing: 6 * cell.unit
            Repeater {
                model: cell.actions
                delegate: SlideAction {
                    required property var modelData
                    objectName: "action_" + modelData.key
                    width: (buttons.width - buttons.spacing * (cell.actions.length - 1))
                           / cell.actions.length
                    height: buttons.height
                    tint: modelData.tint
                    iconName: modelData.icon
                    iconFilled: modelData.filled
                    tip: modelData.tip !== "" ? Texts.t(modelData.tip, Texts.lang) : ""
                    // The row takes the mouse over its swipe buttons and reports the click
                    // through the attached signal; a key or touch click comes as clicked().
                    function run(): void {
                        cell.closeSwipe(true)
                        cell.actionRequested(cell.stockId, modelData.key)
                    }
                    T.SwipeDelegate.onClicked: run()
                    onClicked: run()
                }
            }
        }
    }
}

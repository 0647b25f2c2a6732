pragma ComponentBehavior: Bound
import QtQuick
import Vantora

// The card of the built-in dialogs: optional title, optional content and a row of text buttons,
// left to right as given. A button sends LxHud.tapButton(dialogId, index). The card takes the
// keys when it opens (a screen reader reads it as a dialog by its title); Tab and Shift+Tab go
// round its buttons and never to the page under it.
Rectangle {
    id: card

    property real hostWidth: 375
    property int dialogId
    property string title
    property string content
    property var buttons: []
    // A prompt's entry (hint, initialText, maxLength), or null: then one line of text stands
    // above the buttons and the OK button hands the text in.
    property var prompt: null
    readonly property bool asksText: prompt !== null

    readonly property real unit: AppStyle.u(1, AppStyle.scale)
    readonly property real pad: 24 * unit
    readonly property real innerWidth: width - 2 * pad

    implicitWidth: Math.min(hostWidth - 48 * unit, 312 * unit)
    implicitHeight: column.implicitHeight + pad + 12 * unit
    radius: 20 * unit
    color: AppStyle.surfaceContainerHigh
    focus: true

    Accessible.role: Accessible.Dialog
    Accessible.name: title !== "" ? title : content
    Keys.onTabPressed: if (buttonAt(0)) buttonAt(0).forceActiveFocus(Qt.TabFocusReason)
    Keys.onBacktabPressed: if (buttonAt(-1)) buttonAt(-1).forceActiveFocus(Qt.BacktabFocusReason)

    // The button at `i`, counted round (-1 is the last); null while there is none.
    function buttonAt(i: int): var {
        const n = buttonRepeater.count
        return n > 0 ? buttonRepeater.itemAt(((i % n) + n) % n) : null
    }

    // Once the dialog has taken the keys: the field gets them.
    Timer {
        running: card.asksText
        interval: 0
        onTriggered: {
            promptField.text = card.prompt.initialText
            promptField.forceActiveFocus()
            promptField.selectAll()
        }
    }

    // Taps on the card must not reach the backdrop.
    MouseArea { anchors.fill: parent }

    Column {
        id: column
        x: card.pad
        y: card.pad
        width: card.innerWidth
        spacing: 0

        PlainText {
            id: titleText
            objectName: "dialogTitle"
            width: parent.width
            visible: card.title !== ""
            text: card.title
            wrapMode: Text.Wrap
            color: AppStyle.onSurface
            font.pixelSize: 20 * card.unit
            font.weight: Font.DemiBold
            bottomPadding: 14 * card.unit
        }
        PlainText {
            objectName: "dialogContent"
            width: parent.width
            visible: card.content !== ""
            text: card.content
            wrapMode: Text.Wrap
            color: AppStyle.onSurfaceVariant
            font.pixelSize: 15 * card.unit
            lineHeight: 1.2
            bottomPadding: 14 * card.unit
        }
        TextField {
            id: promptField
            objectName: "promptField"
            width: parent.width
            visible: card.asksText
            maximumLength: card.asksText && card.prompt.maxLength > 0 ? card.prompt.maxLength
                                                                      : 32767
            selectByMouse: true
            placeholderText: card.asksText ? card.prompt.hint : ""
            color: titleText.color
            Accessible.name: card.title !== "" ? card.title : placeholderText
            KeyNavigation.tab: card.buttonAt(0)
            Keys.onReturnPressed: card.buttonAt(1).clicked()
            Keys.onEnterPressed: card.buttonAt(1).clicked()
        }
        Item {
            width: 1
            height: 14 * card.unit
            visible: card.asksText
        }

        // One row when the buttons fit, else stacked, always flush right.
        Grid {
            id: buttonGrid
            readonly property bool fits: {
                let sum = 0
                for (let i = 0; i < buttonRepeater.count; ++i) {
                    const b = buttonRepeater.itemAt(i)
                    if (b)
                        sum += b.implicitWidth
                }
                return sum + (buttonRepeater.count - 1) * columnSpacing <= card.innerWidth + 12 * card.unit
            }
            anchors.right: parent.right
            anchors.rightMargin: -12 * card.unit
            columns: fits ? Math.max(1, buttonRepeater.count) : 1
            columnSpacing: 4 * card.unit
            horizontalItemAlignment: Grid.AlignRight

            Repeater {
                id: buttonRepeater
                model: card.buttons
                delegate: DialogTextButton {
                    required property int index
                    required property string modelData
                    objectName: "dialogButton" + index
                    text: modelData
                    KeyNavigation.tab: card.buttonAt(index + 1)
                    KeyNavigation.backtab: card.buttonAt(index - 1)
                    // A prompt's OK hands the text in; every other button is tapped.
                    onClicked: card.asksText && index === 1
                               ? LxHud.saveBottomInput(card.dialogId, promptField.text)
                               : LxHud.tapButton(card.dialogId, index)
                }
            }
        }
    }
}

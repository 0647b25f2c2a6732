import QtQuick
import "../../common/widget"

// The card of the built-in dialogs: optional title, optional content and a row of text buttons,
// left to right as given. A button sends lxHud.tapButton(dialogId, index).
Rectangle {
    id: card

    property real hostWidth: 375
    property int dialogId
    property string title
    property string content
    property var buttons: []

    readonly property real unit: appStyle.u(1, appStyle.scale)
    readonly property real pad: 24 * unit
    readonly property real innerWidth: width - 2 * pad

    implicitWidth: Math.min(hostWidth - 48 * unit, 312 * unit)
    implicitHeight: column.implicitHeight + pad + 12 * unit
    radius: 20 * unit
    color: appStyle.surfaceContainerHigh

    // Taps on the card must not reach the backdrop.
    MouseArea { anchors.fill: parent }

    Column {
        id: column
        x: card.pad
        y: card.pad
        width: card.innerWidth
        spacing: 0

        PlainText {
            objectName: "dialogTitle"
            width: parent.width
            visible: card.title !== ""
            text: card.title
            wrapMode: Text.Wrap
            color: appStyle.onSurface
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
            color: appStyle.onSurfaceVariant
            font.pixelSize: 15 * card.unit
            lineHeight: 1.2
            bottomPadding: 14 * card.unit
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
                delegate: Rectangle {
                    required property int index
                    required property string modelData
                    objectName: "dialogButton" + index
                    implicitWidth: label.implicitWidth + 24 * card.unit
                    implicitHeight: 40 * card.unit
                    radius: height / 2
                    color: tap.pressed ? Qt.rgba(appStyle.primary.r, appStyle.primary.g,
                                                 appStyle.primary.b, 0.12)
                                       : "transparent"
                    PlainText {
                        id: label
                        anchors.centerIn: parent
                        text: modelData
                        color: appStyle.primary
                        font.pixelSize: 15 * card.unit
                        font.weight: Font.Medium
                    }
                    MouseArea {
                        id: tap
                        anchors.fill: parent
                        onClicked: lxHud.tapButton(card.dialogId, index)
                    }
                }
            }
        }
    }
}

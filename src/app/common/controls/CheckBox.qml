import QtQuick
import QtQuick.Templates as T
import Vantora

// A check box: a rounded square, filled in the primary colour with a tick when checked (a bar when
// partly checked), and its text beside it.
T.CheckBox {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding,
                             implicitIndicatorHeight + topPadding + bottomPadding)

    padding: 8
    spacing: 8
    hoverEnabled: true
    font.pixelSize: 14

    indicator: Rectangle {
        implicitWidth: 18
        implicitHeight: 18
        x: control.text ? control.leftPadding
                        : control.leftPadding + (control.availableWidth - width) / 2
        y: control.topPadding + (control.availableHeight - height) / 2
        radius: 2
        color: control.checkState === Qt.Unchecked ? "transparent" : AppStyle.primary
        border.width: control.checkState === Qt.Unchecked ? 2 : 0
        border.color: control.enabled ? AppStyle.onSurfaceVariant : AppStyle.outline

        // The tick: two strokes.
        Item {
            anchors.fill: parent
            visible: control.checkState === Qt.Checked
            Rectangle {
                x: 3; y: 9
                width: 5; height: 2
                rotation: 45
                transformOrigin: Item.Left
                color: AppStyle.onPrimary
                antialiasing: true
            }
            Rectangle {
                x: 6.5; y: 12.5
                width: 10; height: 2
                rotation: -50
                transformOrigin: Item.Left
                color: AppStyle.onPrimary
                antialiasing: true
            }
        }
        Rectangle {
            anchors.centerIn: parent
            width: 10
            height: 2
            visible: control.checkState === Qt.PartiallyChecked
            color: AppStyle.onPrimary
        }
    }

    contentItem: Text {
        leftPadding: control.indicator && !control.mirrored ? control.indicator.width + control.spacing : 0
        rightPadding: control.indicator && control.mirrored ? control.indicator.width + control.spacing : 0
        text: control.text
        font: control.font
        textFormat: Text.PlainText
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        color: control.enabled ? AppStyle.onSurface : AppStyle.outline
    }
}

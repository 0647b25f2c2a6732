import QtQuick
import QtQuick.Templates as T
import Vantora

// A flat button of a tool bar: its text or content on a round highlight while hovered or pressed.
T.ToolButton {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)

    padding: 6
    spacing: 6
    hoverEnabled: true
    font.pixelSize: 14

    contentItem: Text {
        text: control.text
        font: control.font
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: control.enabled ? AppStyle.onSurface : AppStyle.outline
    }

    background: Rectangle {
        implicitWidth: 48
        implicitHeight: 48
        radius: Math.min(width, height) / 2
        color: control.down ? AppStyle.surfaceContainerHighest
             : control.hovered ? AppStyle.surfaceContainerHigh : "transparent"
    }
}

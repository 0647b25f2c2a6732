import QtQuick
import QtQuick.Templates as T
import Vantora

// A tab of a bar: its text, in the primary colour when checked.
T.TabButton {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)

    padding: 12
    spacing: 6
    hoverEnabled: true
    font.pixelSize: 14

    contentItem: Text {
        text: control.text
        font: control.font
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        color: !control.enabled ? AppStyle.outline
             : control.checked ? AppStyle.primary : AppStyle.onSurface
    }

    background: Rectangle {
        implicitHeight: 48
        color: control.down ? AppStyle.surfaceContainerHighest
             : control.hovered ? AppStyle.surfaceContainerHigh : "transparent"
    }
}

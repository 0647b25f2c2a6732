import QtQuick
import QtQuick.Templates as T
import Vantora

// A row of a list that reacts to hover and press.
T.ItemDelegate {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding,
                             implicitIndicatorHeight + topPadding + bottomPadding)

    padding: 16
    verticalPadding: 8
    spacing: 16
    hoverEnabled: true
    font.pixelSize: 14

    contentItem: Text {
        text: control.text
        font: control.font
        textFormat: Text.PlainText
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        color: control.enabled ? AppStyle.onSurface : AppStyle.outline
    }

    background: Rectangle {
        implicitHeight: 48
        color: control.down ? AppStyle.surfaceContainerHighest
             : control.highlighted || control.hovered ? AppStyle.surfaceContainerHigh
             : "transparent"
    }
}

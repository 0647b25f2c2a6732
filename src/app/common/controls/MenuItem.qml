import QtQuick
import QtQuick.Templates as T
import Vantora

// An entry of a menu: its text, highlighted while hovered or chosen with the arrows.
T.MenuItem {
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

    contentItem: Text {
        text: control.text
        font: control.font
        textFormat: Text.PlainText
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        color: control.enabled ? AppStyle.onSurface : AppStyle.outline
    }

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 48
        color: control.down ? AppStyle.surfaceContainerHighest
             : control.highlighted ? AppStyle.surfaceContainerHigh : "transparent"
    }
}

import QtQuick
import QtQuick.Templates as T
import Vantora

// A text button in the app's colours: filled on a container colour, or flat (text in the primary
// colour on nothing until hovered or pressed).
T.Button {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)

    topInset: 6
    bottomInset: 6
    padding: 12
    horizontalPadding: padding - 4
    spacing: 6
    hoverEnabled: true
    font.pixelSize: 14
    font.weight: Font.Medium

    contentItem: Text {
        text: control.text
        font: control.font
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        color: !control.enabled ? AppStyle.outline
             : control.flat || control.highlighted ? AppStyle.primary : AppStyle.onSurface
    }

    background: Rectangle {
        implicitWidth: 64
        implicitHeight: 48
        radius: 4
        color: control.down ? AppStyle.surfaceContainerHighest
             : control.hovered ? AppStyle.surfaceContainerHigh
             : control.flat ? "transparent" : AppStyle.surfaceContainer
    }
}

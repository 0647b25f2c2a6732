import QtQuick
import QtQuick.Controls

// A compact drop-down of the stock list header: the chosen title and a small arrow, the choices
// in the toolkit's own pop-up.
ComboBox {
    id: box

    readonly property real unit: appStyle.u(1, appStyle.scale)

    implicitHeight: 34 * unit
    leftPadding: 8 * unit
    rightPadding: 22 * unit
    focusPolicy: Qt.NoFocus
    font.pixelSize: 14 * unit
    hoverEnabled: true

    contentItem: Text {
        text: box.displayText
        font: box.font
        color: appStyle.onSurface
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    indicator: AppIcon {
        x: box.width - width - 4 * box.unit
        anchors.verticalCenter: parent.verticalCenter
        name: "dropDown"
        color: appStyle.onSurfaceVariant
        size: 18 * box.unit
    }
    background: Rectangle {
        radius: 8 * box.unit
        color: box.pressed ? appStyle.surfaceContainerHighest
             : box.hovered ? appStyle.surfaceContainerHigh : appStyle.surfaceContainer
    }
}

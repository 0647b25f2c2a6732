import QtQuick
import QtQuick.Controls
import "../../common/widget"

// A compact drop-down of the stock list header: the chosen title and a small arrow, the choices
// in the toolkit's own pop-up.
ComboBox {
    id: box

    readonly property real unit: appStyle.u(1, appStyle.scale)
    // Never wider than this; longer titles are elided.
    property real maxWidth: 130 * unit
    // Sized to the chosen title only (leaves more room to its neighbours) or to the longest.
    property bool fitCurrent: false
    // Wide enough for the longest choice.
    readonly property real widestText: {
        if (fitCurrent)
            return Math.ceil(metrics.advanceWidth(displayText))
        const titles = model || []
        let w = 0
        for (let i = 0; i < titles.length; ++i)
            w = Math.max(w, metrics.advanceWidth(titles[i]))
        return Math.ceil(w)
    }

    FontMetrics {
        id: metrics
        font: box.font
    }

    implicitWidth: Math.min(maxWidth, leftPadding + widestText + rightPadding)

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

import QtQuick
import QtQuick.Templates as T

// A bar of tool buttons, lying on the page (no colour of its own).
T.ToolBar {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)

    background: Item {
        implicitHeight: 48
    }
}

import QtQuick
import QtQuick.Templates as T
import Vantora

// A line between groups of menu entries.
T.MenuSeparator {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)

    verticalPadding: 8

    contentItem: Rectangle {
        implicitWidth: 200
        implicitHeight: 1
        color: AppStyle.outlineVariant
    }
}

import QtQuick
import Vantora

// One row of a settings-style list. Tapping anywhere on the row sends tap().
Rectangle {
    id: cell

    property string title
    property string subtitle
    property string value
    property bool isSelected: false
    property bool showArrow: false
    // A custom view on the right; replaces the arrow and the check mark.
    property Component trailing: null
    signal tap()

    readonly property real unit: AppStyle.u(1, AppStyle.scale)

    implicitWidth: 16 * unit + Math.max(titleText.implicitWidth, subtitleText.implicitWidth) + valueText.implicitWidth + 4 * unit
                   + right.implicitWidth + 16 * unit
    implicitHeight: 12 * unit + Math.max(textColumn.implicitHeight, valueText.implicitHeight,
                                         right.implicitHeight) + 12 * unit
    color: tapArea.pressed ? Qt.darker(AppStyle.surfaceContainerLow, AppStyle.dark ? 0.8 : 1.05)
                           : AppStyle.surfaceContainerLow

    Column {
        id: textColumn
        anchors.left: parent.left
        anchors.leftMargin: 16 * cell.unit
        anchors.verticalCenter: parent.verticalCenter
        // Natural width of the longer line, as far as the value and the right side leave room.
        width: Math.min(Math.max(titleText.implicitWidth, subtitleText.implicitWidth),
                        cell.width - 32 * cell.unit - valueText.implicitWidth - 4 * cell.unit
                        - right.implicitWidth)
        PlainText {
            id: titleText
            objectName: "cellTitle"
            width: textColumn.width
            elide: Text.ElideRight
            text: cell.title
            color: AppStyle.onSurface
            font.pixelSize: 16 * cell.unit
        }
        PlainText {
            id: subtitleText
            objectName: "cellSubtitle"
            width: textColumn.width
            visible: cell.subtitle !== ""
            elide: Text.ElideRight
            text: cell.subtitle
            color: AppStyle.outline
            font.pixelSize: 12 * cell.unit
        }
    }

    PlainText {
        id: valueText
        objectName: "cellValue"
        anchors.right: right.left
        anchors.rightMargin: 4 * cell.unit
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, cell.width - 32 * cell.unit - textColumn.width
                                       - 4 * cell.unit - right.implicitWidth)
        horizontalAlignment: Text.AlignRight
        elide: Text.ElideLeft
        text: cell.value
        color: AppStyle.onSurfaceVariant
        font.pixelSize: 14 * cell.unit
    }

    // At most one of: the custom trailing view, the arrow, the check mark.
    Item {
        id: right
        anchors.right: parent.right
        anchors.rightMargin: 16 * cell.unit
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: trailingLoader.active ? trailingLoader.implicitWidth
                       : arrow.visible ? arrow.width : check.visible ? check.width : 0
        implicitHeight: trailingLoader.active ? trailingLoader.implicitHeight
                        : arrow.visible ? arrow.height : check.visible ? check.height : 0
        width: implicitWidth
        height: implicitHeight

        Loader {
            id: trailingLoader
            active: !!cell.trailing
            sourceComponent: cell.trailing
        }
        AppIcon {
            id: arrow
            objectName: "cellArrow"
            visible: !trailingLoader.active && cell.showArrow
            name: "arrowForward"
            size: 16 * cell.unit
            color: AppStyle.onSurfaceVariant
        }
        AppIcon {
            id: check
            objectName: "cellCheck"
            visible: !trailingLoader.active && !cell.showArrow && cell.isSelected
            name: "check"
            size: 20 * cell.unit
            color: AppStyle.chosenColor
        }
    }

    MouseArea {
        id: tapArea
        anchors.fill: parent
        // The trailing view (a switch, say) keeps its own taps: it sits above this area.
        z: -1
        onClicked: cell.tap()
    }
}

import QtQuick
import QtQuick.Controls
import "../../common/widget"

// Clears every filter of the stock list but the search: a crossed-out filter icon in blue.
ToolButton {
    id: button

    property QtObject controller
    readonly property real unit: appStyle.u(1, appStyle.scale)

    implicitWidth: 36 * unit
    implicitHeight: 36 * unit
    padding: 0
    focusPolicy: Qt.NoFocus
    contentItem: Item {
        AppIcon {
            anchors.centerIn: parent
            name: "filterOff"
            color: appStyle.conditionSellColor
            size: 22 * button.unit
        }
    }
    onClicked: if (controller) controller.clickFilterClose()
}

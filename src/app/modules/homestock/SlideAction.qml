import QtQuick
import QtQuick.Templates as T
import Vantora

// One swipe action of a stock row: a rounded button of its colour with a white icon. The same
// buttons make the row's right-click menu.
T.AbstractButton {
    id: action

    property color tint: "red"
    property string iconName
    property bool iconFilled: false
    property string tip

    readonly property real unit: AppStyle.u(1, AppStyle.scale)

    implicitWidth: 44 * unit
    implicitHeight: 44 * unit
    hoverEnabled: true
    focusPolicy: Qt.NoFocus

    Accessible.role: Accessible.Button
    Accessible.name: tip
    Accessible.onPressAction: action.clicked()

    HoverTip {
        text: action.tip
        wanted: action.hovered
    }

    background: Rectangle {
        radius: 10 * action.unit
        color: action.down ? Qt.darker(action.tint, 1.2)
                           : action.hovered ? Qt.lighter(action.tint, 1.1) : action.tint
    }
    contentItem: Item {
        AppIcon {
            anchors.centerIn: parent
            name: action.iconName
            filled: action.iconFilled
            color: "white"
            size: 22 * action.unit
        }
    }
}

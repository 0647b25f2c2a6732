import QtQuick
import QtQuick.Templates as T
import Vantora

// A button of the editor's bottom bar: an icon over its text, both in `tint`.
T.AbstractButton {
    id: bar
    property string iconName
    property bool iconFilled: false
    property color tint: AppStyle.onSurfaceVariant
    property bool checkedState: false
    // Why the button cannot act while it is disabled; read by a screen reader.
    property string unavailableText
    readonly property real unit: AppStyle.u(1, AppStyle.scale)
    height: parent ? parent.height : 0
    focusPolicy: Qt.TabFocus
    opacity: enabled ? 1 : 0.38
    checkable: false
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.description: enabled ? "" : unavailableText
    Accessible.checkable: iconName === "star" || iconName === "trendUp"
    Accessible.checked: checkedState
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    contentItem: Column {
        spacing: 2 * bar.unit
        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: bar.iconName
            filled: bar.iconFilled
            color: bar.tint
            size: 22 * bar.unit
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: bar.text
            color: bar.tint
            font.pixelSize: 11 * bar.unit
        }
    }
}

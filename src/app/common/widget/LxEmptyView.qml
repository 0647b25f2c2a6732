import QtQuick
import Vantora

// Shown in place of an empty list: an icon over a short text, centred; optionally a hint under
// it (what to do next) and a button.
Item {
    id: root

    required property string text
    // An image to show instead of the default inbox icon.
    property url icon
    property real iconSize: 80
    property color iconColor: AppStyle.greyColor
    // A second, smaller line; hidden when empty.
    property string hint
    // The text of a button under the texts; no button when empty.
    property string actionText

    signal actionClicked()

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    Column {
        id: column
        anchors.centerIn: parent
        spacing: AppStyle.u(16, AppStyle.scale)

        AppIcon {
            objectName: "emptyIcon"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: String(root.icon) === ""
            name: "inbox"
            size: AppStyle.u(root.iconSize, AppStyle.scale)
            color: root.iconColor
        }
        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: String(root.icon) !== ""
            source: root.icon
            sourceSize.width: AppStyle.u(root.iconSize, AppStyle.scale)
            sourceSize.height: AppStyle.u(root.iconSize, AppStyle.scale)
        }
        PlainText {
            objectName: "emptyText"
            width: root.width > 0 ? Math.min(implicitWidth, root.width) : implicitWidth
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.text
            color: AppStyle.darkGreyColor
            font.pixelSize: AppStyle.u(18, AppStyle.scale)
        }
        Text {
            objectName: "emptyHint"
            visible: root.hint !== ""
            width: root.width > 0 ? Math.min(implicitWidth, root.width) : implicitWidth
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: root.hint
            color: AppStyle.greyColor
            font.pixelSize: AppStyle.u(14, AppStyle.scale)
        }
        Button {
            objectName: "emptyAction"
            visible: root.actionText !== ""
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.actionText
            font.pixelSize: AppStyle.u(14, AppStyle.scale)
            focusPolicy: Qt.TabFocus
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: root.actionClicked()
        }
    }
}

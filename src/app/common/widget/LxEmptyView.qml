import QtQuick

// Shown in place of an empty list: an icon over a short text, centred.
Item {
    id: root

    required property string text
    // An image to show instead of the default inbox icon.
    property url icon
    property real iconSize: 80
    property color iconColor: appStyle.greyColor

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    Column {
        id: column
        anchors.centerIn: parent
        spacing: appStyle.u(16, appStyle.scale)

        AppIcon {
            objectName: "emptyIcon"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.icon.toString() === ""
            name: "inbox"
            size: appStyle.u(root.iconSize, appStyle.scale)
            color: root.iconColor
        }
        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.icon.toString() !== ""
            source: root.icon
            sourceSize.width: appStyle.u(root.iconSize, appStyle.scale)
            sourceSize.height: appStyle.u(root.iconSize, appStyle.scale)
        }
        Text {
            objectName: "emptyText"
            width: root.width > 0 ? Math.min(implicitWidth, root.width) : implicitWidth
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.text
            color: appStyle.darkGreyColor
            font.pixelSize: appStyle.u(18, appStyle.scale)
        }
    }
}

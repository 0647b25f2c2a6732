import QtQuick
import Vantora

// A caller-made dialog, as a screen would hand one to the hud.
Rectangle {
    id: root
    property int dialogId
    property string message
    implicitWidth: 200
    implicitHeight: 80
    color: "white"
    Text {
        objectName: "callerMessage"
        anchors.centerIn: parent
        text: root.message
    }
    MouseArea {
        objectName: "callerClose"
        anchors.fill: parent
        onClicked: LxHud.closeDialog(root.dialogId)
    }
}

import QtQuick
import Vantora

// The title of a section of the editor; what else the title row offers goes inside it.
Row {
    id: title
    property alias text: titleText.text
    readonly property real unit: AppStyle.u(1, AppStyle.scale)
    spacing: 8 * unit
    height: 32 * unit
    Text {
        id: titleText
        anchors.verticalCenter: parent.verticalCenter
        color: AppStyle.onSurface
        font.bold: true
        font.pixelSize: 16 * title.unit
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
}

import QtQuick
import QtQuick.Layouts
import Vantora

// Stands in for a screen that is not built yet: an app bar with a back button and the route's
// name, so every route of the table can be opened and left.
Page {
    id: page
    property RouteEntry route

    background: Rectangle {
        color: AppStyle.surface
    }

    header: ToolBar {
        RowLayout {
            anchors.fill: parent
            ToolButton {
                text: "\u2039"
                font.pixelSize: 28
                Accessible.name: Texts.t("back", Texts.lang)
                onClicked: Navigator.back()
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                font.bold: true
                font.pixelSize: 18
                textFormat: Text.PlainText
                text: page.route ? page.route.name : ""
            }
            Item { width: 48 }
        }
    }

    Label {
        anchors.centerIn: parent
        color: AppStyle.outline
        text: Texts.t("noData", Texts.lang)
    }
}

import QtQuick
import Vantora

// The editor's app bar: back, the stock's name with its price, save and done.
Rectangle {
    id: topBar
    required property StockeditController controller
    readonly property real unit: AppStyle.u(1, AppStyle.scale)
    readonly property bool stored: !!controller && controller.stored

    objectName: "topBar"
    height: 52 * unit
    color: AppStyle.surface

    IconButton {
        objectName: "backButton"
        anchors.left: parent.left
        anchors.leftMargin: 4 * topBar.unit
        anchors.verticalCenter: parent.verticalCenter
        width: 44 * topBar.unit
        height: 44 * topBar.unit
        tip: Texts.t("back", Texts.lang)
        shortcut: "Esc"
        iconName: "back"
        onClicked: Navigator.backCommand()
    }

    Column {
        anchors.centerIn: parent
        width: parent.width - 200 * topBar.unit
        PlainText {
            objectName: "title"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: topBar.controller ? topBar.controller.title : ""
            color: AppStyle.onSurface
            font.pixelSize: AppStyle.appBarTitleSize
            font.weight: AppStyle.appBarTitleWeight
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        PlainText {
            objectName: "titlePrice"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            visible: topBar.stored && topBar.controller.quoteCurrentPrice !== ""
            text: topBar.controller ? topBar.controller.quoteCurrentPrice : ""
            color: AppStyle.outline
            font.pixelSize: 11 * topBar.unit
        }
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: 4 * topBar.unit
        anchors.verticalCenter: parent.verticalCenter
        IconButton {
            objectName: "saveButton"
            width: 40 * topBar.unit
            height: 44 * topBar.unit
            tip: Texts.t("baochun", Texts.lang)
            shortcut: "Ctrl+S"
            iconName: "save"
            onClicked: topBar.controller.save(false)
        }
        IconButton {
            objectName: "doneButton"
            width: 40 * topBar.unit
            height: 44 * topBar.unit
            tip: Texts.t("wancheng", Texts.lang)
            iconName: "check"
            onClicked: topBar.controller.save(true)
        }
    }
}

import QtQuick
import Vantora

// The editor's bottom bar: holding, collect and delete for a stored stock; restore and delete
// for good for a deleted one.
Rectangle {
    id: bottomBar
    required property StockeditController controller
    readonly property real unit: AppStyle.u(1, AppStyle.scale)
    readonly property bool stored: controller !== null && controller.stored

    objectName: "bottomBar"
    height: 56 * unit
    color: AppStyle.surfaceContainerLow
    // Before the first save the buttons cannot act: the bar says why, on hover and to a screen
    // reader.
    readonly property string unavailableText: Texts.t("baocunhoukeyong", Texts.lang)

    HoverHandler {
        id: barHover
    }
    HoverTip {
        objectName: "bottomBarTip"
        text: bottomBar.unavailableText
        wanted: barHover.hovered && !bottomBar.stored
    }

    Row {
        anchors.fill: parent
        visible: bottomBar.stored && bottomBar.controller.opDelete
        StockeditBarButton {
            objectName: "restoreButton"
            width: parent.width / 2
            text: Texts.t("huifu", Texts.lang)
            iconName: "restore"
            tint: AppStyle.lossColor
            onClicked: bottomBar.controller.clickOpRestore()
        }
        StockeditBarButton {
            objectName: "deleteForGoodButton"
            width: parent.width / 2
            text: Texts.t("delete", Texts.lang)
            iconName: "delete"
            tint: AppStyle.error
            onClicked: bottomBar.controller.clickOpDelete()
        }
    }
    Row {
        anchors.fill: parent
        visible: !(bottomBar.stored && bottomBar.controller.opDelete)
        StockeditBarButton {
            objectName: "holdingButton"
            width: parent.width / 3
            enabled: bottomBar.stored
            unavailableText: bottomBar.unavailableText
            text: Texts.t("chiyou", Texts.lang)
            iconName: "trendUp"
            tint: checkedState ? AppStyle.profitColor : AppStyle.onSurfaceVariant
            checkedState: bottomBar.stored && bottomBar.controller.opBuy
            onClicked: bottomBar.controller.clickOpBuy()
        }
        // The tag button comes with the tag assignment sheet.
        StockeditBarButton {
            objectName: "collectButton"
            width: parent.width / 3
            enabled: bottomBar.stored
            unavailableText: bottomBar.unavailableText
            text: Texts.t("collect", Texts.lang)
            iconName: "star"
            iconFilled: checkedState
            tint: checkedState ? AppStyle.collectColor : AppStyle.onSurfaceVariant
            checkedState: bottomBar.stored && bottomBar.controller.opCollect
            onClicked: bottomBar.controller.clickOpCollect()
        }
        StockeditBarButton {
            objectName: "deleteButton"
            width: parent.width / 3
            enabled: bottomBar.stored
            unavailableText: bottomBar.unavailableText
            text: Texts.t("delete", Texts.lang)
            iconName: "delete"
            tint: AppStyle.onSurfaceVariant
            onClicked: bottomBar.controller.clickOpDelete()
        }
    }
}

import QtQuick
import Vantora

// A stand-in page under the overlay host, as the main window stacks them.
Rectangle {
    id: root
    width: 375
    height: 812
    color: AppStyle.background

    property int cellTaps: 0
    property int pageTaps: 0

    MouseArea {
        anchors.fill: parent
        onClicked: root.pageTaps++
    }

    Column {
        anchors.fill: parent
        anchors.margins: AppStyle.u(16, AppStyle.scale)
        spacing: AppStyle.u(8, AppStyle.scale)

        SimpleCell {
            objectName: "cellArrow"
            width: parent.width
            radius: AppStyle.u(8, AppStyle.scale)
            title: Texts.t("shensemoshi", Texts.lang)
            value: AppStyle.dark ? Texts.t("yikaiqi", Texts.lang) : Texts.t("yiguanbi", Texts.lang)
            showArrow: true
            onTap: root.cellTaps++
        }
        SimpleCell {
            objectName: "cellSelected"
            width: parent.width
            radius: AppStyle.u(8, AppStyle.scale)
            title: "中文"
            subtitle: "zh"
            isSelected: true
        }
        LxEmptyView {
            width: parent.width
            height: AppStyle.u(240, AppStyle.scale)
            text: Texts.t("noData", Texts.lang)
        }
    }

    OverlayHost {
        objectName: "overlay"
        anchors.fill: parent
    }
}

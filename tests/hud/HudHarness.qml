import QtQuick
import "../../src/app/common/widget"
import "../../src/app/utils/hud"

// A stand-in page under the overlay host, as the main window stacks them.
Rectangle {
    id: root
    width: 375
    height: 812
    color: appStyle.background

    property int cellTaps: 0
    property int pageTaps: 0

    MouseArea {
        anchors.fill: parent
        onClicked: root.pageTaps++
    }

    Column {
        anchors.fill: parent
        anchors.margins: appStyle.u(16, appStyle.scale)
        spacing: appStyle.u(8, appStyle.scale)

        SimpleCell {
            objectName: "cellArrow"
            width: parent.width
            radius: appStyle.u(8, appStyle.scale)
            title: texts.t("shensemoshi", texts.lang)
            value: appStyle.dark ? texts.t("yikaiqi", texts.lang) : texts.t("yiguanbi", texts.lang)
            showArrow: true
            onTap: root.cellTaps++
        }
        SimpleCell {
            objectName: "cellSelected"
            width: parent.width
            radius: appStyle.u(8, appStyle.scale)
            title: "中文"
            subtitle: "zh"
            isSelected: true
        }
        LxEmptyView {
            width: parent.width
            height: appStyle.u(240, appStyle.scale)
            text: texts.t("noData", texts.lang)
        }
    }

    OverlayHost {
        objectName: "overlay"
        anchors.fill: parent
    }
}

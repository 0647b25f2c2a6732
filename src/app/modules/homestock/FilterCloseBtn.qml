import QtQuick
import QtQuick.Controls
import "../../common/widget"

// Clears every filter of the stock list but the search: a crossed-out filter icon in blue.
IconButton {
    id: button

    property QtObject controller

    implicitWidth: 36 * unit
    implicitHeight: 36 * unit
    tip: texts.t("clearFilters", texts.lang)
    iconName: "filterOff"
    iconColor: appStyle.conditionSellColor
    onClicked: if (controller) controller.clickFilterClose()
}

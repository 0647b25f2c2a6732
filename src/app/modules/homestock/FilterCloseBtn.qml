import QtQuick
import Vantora

// Clears every filter of the stock list but the search: a crossed-out filter icon in blue.
IconButton {
    id: button

    property HomestockController controller

    implicitWidth: 36 * unit
    implicitHeight: 36 * unit
    tip: Texts.t("clearFilters", Texts.lang)
    iconName: "filterOff"
    iconColor: AppStyle.conditionSellColor
    onClicked: if (controller) controller.clickFilterClose()
}

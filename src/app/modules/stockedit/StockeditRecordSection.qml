import QtQuick
import Vantora

// The holding record: the hold status of a held stock and "save as a trade" in the title, the
// cost and shares, the holding figures in the controller's tint, and the two remarks.
Column {
    id: section
    required property StockeditController controller
    readonly property real unit: AppStyle.u(1, AppStyle.scale)
    readonly property bool stored: controller !== null && controller.stored
    readonly property var figures: controller ? controller.figures : ({})

    spacing: 10 * unit

    // One hold status; the chosen one in the sale colour.
    component HoldStatus: ChoiceSegment {
        id: status
        property StockeditController controller
        property string key
        property int value
        readonly property real unit: AppStyle.u(1, AppStyle.scale)
        objectName: "holdStatus" + value
        chosen: controller !== null && controller.holdStatus === value
        text: Texts.t(key, Texts.lang)
        contentItem: Text {
            text: status.text
            color: status.chosen ? AppStyle.conditionSellColor : AppStyle.greyColor
            font.bold: status.chosen
            font.pixelSize: 13 * status.unit
            leftPadding: 6 * status.unit
            rightPadding: 6 * status.unit
        }
        onClicked: controller.clickHoldStatus(value)
    }

    StockeditSectionTitle {
        text: Texts.t("jilu", Texts.lang)
        Row {
            objectName: "holdStatusBar"
            anchors.verticalCenter: parent.verticalCenter
            visible: section.stored && section.controller.opBuy
            spacing: 4 * section.unit
            HoldStatus { controller: section.controller; key: "suocang"; value: 1 }
            HoldStatus { controller: section.controller; key: "tingmai"; value: 2 }
            HoldStatus { controller: section.controller; key: "tingmaichu"; value: 3 }
        }
        IconButton {
            objectName: "saveHoldingToTradeButton"
            anchors.verticalCenter: parent.verticalCenter
            width: 32 * section.unit
            height: 32 * section.unit
            iconSize: 18 * section.unit
            tip: Texts.t("cunrutradingTooltip", Texts.lang)
            iconName: "trade"
            onClicked: section.controller.saveHoldingToTrade()
        }
    }
    Row {
        spacing: 12 * section.unit
        StockeditLabeledInput {
            controller: section.controller
            inputKey: "rBuyPrice"
            label: Texts.t("chiyouchengbenjia", Texts.lang)
            fieldWidth: 84 * section.unit
        }
        StockeditLabeledInput {
            controller: section.controller
            inputKey: "rHoldShares"
            label: Texts.t("chiyougushu", Texts.lang)
            fieldWidth: 84 * section.unit
        }
    }
    StockeditProblemLine {
        objectName: "problem_rBuyPrice"
        width: parent.width
        controller: section.controller
        inputKeys: ["rBuyPrice", "rHoldShares"]
        labels: [Texts.t("chiyouchengbenjia", Texts.lang), Texts.t("chiyougushu", Texts.lang)]
    }
    Column {
        objectName: "holdingFigures"
        visible: section.figures.hasHoldingYield === true
        spacing: 4 * section.unit
        StockeditFigureLine {
            objectName: "holdingYield"
            label: Texts.t("shouyilv", Texts.lang)
            value: (section.figures.holdingYieldText || "") + "%"
            tint: AppStyle.signColor(section.figures.holdingYield || 0, AppStyle.dark)
        }
        StockeditFigureLine {
            objectName: "holdingProfit"
            visible: section.figures.sharesPositive === true
            label: Texts.t("shouyie", Texts.lang)
            value: section.figures.holdingProfitText || ""
            tint: AppStyle.signColor(section.figures.holdingYield || 0, AppStyle.dark)
        }
        StockeditFigureLine {
            objectName: "holdingValue"
            visible: section.figures.sharesPositive === true
            label: Texts.t("zongshizhi", Texts.lang)
            value: section.figures.holdingValueText || ""
            tint: AppStyle.signColor(section.figures.holdingYield || 0, AppStyle.dark)
        }
    }
    StockeditAreaInput {
        controller: section.controller
        inputKey: "rAllRemark"
        maxLength: 10000
        label: Texts.t("beizui", Texts.lang)
    }
    StockeditAreaInput {
        controller: section.controller
        inputKey: "rEventRemark"
        maxLength: 10000
        label: Texts.t("shijian", Texts.lang) + (Texts.lang.startsWith("en") ? " " : "")
               + Texts.t("jilu", Texts.lang)
    }
}

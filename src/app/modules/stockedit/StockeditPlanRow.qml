import QtQuick
import Vantora

// One measure of the plan (price, market value, P/E): its current value, the buy and sale
// points with their gaps, the yield between them and the reason.
Column {
    id: plan
    property StockeditController controller
    property string labelKey
    property string current
    property string buyKey
    property string saleKey
    property string remarkKey
    property real buyGap
    property string buyGapText
    property real saleGap
    property string saleGapText
    property real yieldValue
    property string yieldText
    readonly property real unit: AppStyle.u(1, AppStyle.scale)
    width: parent ? parent.width : 0
    spacing: 4 * unit
    Row {
        spacing: 12 * plan.unit
        Column {
            width: 84 * plan.unit
            anchors.bottom: parent.bottom
            Text {
                width: parent.width
                wrapMode: Text.WordWrap
                text: Texts.t(plan.labelKey, Texts.lang) + "："
                color: AppStyle.onSurface
                font.pixelSize: 13 * plan.unit
            }
            PlainText {
                text: plan.current
                color: AppStyle.onSurfaceVariant
                font.pixelSize: 12 * plan.unit
                width: parent.width
                elide: Text.ElideRight
            }
        }
        StockeditLabeledInput {
            controller: plan.controller
            inputKey: plan.buyKey
            label: Texts.t("buy", Texts.lang)
                   + (plan.buyGap !== 0 ? ": " + plan.buyGapText + "%" : "")
        }
        StockeditLabeledInput {
            controller: plan.controller
            inputKey: plan.saleKey
            label: Texts.t("sale", Texts.lang)
                   + (plan.saleGap !== 0 ? ": " + plan.saleGapText + "%" : "")
        }
        PlainText {
            objectName: "yield_" + plan.buyKey
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 8 * plan.unit
            visible: plan.yieldValue > 0
            text: Texts.t("shouyilv", Texts.lang) + ": " + plan.yieldText + "%"
            color: AppStyle.greyColor
            font.pixelSize: 12 * plan.unit
        }
    }
    StockeditProblemLine {
        objectName: "problem_" + plan.buyKey
        width: parent.width
        controller: plan.controller
        inputKeys: [plan.buyKey, plan.saleKey]
        labels: [Texts.t("buy", Texts.lang), Texts.t("sale", Texts.lang)]
    }
    StockeditAreaInput {
        controller: plan.controller
        inputKey: plan.remarkKey
        label: Texts.t("liyou", Texts.lang)
        minLines: 1
    }
}

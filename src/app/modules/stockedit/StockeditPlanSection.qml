import QtQuick
import Vantora

// The plan: the condition summary in the title, then the price, market value and P/E rows.
Column {
    id: section
    required property StockeditController controller
    readonly property real unit: AppStyle.u(1, AppStyle.scale)
    readonly property var figures: controller ? controller.figures : ({})
    readonly property var card: controller ? controller.card : ({})

    spacing: 10 * unit

    StockeditSectionTitle {
        text: Texts.t("jihua", Texts.lang)
        Text {
            objectName: "conditionInfo"
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.StyledText
            // Every "B" in the buy colour, every "S" in the sale one.
            text: section.controller ? AppStyle.conditionMarkup(section.controller.conditionInfo)
                                     : ""
            color: AppStyle.onSurfaceVariant
            font.pixelSize: 12 * section.unit
            Accessible.name: section.controller ? section.controller.conditionInfo : ""
        }
    }
    StockeditPlanRow {
        controller: section.controller
        labelKey: "jige"
        current: section.card.price || ""
        buyKey: "pPriceBuy"
        saleKey: "pPriceSale"
        remarkKey: "pPriceRemark"
        buyGap: section.figures.priceBuyGap || 0
        buyGapText: section.figures.priceBuyGapText || ""
        saleGap: section.figures.priceSaleGap || 0
        saleGapText: section.figures.priceSaleGapText || ""
        yieldValue: section.figures.priceYield || 0
        yieldText: section.figures.priceYieldText || ""
    }
    StockeditPlanRow {
        controller: section.controller
        labelKey: "shizhi"
        current: section.card.marketCap || ""
        buyKey: "pMarketCapBuy"
        saleKey: "pMarketCapSale"
        remarkKey: "pMarketRemark"
        buyGap: section.figures.marketCapBuyGap || 0
        buyGapText: section.figures.marketCapBuyGapText || ""
        saleGap: section.figures.marketCapSaleGap || 0
        saleGapText: section.figures.marketCapSaleGapText || ""
        yieldValue: section.figures.marketCapYield || 0
        yieldText: section.figures.marketCapYieldText || ""
    }
    StockeditPlanRow {
        objectName: "peRow"
        visible: !!section.controller && section.controller.peRowShown
        controller: section.controller
        labelKey: "shiyin"
        current: section.card.peTtm || ""
        buyKey: "pPeTtmBuy"
        saleKey: "pPeTtmSale"
        remarkKey: "pPeTtmRemark"
        buyGap: section.figures.peTtmBuyGap || 0
        buyGapText: section.figures.peTtmBuyGapText || ""
        saleGap: section.figures.peTtmSaleGap || 0
        saleGapText: section.figures.peTtmSaleGapText || ""
        yieldValue: section.figures.peTtmYield || 0
        yieldText: section.figures.peTtmYieldText || ""
    }
}

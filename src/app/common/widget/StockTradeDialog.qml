import QtQuick
import QtQuick.Templates as T
import QtQuick.Layouts
import Vantora

// The trade dialog, new or edit, shown through the hud (LxHud.showDialogJs). It opens on the
// values of `trade` (a stored trade as a map, or null for a new one) and `defaults`
// ({openPrice, openShares, remark, tradeType}); "Sure" sends confirmed(companion) and leaves the
// dialog open: the caller stores the trade and closes the dialog (LxHud.closeDialog(dialogId)).
// Every value and figure lives in `form`; this file only lays it out.
Rectangle {
    id: dialog
    objectName: "stockTradeDialog"

    property int dialogId: -1
    property string currentPrice: ""
    property var trade: null
    property var defaults: ({})
    readonly property alias form: form
    signal confirmed(var companion)

    readonly property real unit: AppStyle.u(1, AppStyle.scale)
    readonly property real hostWidth: Window.window ? Window.window.width : 375 * unit

    implicitWidth: Math.min(hostWidth - 32 * unit, 380 * unit)
    implicitHeight: Math.min(title.implicitHeight + body.implicitHeight + buttons.implicitHeight
                             + 60 * unit,
                             (Window.window ? Window.window.height : 812 * unit) - 48 * unit)
    radius: 16 * unit
    color: AppStyle.surfaceContainerHigh
    Accessible.role: Accessible.Dialog
    Accessible.name: title.text

    StockTradeForm {
        id: form
        onConfirmed: companion => dialog.confirmed(companion)
        // A refused number: its input takes the focus; the line under the inputs says why.
        onRefused: name => dialog.numberField(name).field.forceActiveFocus(Qt.OtherFocusReason)
    }

    // The input of the form's number `name` (openPrice, ..., planSalePrice).
    function numberField(name: string): LabelledField {
        switch (name) {
        case "openPrice": return openPrice
        case "openShares": return openShares
        case "closePrice": return closePrice
        case "closeShares": return closeShares
        case "planBuyPrice": return planBuy
        case "planSalePrice": return planSale
        }
        return null
    }

    Component.onCompleted: {
        form.open(currentPrice, trade ? trade : {}, defaults ? defaults : {})
        Qt.callLater(() => openPrice.field.forceActiveFocus()) // qmllint disable type
    }

    function close() {
        if (dialogId >= 0)
            LxHud.closeDialog(dialogId)
    }

    function openDatePicker() {
        form.beginPick()
        LxHud.showDialogJs(datePicker, {})
    }

    // Taps on the card never reach the backdrop behind it.
    MouseArea { anchors.fill: parent }

    // Enter in a one-line input confirms, as in any desktop dialog (the remark keeps its
    // line breaks, buttons and the date field handle their own).
    Keys.onReturnPressed: form.confirm()
    Keys.onEnterPressed: form.confirm()

    // One input with its name above it.
    // Qt 6.4's linter cannot see that a component here is bound to this file's ids.
    // qmllint disable unqualified
    component LabelledField: Column {
        id: labelled
        property alias label: labelText.text
        property alias text: input.text
        property alias labelColor: labelText.color
        // The row's name, said before the input's own ("Open Price", "Close Price").
        property string rowName
        // The form's name of the input, and why the form refuses its text (a text key; empty
        // when it is accepted).
        property string inputName
        readonly property string problemKey: form.problems[inputName] ?? ""
        readonly property alias field: input
        signal edited(string text)
        spacing: 2 * dialog.unit
        // Inputs of a row line up at the bottom when a long name takes two lines.
        Layout.alignment: Qt.AlignBottom
        Text {
            id: labelText
            width: parent.width
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: AppStyle.onSurfaceVariant
            font.pixelSize: 12 * dialog.unit
        }
        TextField {
            id: input
            width: parent.width
            height: 36 * dialog.unit
            topPadding: 0
            bottomPadding: 0
            leftPadding: 8 * dialog.unit
            rightPadding: 8 * dialog.unit
            verticalAlignment: TextInput.AlignVCenter
            font.pixelSize: 14 * dialog.unit
            color: AppStyle.onSurface
            selectByMouse: true
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            Accessible.name: labelled.rowName + " " + labelText.text
            Accessible.description: labelled.problemKey !== ""
                                    ? Texts.t(labelled.problemKey, Texts.lang) : ""
            onTextEdited: labelled.edited(text)
            background: Rectangle {
                radius: 6 * dialog.unit
                color: AppStyle.surface
                border.width: input.activeFocus || labelled.problemKey !== "" ? 2 : 1
                border.color: labelled.problemKey !== "" ? AppStyle.error
                              : input.activeFocus ? AppStyle.primary : AppStyle.outlineVariant
            }
        }
    }
    // qmllint enable unqualified

    // Qt 6.4's linter cannot see that a component here is bound to this file's ids.
    // qmllint disable unqualified
    component RowTitle: Text {
        Layout.alignment: Qt.AlignBottom
        Layout.bottomMargin: 8 * dialog.unit
        color: AppStyle.onSurface
        font.pixelSize: 14 * dialog.unit
        font.weight: Font.Medium
    }
    // qmllint enable unqualified

    // Buy or sale: one of the two is chosen, so a screen reader hears radio buttons.
    // Qt 6.4's linter cannot see that a component here is bound to this file's ids.
    // qmllint disable unqualified
    component TypeChip: ChoiceSegment {
        id: chip
        property color tint
        implicitWidth: 56 * dialog.unit
        implicitHeight: 32 * dialog.unit
        contentItem: Text {
            text: chip.text
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: chip.chosen ? "white" : AppStyle.onSurface
            font.pixelSize: 14 * dialog.unit
            font.weight: chip.chosen ? Font.Bold : Font.Normal
        }
        background: Rectangle {
            radius: height / 2
            color: chip.chosen ? chip.tint : "transparent"
            border.width: chip.chosen ? 0 : 1
            border.color: AppStyle.outline
        }
    }
    // qmllint enable unqualified

    Text {
        id: title
        objectName: "tradeDialogTitle"
        anchors.top: parent.top
        anchors.topMargin: 16 * dialog.unit
        anchors.horizontalCenter: parent.horizontalCenter
        text: Texts.t(form.editing ? "xiugai" : "xinzengjiaoyi", Texts.lang)
        color: AppStyle.onSurface
        font.pixelSize: 17 * dialog.unit
        font.bold: true
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    Flickable {
        id: flick
        anchors.top: title.bottom
        anchors.topMargin: 12 * dialog.unit
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: buttons.top
        anchors.leftMargin: 16 * dialog.unit
        anchors.rightMargin: 16 * dialog.unit
        anchors.bottomMargin: 8 * dialog.unit
        contentWidth: width
        contentHeight: body.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        T.ScrollBar.vertical: ScrollBar {
            Accessible.name: title.text
        }

        ColumnLayout {
            id: body
            width: flick.width
            spacing: 12 * dialog.unit

            // Type and date.
            RowLayout {
                Layout.fillWidth: true
                spacing: 8 * dialog.unit
                TypeChip {
                    id: buyChip
                    objectName: "tradeTypeBuy"
                    text: Texts.t("buy", Texts.lang)
                    tint: AppStyle.buyColor
                    chosen: form.tradeType === 0
                    onClicked: form.tradeType = 0
                    KeyNavigation.backtab: sureButton
                }
                TypeChip {
                    id: saleChip
                    objectName: "tradeTypeSale"
                    text: Texts.t("sale", Texts.lang)
                    tint: AppStyle.sellColor
                    chosen: form.tradeType === 1
                    onClicked: form.tradeType = 1
                }
                T.AbstractButton {
                    id: dateField
                    objectName: "tradeDateField"
                    Layout.fillWidth: true
                    implicitHeight: 36 * dialog.unit
                    focusPolicy: Qt.TabFocus
                    hoverEnabled: true
                    text: form.tradeDateText
                    contentItem: Item {
                        Row {
                            anchors.centerIn: parent
                            spacing: 6 * dialog.unit
                            AppIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "calendar"
                                size: 18 * dialog.unit
                                color: AppStyle.onSurfaceVariant
                            }
                            Text {
                                objectName: "tradeDateText"
                                anchors.verticalCenter: parent.verticalCenter
                                text: form.tradeDateText
                                color: AppStyle.onSurface
                                font.pixelSize: 14 * dialog.unit
                            }
                        }
                    }
                    background: Rectangle {
                        radius: 6 * dialog.unit
                        color: dateField.hovered ? AppStyle.surfaceContainerHighest : AppStyle.surface
                        border.width: 1
                        border.color: AppStyle.outlineVariant
                    }
                    onClicked: dialog.openDatePicker()
                    Keys.onReturnPressed: dialog.openDatePicker()
                    Keys.onEnterPressed: dialog.openDatePicker()
                    Accessible.role: Accessible.Button
                    Accessible.name: Texts.t("jiaoyiriqi", Texts.lang) + " " + form.tradeDateText
                    Accessible.onPressAction: dialog.openDatePicker()
                }
            }

            // Open: price 4, shares 3.
            RowLayout {
                Layout.fillWidth: true
                spacing: 8 * dialog.unit
                RowTitle { text: Texts.t("kaicang", Texts.lang) + ": " }
                LabelledField {
                    id: openPrice
                    inputName: "openPrice"
                    objectName: "openPriceInput"
                    rowName: Texts.t("kaicang", Texts.lang)
                    Layout.fillWidth: true
                    Layout.preferredWidth: 4
                    label: Texts.t("jiage", Texts.lang)
                    text: form.openPrice
                    onEdited: t => form.openPrice = t
                }
                LabelledField {
                    id: openShares
                    inputName: "openShares"
                    objectName: "openSharesInput"
                    rowName: Texts.t("kaicang", Texts.lang)
                    Layout.fillWidth: true
                    Layout.preferredWidth: 3
                    label: Texts.t("gushu", Texts.lang)
                    text: form.openShares
                    onEdited: t => form.openShares = t
                }
            }

            // Close: price 4, shares 3.
            RowLayout {
                Layout.fillWidth: true
                spacing: 8 * dialog.unit
                RowTitle { text: Texts.t("pingcang", Texts.lang) + ": " }
                LabelledField {
                    id: closePrice
                    inputName: "closePrice"
                    objectName: "closePriceInput"
                    rowName: Texts.t("pingcang", Texts.lang)
                    Layout.fillWidth: true
                    Layout.preferredWidth: 4
                    label: Texts.t("jiage", Texts.lang)
                    text: form.closePrice
                    onEdited: t => form.closePrice = t
                }
                LabelledField {
                    id: closeShares
                    inputName: "closeShares"
                    objectName: "closeSharesInput"
                    rowName: Texts.t("pingcang", Texts.lang)
                    Layout.fillWidth: true
                    Layout.preferredWidth: 3
                    label: Texts.t("gushu", Texts.lang)
                    text: form.closeShares
                    onEdited: t => form.closeShares = t
                }
            }

            // Plan: lower price 5, upper price 4; names follow the trade type.
            RowLayout {
                Layout.fillWidth: true
                spacing: 8 * dialog.unit
                RowTitle { text: Texts.t("jihua", Texts.lang) + ": " }
                LabelledField {
                    id: planBuy
                    inputName: "planBuyPrice"
                    objectName: "planBuyInput"
                    rowName: Texts.t("jihua", Texts.lang)
                    Layout.fillWidth: true
                    Layout.preferredWidth: 5
                    label: Texts.t(form.planBuyNameKey, Texts.lang)
                           + (form.planBuyPointsText !== "" ? ": " + form.planBuyPointsText : "")
                    labelColor: form.planBuyTakesProfit ? AppStyle.profitColor : AppStyle.lossColor
                    text: form.planBuyPrice
                    onEdited: t => form.planBuyPrice = t
                }
                LabelledField {
                    id: planSale
                    inputName: "planSalePrice"
                    objectName: "planSaleInput"
                    rowName: Texts.t("jihua", Texts.lang)
                    Layout.fillWidth: true
                    Layout.preferredWidth: 4
                    label: Texts.t(form.planSaleNameKey, Texts.lang)
                           + (form.planSalePointsText !== "" ? ": " + form.planSalePointsText : "")
                    labelColor: form.planBuyTakesProfit ? AppStyle.lossColor : AppStyle.profitColor
                    text: form.planSalePrice
                    onEdited: t => form.planSalePrice = t
                }
            }

            // Why numbers are refused: a line for each refused input, by its row and name.
            Text {
                id: problemLine
                objectName: "tradeProblem"
                readonly property string reasons: {
                    const problems = form.problems
                    const out = []
                    for (const name of ["openPrice", "openShares", "closePrice", "closeShares",
                                        "planBuyPrice", "planSalePrice"]) {
                        const key = problems[name]
                        if (key === undefined)
                            continue
                        const field = dialog.numberField(name)
                        out.push(field.rowName + " " + field.label + ": " + Texts.t(key, Texts.lang))
                    }
                    return out.join("\n")
                }
                Layout.fillWidth: true
                visible: reasons !== ""
                text: reasons
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: AppStyle.error
                font.pixelSize: 12 * dialog.unit
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }

            // Remark: several lines, at most two lines high.
            Column {
                Layout.fillWidth: true
                spacing: 2 * dialog.unit
                Text {
                    text: Texts.t("beizui", Texts.lang)
                    color: AppStyle.onSurfaceVariant
                    font.pixelSize: 12 * dialog.unit
                }
                // Grows with its text up to two lines, then scrolls.
                Rectangle {
                    id: remarkBox
                    readonly property real lineHeight: remark.font.pixelSize * 1.45
                    width: parent.width
                    height: Math.min(Math.max(remark.contentHeight, lineHeight), 2 * lineHeight)
                            + 12 * dialog.unit
                    radius: 6 * dialog.unit
                    color: AppStyle.surface
                    border.width: remark.activeFocus ? 2 : 1
                    border.color: remark.activeFocus ? AppStyle.primary : AppStyle.outlineVariant
                    Flickable {
                        id: remarkFlick
                        anchors.fill: parent
                        anchors.margins: 6 * dialog.unit
                        anchors.leftMargin: 8 * dialog.unit
                        anchors.rightMargin: 8 * dialog.unit
                        clip: true
                        contentWidth: width
                        contentHeight: remark.contentHeight
                        boundsBehavior: Flickable.StopAtBounds
                        TextEdit {
                            id: remark
                            objectName: "remarkInput"
                            width: remarkFlick.width
                            text: form.remark
                            wrapMode: TextEdit.Wrap
                            textFormat: TextEdit.PlainText
                            font.pixelSize: 14 * dialog.unit
                            color: AppStyle.onSurface
                            selectionColor: AppStyle.primary
                            selectedTextColor: AppStyle.onPrimary
                            selectByMouse: true
                            activeFocusOnTab: true
                            onTextChanged: if (text !== form.remark) form.remark = text
                            // Keep the cursor in sight while typing past two lines.
                            onCursorRectangleChanged: {
                                const r = cursorRectangle
                                if (r.y < remarkFlick.contentY)
                                    remarkFlick.contentY = r.y
                                else if (r.y + r.height > remarkFlick.contentY + remarkFlick.height)
                                    remarkFlick.contentY = r.y + r.height - remarkFlick.height
                            }
                            KeyNavigation.tab: cancelButton
                            Accessible.role: Accessible.EditableText
                            Accessible.name: Texts.t("beizui", Texts.lang)
                            Accessible.multiLine: true
                        }
                    }
                }
            }
        }
    }

    Row {
        id: buttons
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 12 * dialog.unit
        spacing: 8 * dialog.unit
        DialogTextButton {
            id: cancelButton
            objectName: "tradeDialogCancel"
            text: Texts.t("quxiao", Texts.lang)
            onClicked: dialog.close()
        }
        DialogTextButton {
            id: sureButton
            objectName: "tradeDialogSure"
            strong: true
            text: Texts.t("queding", Texts.lang)
            onClicked: form.confirm()
            KeyNavigation.tab: buyChip
        }
    }

    // Qt 6.4's linter cannot see that a component here is bound to this file's ids.
    // qmllint disable unqualified
    Component {
        id: datePicker
        TradeDatePicker {
            form: dialog.form
            onPicked: dateField.forceActiveFocus()
            Component.onDestruction: if (dateField) dateField.forceActiveFocus()
        }
    }
    // qmllint enable unqualified
}

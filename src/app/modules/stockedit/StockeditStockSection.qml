import QtQuick
import Vantora

// The stock: refresh and the outside links in the title, then the quote card (name, alias, code,
// price, market value, P/E, P/B, tags) with its menu; "none" while no quote is found.
Column {
    id: section
    required property StockeditController controller
    readonly property real unit: AppStyle.u(1, AppStyle.scale)
    readonly property string separator: Texts.t("listSeparator", Texts.lang)
    readonly property bool stored: controller !== null && controller.stored
    readonly property var card: controller ? controller.card : ({})

    spacing: 10 * unit

    StockeditSectionTitle {
        text: Texts.t("gupiao", Texts.lang)
        IconButton {
            objectName: "refreshQuoteButton"
            anchors.verticalCenter: parent.verticalCenter
            width: 32 * section.unit
            height: 32 * section.unit
            iconSize: 18 * section.unit
            visible: section.controller !== null
                     && (section.controller.quoteFound || section.stored)
            tip: Texts.t("refresh", Texts.lang)
            iconName: "refresh"
            onClicked: section.controller.search()
        }
        StockeditLinkButtons {
            anchors.verticalCenter: parent.verticalCenter
            visible: section.controller !== null
                     && (section.controller.quoteFound || section.stored)
            links: section.controller ? section.controller.extLinks : null
            buttonSize: 32 * section.unit
        }
    }

    // No quote: "none", or that the service does not know the code searched.
    PlainText {
        objectName: "noQuote"
        readonly property string notFound: section.controller ? section.controller.notFoundCode
                                                              : ""
        visible: section.controller !== null && !section.controller.quoteFound
        text: notFound !== "" ? Texts.tArgs("gupiaodaimabucunzai", [notFound], Texts.lang)
                              : Texts.t("no", Texts.lang)
        color: notFound !== "" ? AppStyle.error : AppStyle.greyColor
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        font.pixelSize: 14 * section.unit
    }

    Rectangle {
        id: stockCard
        objectName: "stockCard"
        visible: section.controller !== null && section.controller.quoteFound
        width: parent.width
        height: cardColumn.implicitHeight + 20 * section.unit
        radius: 10 * section.unit
        color: AppStyle.surfaceContainerLow
        // A Tab stop of its own, so its menu is there for the keys too.
        activeFocusOnTab: true
        Accessible.role: Accessible.Grouping
        Accessible.name: Texts.t("gupiao", Texts.lang)
        // What the card shows, said when it takes the focus.
        Accessible.description: quoteNameText.text + section.separator + codeLine.spokenText
                                + section.separator + priceLine.spokenText + section.separator
                                + capLine.spokenText + section.separator + peLine.spokenText
                                + section.separator + pbLine.spokenText

        // A right-click (or a long press, the Menu key, Shift+F10) offers what a desktop
        // user expects of the card.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.RightButton
            onClicked: (mouse) => cardMenu.openAt(mouse.x, mouse.y, false)
        }
        TapHandler {
            acceptedDevices: PointerDevice.TouchScreen
            onLongPressed: cardMenu.popupAtPointer()
        }
        Keys.onMenuPressed: cardMenu.openAt(24 * section.unit, 24 * section.unit, true)
        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier)) {
                cardMenu.openAt(24 * section.unit, 24 * section.unit, true)
                event.accepted = true
            }
        }
        FocusMark {
            control: stockCard
            visible: stockCard.activeFocus
            cornerRadius: stockCard.radius
        }

        Column {
            id: cardColumn
            x: 12 * section.unit
            y: 10 * section.unit
            width: parent.width - 24 * section.unit
            spacing: 6 * section.unit

            Row {
                spacing: 4 * section.unit
                PlainText {
                    id: quoteNameText
                    objectName: "quoteName"
                    anchors.verticalCenter: parent.verticalCenter
                    text: section.controller ? section.controller.quoteName : ""
                    font.bold: true
                    font.pixelSize: 16 * section.unit
                    color: AppStyle.onSurface
                }
                PlainText {
                    objectName: "aliasText"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: section.controller !== null && section.controller.alias !== ""
                    text: section.controller ? "(" + section.controller.alias + ")" : ""
                    font.pixelSize: 14 * section.unit
                    color: AppStyle.onSurfaceVariant
                }
                IconButton {
                    objectName: "aliasButton"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 30 * section.unit
                    height: 30 * section.unit
                    iconSize: 16 * section.unit
                    tip: Texts.t("bianjibieming", Texts.lang)
                    iconName: "edit"
                    iconColor: AppStyle.onSurfaceVariant
                    onClicked: section.controller.showAliasDialog()
                }
            }
            StockeditCardLine {
                id: codeLine
                label: Texts.t("gupiaodaima", Texts.lang)
                value: section.card.code || ""
            }
            Row {
                width: parent.width
                StockeditCardLine {
                    id: priceLine
                    width: parent.width / 2
                    label: Texts.t("shijia", Texts.lang)
                    value: section.card.price || ""
                }
                StockeditCardLine {
                    id: capLine
                    width: parent.width / 2
                    label: Texts.t("zongshizhi", Texts.lang)
                    value: section.card.marketCap || ""
                }
            }
            Row {
                width: parent.width
                StockeditCardLine {
                    id: peLine
                    width: parent.width / 2
                    label: Texts.t("shiyinglv", Texts.lang)
                    value: section.card.peTtm || ""
                }
                StockeditCardLine {
                    id: pbLine
                    width: parent.width / 2
                    label: Texts.t("shijinglv", Texts.lang)
                    value: section.card.pbRatio || ""
                }
            }
            Row {
                visible: section.controller !== null && section.controller.tagNames !== ""
                spacing: 4 * section.unit
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "tag"
                    size: 14 * section.unit
                    color: AppStyle.outline
                }
                PlainText {
                    objectName: "tagNames"
                    text: section.controller ? section.controller.tagNames : ""
                    color: AppStyle.outline
                    font.pixelSize: 12 * section.unit
                }
            }
        }

        // Built the first time it opens.
        Loader {
            id: cardMenu
            active: false
            readonly property bool shown: item !== null && (item as Menu).visible
            // Where the keys were; they go back there when the menu closes.
            property Item keysBefore: null
            function openAt(x: real, y: real, byKey: bool): void {
                active = true
                const built = item as Menu
                keysBefore = stockCard.Window.activeFocusItem
                built.popup(stockCard, x, y)
                if (byKey)
                    built.currentIndex = 0
            }
            // At the pointer (a long press).
            function popupAtPointer(): void {
                active = true
                const built = item as Menu
                built.popup()
            }
            // Qt 6.4's linter cannot see that a component here is bound to this file's ids.
            // qmllint disable unqualified
            sourceComponent: Component {
                Menu {
                    objectName: "cardMenu"
                    // As it starts to close, before the chosen action runs: a dialog that action
                    // opens takes the keys after this and gives them back here.
                    onAboutToHide: {
                        if (keysBefore && keysBefore.visible)
                            keysBefore.forceActiveFocus()
                        keysBefore = null
                    }
                    MenuItem {
                        objectName: "menu_copyCode"
                        text: Texts.t("fuzhidaima", Texts.lang)
                        onTriggered: section.controller.copyCode()
                    }
                    MenuItem {
                        objectName: "menu_alias"
                        text: Texts.t("bianjibieming", Texts.lang)
                        onTriggered: section.controller.showAliasDialog()
                    }
                    MenuItem {
                        objectName: "menu_refresh"
                        text: Texts.t("refresh", Texts.lang)
                        onTriggered: section.controller.search()
                    }
                }
            }
            // qmllint enable unqualified
        }
    }
}

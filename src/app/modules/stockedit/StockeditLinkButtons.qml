pragma ComponentBehavior: Bound
import QtQuick
import Vantora

// The stock header's outside-page buttons: one icon per chosen page (its name as tip), shown for
// mainland A-shares only, then the icon that opens the picker. `links` is the editor's
// StockeditExtLinks.
Row {
    id: buttons

    property var links: null
    readonly property real unit: AppStyle.u(1, AppStyle.scale)
    property real buttonSize: 36 * unit

    objectName: "stockeditLinkButtons"
    spacing: 2 * unit

    Repeater {
        model: buttons.links && buttons.links.showLinks ? buttons.links.links : []
        delegate: IconButton {
            required property var modelData
            objectName: "extLinkButton_" + modelData.linkId
            width: buttons.buttonSize
            height: buttons.buttonSize
            iconName: modelData.icon
            iconColor: AppStyle.primary
            tip: modelData.name
            onClicked: buttons.links.openExtLink(modelData.linkId)
        }
    }

    IconButton {
        objectName: "extLinkSettings"
        width: buttons.buttonSize
        height: buttons.buttonSize
        iconName: "link"
        iconColor: AppStyle.onSurfaceVariant
        tip: Texts.t("xuanzeguanlianlianjie", Texts.lang)
        onClicked: if (buttons.links) buttons.links.showExtLinkPicker()
    }

    Connections {
        target: buttons.links
        function onRequestShowPicker(model: QtObject): void {
            LxHud.showDialogJs(Qt.resolvedUrl("../../common/widget/ExtLinkPickerDialog.qml"),
                               { model: model })
        }
        // A field being typed in gives up the keys before a page or the picker opens.
        function onRequestClearFocus(): void {
            const focused = buttons.Window.activeFocusItem
            if (focused && focused.hasOwnProperty("cursorPosition"))
                focused.focus = false
            // The 6.4 linter types Qt.inputMethod as a bare QObject.
            Qt.inputMethod.hide() // qmllint disable type
        }
    }
}

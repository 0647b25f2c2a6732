import QtQuick
import QtQuick.Controls
import "../../common/widget"

// The stock header's outside-page buttons: one icon per chosen page (its name as tip), shown for
// mainland A-shares only, then the icon that opens the picker. `links` is the editor's
// StockeditExtLinks.
Row {
    id: buttons

    property var links: null
    readonly property real unit: appStyle.u(1, appStyle.scale)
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
            iconColor: appStyle.primary
            tip: modelData.name
            onClicked: buttons.links.openExtLink(modelData.linkId)
        }
    }

    IconButton {
        objectName: "extLinkSettings"
        width: buttons.buttonSize
        height: buttons.buttonSize
        iconName: "link"
        iconColor: appStyle.onSurfaceVariant
        tip: texts.t("xuanzeguanlianlianjie", texts.lang)
        onClicked: if (buttons.links) buttons.links.showExtLinkPicker()
    }

    Connections {
        target: buttons.links
        function onRequestShowPicker(model) {
            lxHud.showDialogJs(Qt.resolvedUrl("../../common/widget/ExtLinkPickerDialog.qml"),
                               { model: model })
        }
        // A field being typed in gives up the keys before a page or the picker opens.
        function onRequestClearFocus() {
            const focused = buttons.Window.activeFocusItem
            if (focused && focused.hasOwnProperty("cursorPosition"))
                focused.focus = false
            Qt.inputMethod.hide()
        }
    }
}

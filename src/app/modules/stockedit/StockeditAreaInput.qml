import QtQuick
import Vantora

// A free-text input of the form under its label, at least `minLines` high; Tab moves on.
Column {
    id: area
    property StockeditController controller
    property string inputKey
    property string label
    property int minLines: 3
    readonly property real unit: AppStyle.u(1, AppStyle.scale)
    readonly property string stored: controller ? controller.form[inputKey] : ""
    width: parent ? parent.width : 0
    spacing: 2 * unit
    PlainText {
        text: area.label
        color: AppStyle.onSurfaceVariant
        font.pixelSize: 12 * area.unit
    }
    TextArea {
        id: areaText
        objectName: "input_" + area.inputKey
        width: area.width
        height: Math.max(implicitHeight,
                         area.minLines * font.pixelSize * 1.45 + topPadding + bottomPadding)
        topPadding: 6 * area.unit
        bottomPadding: 6 * area.unit
        leftPadding: 8 * area.unit
        rightPadding: 8 * area.unit
        wrapMode: TextEdit.Wrap
        textFormat: TextEdit.PlainText
        selectByMouse: true
        font.pixelSize: 14 * area.unit
        color: AppStyle.onSurface
        text: area.stored
        Accessible.name: area.label
        // Tab moves on to the next control instead of typing a tab.
        KeyNavigation.priority: KeyNavigation.BeforeItem
        Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
        Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
        onTextChanged: if (area.controller && text !== area.stored)
                           area.controller.form[area.inputKey] = text
        background: Rectangle {
            radius: 6 * area.unit
            color: AppStyle.surfaceContainerLow
            border.width: areaText.activeFocus ? 1 : 0
            border.color: AppStyle.primary
        }
    }
}

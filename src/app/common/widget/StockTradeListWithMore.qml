import QtQuick
import QtQuick.Templates as T
import Vantora

// The first `maximum` trades of `model` as cards made by `delegate` (which sees the row's roles
// as `model` and `index`), one under the other without scrolling of its own; when there are
// more, a full-width row "More (n)" that sends moreClicked().
Column {
    id: list
    objectName: "stockTradeListWithMore"

    property StockTradeListModel model
    property int maximum: 3
    property Component delegate
    signal moreClicked()

    readonly property real unit: AppStyle.u(1, AppStyle.scale)
    readonly property int hidden: Math.max(0, rows.sourceCount - maximum)

    spacing: 8 * unit

    FirstRowsModel {
        id: rows
        source: list.model
        limit: list.maximum
    }

    Repeater {
        objectName: "tradeCards"
        model: rows
        delegate: list.delegate
    }

    T.AbstractButton {
        id: more
        objectName: "moreTrades"
        width: list.width
        implicitHeight: 40 * list.unit
        visible: list.hidden > 0
        focusPolicy: Qt.TabFocus
        hoverEnabled: true
        text: Texts.t("gengduo", Texts.lang) + " (" + list.hidden + ")"
        contentItem: Text {
            text: more.text
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: AppStyle.primary
            font.pixelSize: 14 * list.unit
        }
        background: Rectangle {
            radius: 8 * list.unit
            color: more.down ? AppStyle.surfaceContainerHigh
                 : more.hovered ? AppStyle.surfaceContainerLow : "transparent"
        }
        onClicked: list.moreClicked()
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        Accessible.role: Accessible.Button
        Accessible.name: text
        Accessible.onPressAction: clicked()
    }
}

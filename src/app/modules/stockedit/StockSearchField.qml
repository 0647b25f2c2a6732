import QtQuick
import QtQuick.Templates as T
import Vantora

// The code entry of the stock editor: a field with a search icon, a clear button and a search
// button, and below it the directory's suggestions for what is typed. The suggestions never take
// the keys from the field: Up and Down move through them, Enter picks the marked one (with none
// marked it searches what is typed), Escape closes them (and, when they are closed, goes on to
// the page). Text that cannot be a code marks the field red, with the reason under it.
Item {
    id: box
    objectName: "stockSearchField"

    property StockeditController controller
    readonly property real unit: AppStyle.u(1, AppStyle.scale)
    readonly property alias field: field
    // The suggestions' pop-up and list, built the first time there are suggestions to show.
    readonly property Popup suggestionPopup: suggestionLoader.item as Popup
    readonly property ListView suggestionList: suggestionLoader.list
    readonly property bool popupShown: suggestionPopup !== null && suggestionPopup.visible
    readonly property int markedIndex: suggestionList ? suggestionList.currentIndex : -1
    readonly property string problemKey: controller ? controller.codeProblem : ""

    implicitHeight: 44 * unit + (problemText.visible ? problemText.implicitHeight : 0)

    function focusInput() {
        field.forceActiveFocus(Qt.TabFocusReason)
    }

    function enter(): void {
        if (!box.controller)
            return
        if (box.popupShown && box.markedIndex >= 0)
            box.controller.selectSearchSuggestion(box.markedIndex)
        else
            box.controller.search()
    }

    function moveMark(step) {
        const list = box.suggestionList
        if (!box.popupShown || !list || list.count === 0)
            return false
        const n = list.count
        let i = list.currentIndex + step
        if (i < 0)
            i = n - 1
        if (i >= n)
            i = 0
        list.currentIndex = i
        list.positionViewAtIndex(i, ListView.Contain)
        return true
    }

    TextField {
        id: field
        objectName: "codeField"
        anchors.left: parent.left
        anchors.right: parent.right
        y: 2 * box.unit
        height: 40 * box.unit
        leftPadding: 34 * box.unit
        rightPadding: (actions.visible ? actions.width : 0) + 8 * box.unit
        topPadding: 0
        bottomPadding: 0
        verticalAlignment: TextInput.AlignVCenter
        font.pixelSize: 15 * box.unit
        color: AppStyle.onSurface
        placeholderText: Texts.t("shurugupiaotishi", Texts.lang)
        placeholderTextColor: AppStyle.outline
        selectByMouse: true
        text: box.controller ? box.controller.codeText : ""
        inputMethodHints: Qt.ImhNoPredictiveText
        Accessible.name: Texts.t("shurugupiaotishi", Texts.lang)
        Accessible.description: box.problemKey !== "" ? problemText.text : ""
        Accessible.searchEdit: true
        background: Rectangle {
            radius: 8 * box.unit
            color: AppStyle.surfaceContainerHigh
            border.width: box.problemKey !== "" ? 2 : (field.activeFocus ? 1 : 0)
            border.color: box.problemKey !== "" ? AppStyle.error : AppStyle.primary
        }

        onTextEdited: if (box.controller) box.controller.codeText = text
        onActiveFocusChanged: if (box.controller) box.controller.setCodeFocused(activeFocus)

        Keys.onDownPressed: (event) => { event.accepted = box.moveMark(1) }
        Keys.onUpPressed: (event) => { event.accepted = box.moveMark(-1) }
        // Enter picks the marked suggestion; with none marked it searches the typed code.
        Keys.onReturnPressed: (event) => box.enter()
        Keys.onEnterPressed: (event) => box.enter()
        Keys.onEscapePressed: (event) => {
            if (box.popupShown)
                box.controller.closeSuggestions()
            else
                event.accepted = false
        }

        AppIcon {
            anchors.left: parent.left
            anchors.leftMargin: 8 * box.unit
            anchors.verticalCenter: parent.verticalCenter
            name: "search"
            size: 18 * box.unit
            color: AppStyle.outline
        }

        Row {
            id: actions
            anchors.right: parent.right
            anchors.rightMargin: 4 * box.unit
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2 * box.unit
            visible: field.text !== ""

            IconButton {
                objectName: "clearCodeButton"
                anchors.verticalCenter: parent.verticalCenter
                width: 30 * box.unit
                height: 30 * box.unit
                iconSize: 16 * box.unit
                iconName: "close"
                iconColor: AppStyle.outline
                tip: Texts.t("qingkong", Texts.lang)
                onClicked: {
                    box.controller.clearStockNum()
                    field.forceActiveFocus()
                }
            }
            Button {
                id: searchButton
                objectName: "searchCodeButton"
                anchors.verticalCenter: parent.verticalCenter
                height: 32 * box.unit
                flat: true
                focusPolicy: Qt.TabFocus
                text: Texts.t("search", Texts.lang)
                font.pixelSize: 14 * box.unit
                Accessible.role: Accessible.Button
                Accessible.name: text
                Accessible.onPressAction: clicked()
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: box.controller.search()
            }
        }
    }

    PlainText {
        id: problemText
        objectName: "codeProblem"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: field.bottom
        anchors.topMargin: 2 * box.unit
        visible: box.problemKey !== ""
        text: box.problemKey !== "" ? Texts.t(box.problemKey, Texts.lang) : ""
        color: AppStyle.error
        font.pixelSize: 12 * box.unit
        wrapMode: Text.WordWrap
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }

    // The suggestions hang under the field; clicks elsewhere go through and leave them open, and
    // they never take the focus, so typing goes on in the field.
    Loader {
        id: suggestionLoader
        active: false
        property ListView list: null
        readonly property bool wanted: box.controller !== null && box.controller.suggestionsOpen
        onWantedChanged: if (wanted) active = true
        Component.onCompleted: if (wanted) active = true
        // Qt 6.4's linter cannot see that a component here is bound to this file's ids.
        // qmllint disable unqualified
        sourceComponent: Component {
            Popup {
                objectName: "suggestionPopup"
                parent: field
                y: field.height + 4 * box.unit
                x: 0
                width: Math.min(280 * box.unit, field.width)
                height: Math.min(220 * box.unit, suggestionList.contentHeight + 2)
                padding: 1
                modal: false
                focus: false
                closePolicy: T.Popup.NoAutoClose
                visible: box.controller !== null && box.controller.suggestionsOpen
                background: Rectangle {
                    radius: 8 * box.unit
                    color: AppStyle.surfaceContainer
                    border.width: 1
                    border.color: AppStyle.outlineVariant
                }

                ListView {
                    id: suggestionList
                    anchors.fill: parent
                    Component.onCompleted: suggestionLoader.list = suggestionList
                    objectName: "suggestionList"
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    model: box.controller ? box.controller.suggestions : []
                    currentIndex: -1
                    onModelChanged: currentIndex = -1
                    Accessible.role: Accessible.List
                    Accessible.name: Texts.t("search", Texts.lang)

                    // Qt 6.4's linter cannot see that a component here is bound to this file's ids.
                    // qmllint disable unqualified
                    delegate: Rectangle {
                        id: row
                        required property var modelData
                        required property int index
                        objectName: "suggestion" + index
                        width: suggestionList.width
                        height: 40 * box.unit
                        color: ListView.isCurrentItem || rowMouse.containsMouse
                               ? AppStyle.surfaceContainerHighest : "transparent"
                        Accessible.role: Accessible.ListItem
                        Accessible.name: modelData.text + " " + modelData.code
                        Accessible.onPressAction: box.controller.selectSearchSuggestion(index)

                        PlainText {
                            anchors.left: parent.left
                            anchors.right: codeText.left
                            anchors.leftMargin: 12 * box.unit
                            anchors.rightMargin: 8 * box.unit
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.modelData.text
                            elide: Text.ElideRight
                            color: AppStyle.onSurface
                            font.pixelSize: 14 * box.unit
                        }
                        PlainText {
                            id: codeText
                            anchors.right: parent.right
                            anchors.rightMargin: 12 * box.unit
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.modelData.code
                            color: AppStyle.outline
                            font.pixelSize: 13 * box.unit
                        }
                        Rectangle {
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
                            height: 1
                            color: AppStyle.outlineVariant
                            visible: row.index < suggestionList.count - 1
                        }
                        MouseArea {
                            id: rowMouse
                            anchors.fill: parent
                            hoverEnabled: true
                            onClicked: box.controller.selectSearchSuggestion(row.index)
                        }
                    }
                    // qmllint enable unqualified
                }
            }
        }
        // qmllint enable unqualified
    }
}

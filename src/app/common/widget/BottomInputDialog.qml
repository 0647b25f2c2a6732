import QtQuick
import QtQuick.Templates as T
import Vantora

// The bottom input panel: a multi-line field (at most 60 characters) and a save button. Saving
// sends save(text) with the text as typed, untrimmed; the panel never closes itself.
Item {
    id: panel

    property string hint
    property string text
    property int maxLength: 60
    signal save(string text)

    readonly property real unit: AppStyle.u(1, AppStyle.scale)
    readonly property alias field: field

    implicitHeight: 156 * unit

    // Soft shadow above the top edge.
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: card.top
        anchors.bottomMargin: -16 * panel.unit
        height: 16 * panel.unit + 10 * panel.unit
        radius: 16 * panel.unit
        gradient: Gradient {
            GradientStop { position: 0.0; color: "transparent" }
            GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, AppStyle.dark ? 0.5 : 0.14) }
        }
    }

    // Rounded top corners: a rounded rectangle whose lower corners are covered by a square one.
    Rectangle {
        id: card
        anchors.fill: parent
        radius: 16 * panel.unit
        color: AppStyle.surfaceContainerLow
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
        }
        // Taps on the panel must not reach the backdrop behind it.
        MouseArea { anchors.fill: parent }
    }

    Item {
        anchors.fill: parent
        anchors.margins: 16 * panel.unit

        Rectangle {
            id: box
            anchors.left: parent.left
            anchors.right: saveButton.left
            anchors.rightMargin: 12 * panel.unit
            anchors.top: parent.top
            height: 124 * panel.unit
            radius: 8 * panel.unit
            color: "transparent"
            border.width: field.activeFocus ? 2 : 1
            border.color: field.activeFocus ? AppStyle.primary : AppStyle.greyColor

            Flickable {
                id: flick
                anchors.fill: parent
                anchors.bottomMargin: counter.height + 4 * panel.unit
                clip: true
                contentWidth: width
                contentHeight: field.implicitHeight
                boundsBehavior: Flickable.StopAtBounds

                T.TextArea.flickable: TextArea {
                    id: field
                    objectName: "bottomInputField"
                    placeholderText: panel.hint
                    placeholderTextColor: AppStyle.greyColor
                    color: AppStyle.onSurface
                    selectionColor: AppStyle.primary
                    selectedTextColor: AppStyle.onPrimary
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    verticalAlignment: TextEdit.AlignTop
                    font.pixelSize: 15 * panel.unit
                    padding: 10 * panel.unit
                    background: null

                    // TextArea has no length limit of its own. Counting characters, not
                    // UTF-16 units: input into a full field is refused, anything else that
                    // goes past the cap (a paste, say) is cut at the cap.
                    property string accepted
                    property int acceptedCursor: 0
                    onTextChanged: {
                        const chars = Array.from(text)
                        if (chars.length > panel.maxLength) {
                            const pos = cursorPosition
                            if (Array.from(accepted).length === panel.maxLength) {
                                text = accepted
                                cursorPosition = Math.min(acceptedCursor, text.length)
                            } else {
                                text = chars.slice(0, panel.maxLength).join("")
                                cursorPosition = Math.min(pos, text.length)
                            }
                            return
                        }
                        accepted = text
                    }
                    onCursorPositionChanged: {
                        if (text === accepted)
                            acceptedCursor = cursorPosition
                    }
                }
            }

            Text {
                id: counter
                objectName: "bottomInputCounter"
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 6 * panel.unit
                text: Array.from(field.text).length + "/" + panel.maxLength
                color: AppStyle.onSurfaceVariant
                font.pixelSize: 12 * panel.unit
            }
        }

        Rectangle {
            id: saveButton
            objectName: "bottomInputSave"
            anchors.right: parent.right
            anchors.verticalCenter: box.verticalCenter
            width: saveLabel.implicitWidth + 32 * panel.unit
            height: 40 * panel.unit
            radius: height / 2
            color: saveArea.pressed ? Qt.darker(AppStyle.primary, 1.15) : AppStyle.primary

            Text {
                id: saveLabel
                anchors.centerIn: parent
                text: Texts.t("baochun", Texts.lang)
                color: AppStyle.onPrimary
                font.pixelSize: 15 * panel.unit
                font.weight: Font.Medium
            }
            MouseArea {
                id: saveArea
                anchors.fill: parent
                onClicked: panel.save(field.text)
            }
        }
    }

    // After the first frame: focus the field and put the initial text in.
    Component.onCompleted: Qt.callLater(function() { // qmllint disable type
        field.text = panel.text
        field.cursorPosition = field.length
        field.forceActiveFocus()
    })
}

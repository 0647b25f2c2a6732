import QtQuick
import QtQuick.Layouts
import Vantora

// The editor's notes section: the title "Note" with a button to write or change the stock's note,
// then the note drawn read-only, or "No data" when there is none (or it cannot be read). The
// editor's controller decides what a link or the button does.
ColumnLayout {
    id: section
    objectName: "stockeditNoteSection"

    // The stored note of the stock (Delta JSON text), or empty.
    property string noteText
    // Whether the note's web images are fetched.
    property bool webImagesAllowed: false
    readonly property bool hasPreview: preview.hasPreview
    readonly property real unit: AppStyle.u(1, AppStyle.scale)

    signal editRequested()
    signal linkTapped(string target)
    signal webImagesRequested()

    spacing: 8 * unit

    RowLayout {
        Layout.fillWidth: true
        spacing: 8 * section.unit

        PlainText {
            objectName: "noteSectionTitle"
            Layout.fillWidth: true
            text: Texts.t("biji", Texts.lang)
            color: AppStyle.onSurface
            font.pixelSize: 16 * section.unit
            font.bold: true
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Button {
            id: editButton
            objectName: "noteEditButton"
            flat: true
            focusPolicy: Qt.TabFocus
            text: Texts.t(section.hasPreview ? "xiugai" : "xinzen", Texts.lang)
            font.pixelSize: 14 * section.unit
            leftPadding: 8 * section.unit
            rightPadding: 8 * section.unit
            contentItem: Row {
                spacing: 4 * section.unit
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: section.hasPreview ? "edit" : "add"
                    color: AppStyle.primary
                    size: 18 * section.unit
                }
                PlainText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: editButton.text
                    color: AppStyle.primary
                    font.pixelSize: editButton.font.pixelSize
                }
            }
            onClicked: section.editRequested()
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            Accessible.role: Accessible.Button
            Accessible.name: text
            Accessible.onPressAction: clicked()

        }
    }

    NotePreview {
        id: preview
        Layout.fillWidth: true
        Layout.preferredHeight: implicitHeight
        visible: section.hasPreview
        deltaText: section.noteText
        webImagesAllowed: section.webImagesAllowed
        onLinkActivated: target => section.linkTapped(target)
        onWebImagesRequested: section.webImagesRequested()
    }

    PlainText {
        objectName: "noteNoData"
        visible: !section.hasPreview
        Layout.fillWidth: true
        text: Texts.t("noData", Texts.lang)
        color: AppStyle.outline
        font.pixelSize: 14 * section.unit
    }
}

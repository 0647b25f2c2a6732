import QtQuick
import QtQuick.Templates as T
import QtQuick.Window
import Vantora

// A note shown read-only: the stored document (text, colours, links, images, time stamps) drawn
// from its Delta text, never read as markup. Tab reaches it; the arrow keys move through the text
// and scroll it, Enter on a link opens it, as a click does. Only stock links and web addresses
// are reported; other links do nothing. Web images stay placeholders until the owner allows
// them; while the note has some, a button under the text asks for them.
Item {
    id: preview
    objectName: "notePreview"

    // The stored note (Delta JSON text); empty, missing or not a note: no preview.
    property string deltaText
    readonly property bool hasPreview: notes.hasPreview
    readonly property bool loading: notes.loading
    readonly property real unit: AppStyle.u(1, AppStyle.scale)
    // Taller notes scroll inside the preview.
    property real maxHeight: 360 * unit
    // Focus that came from the keyboard (a click shows no ring).
    readonly property bool visualFocus: body.activeFocus
                                        && (body.focusReason === Qt.TabFocusReason
                                            || body.focusReason === Qt.BacktabFocusReason)
    readonly property TextArea textArea: body
    // Whether the note's web images are fetched (the owner remembers the choice per note).
    property bool webImagesAllowed: false

    signal linkActivated(string target)
    // The user asked for the note's web images.
    signal webImagesRequested()

    implicitHeight: Math.min(body.implicitHeight, maxHeight)
                    + (webImagesButton.visible ? webImagesButton.implicitHeight + 4 * unit : 0)
    implicitWidth: 300 * unit

    NotePreviewDocument {
        id: notes
        textDocument: body.textDocument
        deltaText: preview.deltaText
        linkColor: AppStyle.primary
        textColor: AppStyle.onSurface
        placeholderColor: AppStyle.outline
        font: body.font
        maxImageWidth: Math.max(48, Math.min(body.width, 480 * preview.unit))
        devicePixelRatio: Screen.devicePixelRatio
        webImagesAllowed: preview.webImagesAllowed
        onLinkActivated: target => preview.linkActivated(target)
        // Text put in before the cursor pushes it along: a filled note starts at its beginning.
        onDocumentFilled: body.cursorPosition = 0
    }

    Flickable {
        id: flick
        objectName: "notePreviewFlick"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: webImagesButton.visible ? webImagesButton.top : parent.bottom
        anchors.bottomMargin: webImagesButton.visible ? 4 * preview.unit : 0
        clip: true
        contentWidth: width
        contentHeight: body.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        T.ScrollBar.vertical: ScrollBar { policy: flick.contentHeight > flick.height ? T.ScrollBar.AsNeeded : T.ScrollBar.AlwaysOff }

        // Keeps the keyboard's place in view.
        function follow(rect) {
            if (rect.y < contentY)
                contentY = Math.max(0, rect.y)
            else if (rect.y + rect.height > contentY + height)
                contentY = Math.min(contentHeight - height, rect.y + rect.height - height)
        }

        TextArea {
            id: body
            objectName: "notePreviewText"
            width: flick.width
            padding: 0
            background: null
            readOnly: true
            selectByMouse: true
            selectByKeyboard: true
            persistentSelection: false
            cursorVisible: activeFocus
            textFormat: TextEdit.RichText
            wrapMode: TextEdit.Wrap
            color: AppStyle.onSurface
            selectionColor: AppStyle.primaryContainer
            selectedTextColor: AppStyle.onPrimaryContainer
            font.pixelSize: 14 * preview.unit
            activeFocusOnTab: true

            onLinkActivated: link => notes.openLink(link)
            onCursorRectangleChanged: if (activeFocus) flick.follow(cursorRectangle)

            Keys.onReturnPressed: event => openAtCursor(event)
            Keys.onEnterPressed: event => openAtCursor(event)
            Keys.onPressed: event => {
                if (event.key === Qt.Key_PageDown || event.key === Qt.Key_PageUp) {
                    const step = event.key === Qt.Key_PageDown ? flick.height : -flick.height
                    const target = body.positionAt(0, Math.max(0, cursorRectangle.y + step))
                    body.cursorPosition = target
                    event.accepted = true
                }
            }

            function openAtCursor(event) {
                const link = notes.linkAt(body.cursorPosition)
                event.accepted = link !== "" && notes.openLink(link)
            }

            HoverHandler {
                cursorShape: body.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.IBeamCursor
            }

            Accessible.name: Texts.t("bijiyulan", Texts.lang)
            Accessible.description: body.getText(0, Math.min(body.length, 200))
            Accessible.readOnly: true
            Accessible.onPressAction: {
                const link = notes.linkAt(body.cursorPosition)
                if (link !== "")
                    notes.openLink(link)
            }
        }
    }

    Button {
        id: webImagesButton
        objectName: "noteWebImagesButton"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        visible: notes.webImageCount > 0 && !notes.webImagesAllowed
        flat: true
        focusPolicy: Qt.TabFocus
        text: Texts.tArgs("bijiWangluoTupian", [String(notes.webImageCount)], Texts.lang)
        font.pixelSize: 13 * preview.unit
        leftPadding: 0
        rightPadding: 8 * preview.unit
        contentItem: PlainText {
            text: webImagesButton.text
            color: AppStyle.primary
            font.pixelSize: webImagesButton.font.pixelSize
            font.underline: true
        }
        onClicked: preview.webImagesRequested()
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        Accessible.role: Accessible.Button
        Accessible.name: text
        Accessible.onPressAction: clicked()
    }
}

import QtQuick
import Vantora

// A free-text input of the form under its label, at least `minLines` high; Tab moves on.
// It holds at most `maxLength` characters: a paste is cut to what fits before it goes in, and
// a message between the label and the field says so (and a toast, as the message may be out of
// view). A stored text longer than that is shown cut, with a message,
// and stays as stored until the user changes the field (what is saved is what the field shows).
Column {
    id: area
    property StockeditController controller
    property string inputKey
    property string label
    property int minLines: 3
    // Past a few thousand characters on one line every key lays the line out again for longer
    // than a frame (bench_remark_typing): reasons take 4,000 characters, remarks more.
    property int maxLength: 4000
    readonly property real unit: AppStyle.u(1, AppStyle.scale)
    readonly property string stored: controller ? controller.form[inputKey] : ""
    readonly property bool storedCut: stored.length > maxLength
    readonly property string shown: storedCut ? area.clipboard.cut(stored, maxLength) : stored
    // The last input went past the limit and was cut.
    property bool inputCut: false
    width: parent ? parent.width : 0
    spacing: 2 * unit

    readonly property ClipboardText clipboard: ClipboardText {}

    // Pastes the clipboard's text over the selection, cut to what fits.
    function pasteWithin(): void {
        const selected = areaText.selectionEnd - areaText.selectionStart
        const room = Math.max(0, area.maxLength - (areaText.length - selected))
        const whole = area.clipboard.length()
        const part = area.clipboard.start(room)
        if (selected > 0)
            areaText.remove(areaText.selectionStart, areaText.selectionEnd)
        if (part.length > 0)
            areaText.insert(areaText.cursorPosition, part)
        area.inputCut = part.length < whole
        if (area.inputCut)
            area.tellCut()
    }

    // The note above the field may be out of view in a long text: a toast says it too.
    function tellCut(): void {
        LxHud.showToast(Texts.tArgs("wenbenZuiduo", [String(area.maxLength)], Texts.lang), 3)
    }

    PlainText {
        text: area.label
        color: AppStyle.onSurfaceVariant
        font.pixelSize: 12 * area.unit
    }
    PlainText {
        id: limitNote
        objectName: "limit_" + area.inputKey
        width: area.width
        visible: area.storedCut || area.inputCut
        wrapMode: Text.Wrap
        text: area.storedCut
              ? Texts.tArgs("wenbenJieduan", [String(area.stored.length), String(area.maxLength)],
                            Texts.lang)
              : Texts.tArgs("wenbenZuiduo", [String(area.maxLength)], Texts.lang)
        color: AppStyle.error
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
        text: area.shown
        Accessible.name: area.label
        Accessible.description: limitNote.visible ? limitNote.text : ""
        // Tab moves on to the next control instead of typing a tab.
        KeyNavigation.priority: KeyNavigation.BeforeItem
        Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
        Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
        pastesItself: true
        onPasteRequested: area.pasteWithin()
        Keys.onPressed: event => {
            if (event.matches(StandardKey.Paste)) {
                area.pasteWithin()
                event.accepted = true
            }
        }
        onTextChanged: {
            // Whatever else brought the text past the limit (typing, a drop) is cut at once.
            if (length > area.maxLength) {
                area.inputCut = true
                area.tellCut()
                remove(area.maxLength, length)
                return
            }
            if (length < area.maxLength)
                area.inputCut = false
            if (area.controller && text !== area.shown)
                area.controller.form[area.inputKey] = text
        }
        background: Rectangle {
            radius: 6 * area.unit
            color: AppStyle.surfaceContainerLow
            border.width: areaText.activeFocus ? 1 : 0
            border.color: AppStyle.primary
        }
    }
}

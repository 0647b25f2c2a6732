import QtQuick
import Vantora

// The right-click menu of a text field or area: Cut, Copy, Paste, Select all and Undo, each
// offered only when it can act. It works on the selection the field had when the menu opened
// and gives the keys back to the field when it closes.
Menu {
    id: menu

    // The field it serves: a one-line field or a text area.
    property TextInput input: null
    property TextEdit edit: null
    readonly property Item field: input ? input : edit

    // The selection when the menu opened (the menu takes the focus, which may clear it).
    property int selectionStart: 0
    property int selectionEnd: 0
    readonly property bool hasSelection: selectionEnd > selectionStart
    readonly property bool readOnly: input ? input.readOnly : edit ? edit.readOnly : true
    readonly property bool hidden: input ? input.echoMode !== TextInput.Normal : false
    // The field pastes itself (one that takes only so much cuts a paste before it goes in).
    property bool pasteElsewhere: false

    signal pasteWanted()

    parent: field

    function openAt(x: real, y: real): void {
        selectionStart = input ? input.selectionStart : edit ? edit.selectionStart : 0
        selectionEnd = input ? input.selectionEnd : edit ? edit.selectionEnd : 0
        popup(field, x, y)
    }

    // Back in the field with its selection, then the action.
    function run(action: string): void {
        field.forceActiveFocus()
        if (input) {
            input.select(selectionStart, selectionEnd)
            if (action === "cut") input.cut()
            else if (action === "copy") input.copy()
            else if (action === "paste") input.paste()
            else if (action === "selectAll") input.selectAll()
            else if (action === "undo") input.undo()
        } else if (edit) {
            edit.select(selectionStart, selectionEnd)
            if (action === "cut") edit.cut()
            else if (action === "copy") edit.copy()
            else if (action === "paste") { if (pasteElsewhere) pasteWanted(); else edit.paste() }
            else if (action === "selectAll") edit.selectAll()
            else if (action === "undo") edit.undo()
        }
    }

    onClosed: if (field && field.visible && !field.activeFocus) field.forceActiveFocus()

    MenuItem {
        objectName: "editMenu_cut"
        text: Texts.t("jianqie", Texts.lang)
        enabled: menu.hasSelection && !menu.readOnly && !menu.hidden
        onTriggered: menu.run("cut")
    }
    MenuItem {
        objectName: "editMenu_copy"
        text: Texts.t("fuzhi", Texts.lang)
        enabled: menu.hasSelection && !menu.hidden
        onTriggered: menu.run("copy")
    }
    MenuItem {
        objectName: "editMenu_paste"
        text: Texts.t("niantie", Texts.lang)
        enabled: !menu.readOnly && (menu.input ? menu.input.canPaste : menu.edit ? menu.edit.canPaste : false)
        onTriggered: menu.run("paste")
    }
    MenuSeparator {}
    MenuItem {
        objectName: "editMenu_selectAll"
        text: Texts.t("quanxuan", Texts.lang)
        enabled: menu.input ? menu.input.length > 0 : menu.edit ? menu.edit.length > 0 : false
        onTriggered: menu.run("selectAll")
    }
    MenuItem {
        objectName: "editMenu_undo"
        text: Texts.t("chexiao", Texts.lang)
        enabled: !menu.readOnly && (menu.input ? menu.input.canUndo : menu.edit ? menu.edit.canUndo : false)
        onTriggered: menu.run("undo")
    }
}

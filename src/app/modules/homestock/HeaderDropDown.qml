import QtQuick
import QtQuick.Templates as T
import Vantora

// A compact drop-down of the stock list header: the chosen title and a small arrow. A click,
// Space or Enter opens a menu of the titles under it; the menu is built the first time it opens.
// Up and Down on the closed drop-down choose the previous or next title. A screen reader reads
// it as a combo box named by the chosen title. (A plain item: a button control would report
// itself a push button once a screen reader connects.)
Item {
    id: box

    readonly property real unit: AppStyle.u(1, AppStyle.scale)
    // The titles to choose from, and the chosen one.
    property var model: []
    property int currentIndex: 0
    readonly property string displayText: currentIndex >= 0 && currentIndex < titles.length
                                          ? titles[currentIndex] : ""
    readonly property list<string> titles: model ? model : []
    // Never wider than this (no limit by default); longer titles are elided.
    property real maxWidth: Number.POSITIVE_INFINITY // qmllint disable type
    // Sized to the chosen title only (leaves more room to its neighbours) or to the longest.
    property bool fitCurrent: false
    // The open menu (null until it first opens).
    readonly property T.Menu popup: menuLoader.item as T.Menu
    readonly property real entryPadding: 16 * unit

    // A title was chosen (from the menu or with the arrows).
    signal activated(int index)

    function linesOfTitles(): string {
        let lines = ""
        for (let i = 0; i < titles.length; ++i)
            lines += (i > 0 ? "\n" : "") + titles[i]
        return lines
    }
    // Every title on its own line: the text's width is the widest title's, measured again by
    // the text itself when the font or the titles change.
    Text {
        id: widest
        visible: false
        font: box.font
        text: box.fitCurrent ? box.displayText : box.linesOfTitles()
        textFormat: Text.PlainText
    }

    property font font
    font.pixelSize: 14 * unit
    readonly property real leftPadding: 8 * unit
    readonly property real rightPadding: 22 * unit
    readonly property bool hovered: hover.hovered
    readonly property bool pressed: tap.pressed
    // The shown title.
    readonly property Text contentItem: label

    implicitWidth: Math.min(maxWidth, leftPadding + Math.ceil(widest.implicitWidth) + 1 + rightPadding)
    implicitHeight: 34 * unit
    // Reached with Tab (Space opens it, Up and Down choose); a click leaves the focus where it is.
    activeFocusOnTab: true

    Accessible.role: Accessible.ComboBox
    Accessible.name: displayText
    Accessible.focusable: true
    Accessible.onPressAction: openMenu()

    Rectangle {
        anchors.fill: parent
        radius: 8 * box.unit
        color: box.pressed || (box.popup && box.popup.visible) ? AppStyle.surfaceContainerHighest
             : box.hovered ? AppStyle.surfaceContainerHigh : AppStyle.surfaceContainer
    }
    PlainText {
        id: label
        x: box.leftPadding
        width: box.width - box.leftPadding - box.rightPadding
        height: box.height
        text: box.displayText
        font: box.font
        color: AppStyle.onSurface
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    AppIcon {
        x: box.width - width - 4 * box.unit
        anchors.verticalCenter: parent.verticalCenter
        name: "dropDown"
        color: AppStyle.onSurfaceVariant
        size: 18 * box.unit
    }

    // Only Tab brings the focus here (a click leaves it where it was).
    FocusMark {
        cornerRadius: 8 * box.unit
    }

    HoverHandler {
        id: hover
    }
    TapHandler {
        id: tap
        onTapped: box.openMenu()
    }
    Keys.onSpacePressed: openMenu()
    Keys.onReturnPressed: openMenu()
    Keys.onEnterPressed: openMenu()
    Keys.onUpPressed: if (currentIndex > 0) activated(currentIndex - 1)
    Keys.onDownPressed: if (currentIndex < titles.length - 1) activated(currentIndex + 1)

    function openMenu(): void {
        if (titles.length === 0)
            return
        menuLoader.active = true
        const menu = menuLoader.item as T.Menu
        if (menu)
            menu.open()
    }

    // Where the keys were before the menu opened; they go back there when it closes.
    property Item keysBefore: null

    Loader {
        id: menuLoader
        active: false
        // Qt 6.4's linter cannot see that a component here is bound to this file's ids.
        // qmllint disable unqualified
        sourceComponent: Component {
            Menu {
                id: menu
                objectName: box.objectName + "Menu"
                parent: box
                y: box.height
                // As wide as the box, or as the widest title in bold.
                readonly property real widestEntry: {
                    let w = 0
                    for (let i = 0; i < count; ++i) {
                        const entry = itemAt(i)
                        if (entry)
                            w = Math.max(w, entry.implicitWidth)
                    }
                    return w
                }
                width: Math.max(box.width, widestEntry + leftPadding + rightPadding)
                font.pixelSize: box.font.pixelSize

                // The open menu takes the keys, also after a click: arrows move from the chosen
                // title, Enter picks, Escape closes; then the keys go back to where they were.
                onAboutToShow: {
                    box.keysBefore = box.Window.activeFocusItem
                    currentIndex = box.currentIndex
                }
                onOpened: {
                    if (!activeFocus)
                        forceActiveFocus()
                    if (currentIndex < 0)
                        currentIndex = box.currentIndex
                }
                onClosed: {
                    const back = box.keysBefore
                    box.keysBefore = null
                    if (back && back.visible)
                        back.forceActiveFocus()
                }

                Instantiator {
                    model: box.titles
                    delegate: MenuItem {
                        id: entry
                        required property string modelData
                        required property int index
                        objectName: "entry_" + index
                        leftPadding: box.entryPadding
                        rightPadding: box.entryPadding
                        text: modelData
                        font.pixelSize: box.font.pixelSize
                        font.weight: box.currentIndex === index ? Font.DemiBold : Font.Normal
                        contentItem: PlainText {
                            text: entry.text
                            font: entry.font
                            color: AppStyle.onSurface
                            verticalAlignment: Text.AlignVCenter
                            elide: Text.ElideRight
                        }
                        onTriggered: box.activated(index)
                    }
                    onObjectAdded: (index, object) => menu.insertItem(index, object)
                    onObjectRemoved: (index, object) => menu.removeItem(object)
                }
            }
        }
        // qmllint enable unqualified
    }
}

import QtQuick
import Vantora

// Keeps the control that holds the keys in view inside a scrolled page: when the focus moves to
// an item of `flickable`'s content (Tab through a long form, a field that takes the focus on its
// own) the page scrolls just enough to show it. Focus elsewhere (a dialog, another column) leaves
// the page where it is.
Item {
    id: keeper
    property Flickable flickable
    property real margin: 12 * AppStyle.u(1, AppStyle.scale)

    visible: false

    function reveal(target: Item): void {
        const f = flickable
        if (!f || !target || f.height <= 0)
            return
        let inside = false
        for (let p = target.parent; p; p = p.parent) {
            if (p === f.contentItem) {
                inside = true
                break
            }
        }
        if (!inside)
            return
        const top = target.mapToItem(f.contentItem, 0, 0).y
        const bottom = top + target.height
        const lowest = Math.max(0, f.contentHeight - f.height)
        if (top - margin < f.contentY)
            f.contentY = Math.max(0, top - margin)
        else if (bottom + margin > f.contentY + f.height)
            f.contentY = Math.min(lowest, Math.max(0, bottom + margin - f.height))
    }

    Connections {
        target: keeper.Window.window
        function onActiveFocusItemChanged(): void {
            keeper.reveal(keeper.Window.window.activeFocusItem)
        }
    }
}

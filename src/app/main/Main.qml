import QtQuick
import QtQuick.Templates as T
import QtQuick.Window
import Vantora

// The window's content: the pages that follow the Navigator, under the overlay for toasts,
// dialogs and the loading indicator.
//
// Two stacks share the work. The frame column holds the first route (the tab frame); the page
// column holds every route above it. On a wide window they sit side by side; on a narrow one the
// page column covers the frame, which reads as the one stack of a phone. The same items serve
// both modes, so a resize never rebuilds a page.
Item {
    id: root
    objectName: "appRoot"
    focus: true

    readonly property bool twoColumn: Navigator.twoColumn
    readonly property int duration: 250
    // The frame is hidden under a page (narrow windows only).
    readonly property bool frameCovered: !twoColumn && Navigator.columnDepth > 0

    onWidthChanged: Navigator.setWindowWidth(width)

    // The transition of the route being pushed or popped: "default" slides in from the right,
    // "downToUp" slides up from the bottom, "zoom" grows from the centre.
    component Transitions: T.StackView {
        id: view
        property string kind: "default"
        readonly property int duration: 250

        pushEnter: kind === "downToUp" ? upEnter : kind === "zoom" ? zoomEnter : slideEnter
        pushExit: kind === "default" ? slideExit : stayStill
        popEnter: kind === "default" ? slideBackEnter : stayStill
        popExit: kind === "downToUp" ? downExit : kind === "zoom" ? zoomExit : slideBackExit
        replaceEnter: slideEnter
        replaceExit: slideExit

        property Transition stayStill: Transition {}
        property Transition slideEnter: Transition {
            XAnimator { from: view.width; to: 0; duration: view.duration; easing.type: Easing.OutCubic }
        }
        property Transition slideExit: Transition {
            XAnimator { from: 0; to: -view.width / 3; duration: view.duration; easing.type: Easing.OutCubic }
        }
        property Transition slideBackEnter: Transition {
            XAnimator { from: -view.width / 3; to: 0; duration: view.duration; easing.type: Easing.OutCubic }
        }
        property Transition slideBackExit: Transition {
            XAnimator { from: 0; to: view.width; duration: view.duration; easing.type: Easing.OutCubic }
        }
        property Transition upEnter: Transition {
            YAnimator { from: view.height; to: 0; duration: view.duration; easing.type: Easing.OutCubic }
        }
        property Transition downExit: Transition {
            YAnimator { from: 0; to: view.height; duration: view.duration; easing.type: Easing.OutCubic }
        }
        property Transition zoomEnter: Transition {
            ParallelAnimation {
                ScaleAnimator { from: 0.85; to: 1; duration: view.duration }
                OpacityAnimator { from: 0; to: 1; duration: view.duration }
            }
        }
        property Transition zoomExit: Transition {
            ParallelAnimation {
                ScaleAnimator { from: 1; to: 0.85; duration: view.duration }
                OpacityAnimator { from: 1; to: 0; duration: view.duration }
            }
        }
    }

    Keys.onBackPressed: Navigator.backCommand()
    // Escape goes back a page; on the first page it does nothing (it never closes the app).
    Keys.onEscapePressed: if (Navigator.depth > 1) Navigator.backCommand()

    // Text zoom on top of the desktop's font size, kept in the preferences. The standard keys
    // are Ctrl++ and Ctrl+-; a sequence listed twice would make the shortcut ambiguous.
    Shortcut {
        sequences: [StandardKey.ZoomIn, "Ctrl+="] // qmllint disable unqualified
        onActivated: AppStyle.zoomIn()
    }
    Shortcut {
        sequences: [StandardKey.ZoomOut] // qmllint disable unqualified
        onActivated: AppStyle.zoomOut()
    }
    Shortcut {
        sequence: "Ctrl+0"
        onActivated: AppStyle.resetZoom()
    }
    // Ctrl+Q closes the window as its close button does: unsaved work is asked about first.
    Shortcut {
        sequence: "Ctrl+Q"
        onActivated: {
            const window = root.Window.window
            if (window)
                window.close()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: AppStyle.surface
    }

    Item {
        id: frameColumn
        objectName: "frameColumn"
        width: root.twoColumn ? Navigator.columnWidth : root.width
        height: root.height
        // Under a page it is drawn only while the page slides.
        visible: !root.frameCovered || pageStack.busy

        // As on a phone, the frame moves a little aside while a page slides over it.
        transform: Translate {
            x: root.frameCovered && pageStack.coverKind === "default" ? -frameColumn.width / 3 : 0
            Behavior on x {
                NumberAnimation { duration: root.duration; easing.type: Easing.OutCubic }
            }
        }

        Transitions {
            id: frameStack
            objectName: "frameStack"
            anchors.fill: parent
            focus: Navigator.columnDepth === 0
        }

        // A press on the frame makes it the origin of the push it may lead to: on a wide window
        // that push replaces the pages column instead of stacking on it.
        PointHandler {
            enabled: root.twoColumn
            onActiveChanged: {
                if (active)
                    Navigator.setPushOrigin(Navigator.frame)
                else
                    Qt.callLater(() => Navigator.setPushOrigin(null)) // qmllint disable type
            }
        }
    }

    Rectangle {
        objectName: "columnDivider"
        visible: root.twoColumn
        x: Navigator.columnWidth
        width: 1
        height: root.height
        color: AppStyle.outlineVariant
    }

    Transitions {
        id: pageStack
        objectName: "pageStack"
        x: root.twoColumn ? Navigator.columnWidth + 1 : 0
        width: root.width - x
        height: root.height
        clip: root.twoColumn
        visible: root.twoColumn || Navigator.columnDepth > 0 || busy
        focus: Navigator.columnDepth > 0
        // The transition of the first page over the frame, which the frame's own move follows.
        property string coverKind: "default"

        // The quiet bottom of the column: shown on a wide window with no page open, see-through
        // on a narrow one, where the frame shows instead.
        initialItem: Item {
            objectName: "emptyColumn"
            AppIcon {
                anchors.centerIn: parent
                visible: root.twoColumn
                name: "inbox"
                size: 96
                opacity: 0.4
                color: AppStyle.outlineVariant
            }
        }
    }

    Component {
        id: pageHost
        PageHost {}
    }

    Connections {
        target: Navigator
        function onPushed(entry: RouteEntry): void {
            if (entry === Navigator.frame) {
                frameStack.kind = entry.transition
                frameStack.push(pageHost, { entry: entry }, T.StackView.Immediate)
                return
            }
            if (pageStack.depth === 1)
                pageStack.coverKind = entry.transition
            pageStack.kind = entry.transition
            pageStack.push(pageHost, { entry: entry })
        }
        function onPopped(entry: RouteEntry): void {
            if (pageStack.depth < 2)
                return
            pageStack.kind = entry.transition
            pageStack.pop(pageStack.get(pageStack.depth - 2),
                          Navigator.isClearingColumn() ? T.StackView.Immediate
                                                       : T.StackView.PopTransition)
        }
        function onReplacedAll(entry: RouteEntry): void {
            if (pageStack.depth > 1)
                pageStack.pop(pageStack.get(0), T.StackView.Immediate)
            frameStack.kind = "default"
            frameStack.replace(null, pageHost, { entry: entry },
                               frameStack.depth === 0 ? T.StackView.Immediate
                                                      : T.StackView.ReplaceTransition)
        }
    }

    // Mouse back button.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.BackButton
        onClicked: Navigator.backCommand()
    }

    // The ring of the control the keys work on, wherever it is in the window.
    FocusRing {
        home: root
    }

    // The overlay's view (set by the application; empty when it has none).
    property url overlayHostUrl
    // Set once the window's first frame is out (by the application).
    property bool firstFrameShown: false

    // Toasts, dialogs and the loading indicator. They are not part of the first picture, so
    // their host is built after it, or at once when LxHud has something to show before then.
    Loader {
        id: overlay
        objectName: "overlayHost"
        anchors.fill: parent
        z: 1000
        active: root.firstFrameShown
                || (LxHud ? LxHud.dialogCount > 0 || LxHud.toastVisible || LxHud.loadingVisible
                          : false)
        source: root.overlayHostUrl
    }

    Component.onCompleted: {
        Navigator.attachViews()
        Navigator.setWindowWidth(width)
    }
}

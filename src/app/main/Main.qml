import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vantora

// The window's content: the page stack that follows the navigator, under the overlay for
// toasts, dialogs and the loading indicator.
Item {
    id: root
    objectName: "appRoot"
    focus: true

    Material.theme: globalService.darkTheme ? Material.Dark : Material.Light
    Material.accent: Material.Red

    onWidthChanged: reportSize()
    onHeightChanged: reportSize()
    function reportSize() {
        if (appStyle)
            appStyle.setWindowSize(width, height)
    }

    Rectangle {
        anchors.fill: parent
        color: root.Material.backgroundColor
    }

    StackView {
        id: stack
        objectName: "pageStack"
        anchors.fill: parent
        focus: true

        // The transition of the route being pushed or popped: "default" slides in from the
        // right, "downToUp" slides up from the bottom, "zoom" grows from the centre.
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
            XAnimator { from: stack.width; to: 0; duration: stack.duration; easing.type: Easing.OutCubic }
        }
        property Transition slideExit: Transition {
            XAnimator { from: 0; to: -stack.width / 3; duration: stack.duration; easing.type: Easing.OutCubic }
        }
        property Transition slideBackEnter: Transition {
            XAnimator { from: -stack.width / 3; to: 0; duration: stack.duration; easing.type: Easing.OutCubic }
        }
        property Transition slideBackExit: Transition {
            XAnimator { from: 0; to: stack.width; duration: stack.duration; easing.type: Easing.OutCubic }
        }
        property Transition upEnter: Transition {
            YAnimator { from: stack.height; to: 0; duration: stack.duration; easing.type: Easing.OutCubic }
        }
        property Transition downExit: Transition {
            YAnimator { from: 0; to: stack.height; duration: stack.duration; easing.type: Easing.OutCubic }
        }
        property Transition zoomEnter: Transition {
            ParallelAnimation {
                ScaleAnimator { from: 0.85; to: 1; duration: stack.duration }
                OpacityAnimator { from: 0; to: 1; duration: stack.duration }
            }
        }
        property Transition zoomExit: Transition {
            ParallelAnimation {
                ScaleAnimator { from: 1; to: 0.85; duration: stack.duration }
                OpacityAnimator { from: 1; to: 0; duration: stack.duration }
            }
        }

        Keys.onBackPressed: navigator.backCommand()
        Keys.onEscapePressed: navigator.backCommand()
    }

    Component {
        id: pageHost
        PageHost {}
    }

    Connections {
        target: navigator
        function onPushed(entry) {
            stack.kind = entry.transition
            stack.push(pageHost, { entry: entry },
                       stack.depth === 0 ? StackView.Immediate : StackView.Transition)
        }
        function onPopped(entry) {
            stack.kind = entry.transition
            stack.pop()
        }
        function onReplacedAll(entry) {
            stack.kind = "default"
            stack.replace(null, pageHost, { entry: entry },
                          stack.depth === 0 ? StackView.Immediate : StackView.Transition)
        }
    }

    // Mouse back button.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.BackButton
        onClicked: navigator.backCommand()
    }

    Loader {
        id: overlay
        objectName: "overlayHost"
        anchors.fill: parent
        z: 1000
        source: overlayHostUrl
    }

    Component.onCompleted: {
        navigator.attachViews()
        reportSize()
    }
}

import QtQuick
import Vantora

// Draws what LxHud holds, above every page: the dialogs (oldest at the bottom), the loading
// indicator over them and the toast on top. Put it last in the window, filling it.
Item {
    id: host

    readonly property real unit: AppStyle.u(1, AppStyle.scale)

    // ---- dialogs ------------------------------------------------------------------------------
    Repeater {
        id: dialogRepeater
        model: LxHud.dialogs

        // A dialog takes the keys when it opens and gives them back, when it closes, to where
        // they were (if that is still on screen and nothing else took them meanwhile).
        // Qt 6.4's linter cannot see that a component here is bound to this file's ids.
        // qmllint disable unqualified
        delegate: FocusScope {
            id: entry

            required property int index
            required property int dialogId
            required property string kind
            required property string title
            required property string content
            required property var buttons
            required property string hint
            required property string initialText
            required property url source
            required property var component
            required property var properties
            required property int alignment
            required property color backdropColor
            required property int animationMs
            required property bool closing
            required property int maxLength

            readonly property bool centred: (alignment & Qt.AlignVCenter) !== 0
                                            || (alignment & (Qt.AlignTop | Qt.AlignBottom)) === 0
            // 0 while entering or leaving, 1 when fully shown.
            property real progress: 0
            readonly property bool shown: ready && !closing
            property bool ready: false
            property Item focusBefore: null

            objectName: "dialog_" + dialogId
            anchors.fill: parent
            z: index
            focus: shown

            Behavior on progress { NumberAnimation { duration: entry.animationMs; easing.type: Easing.OutCubic } }
            onShownChanged: progress = shown ? 1 : 0
            Component.onCompleted: {
                focusBefore = host.Window.activeFocusItem
                ready = true
                if (kind !== "input")
                    forceActiveFocus()
            }
            onClosingChanged: if (closing) giveFocusBack()
            Component.onDestruction: giveFocusBack()

            function giveFocusBack(): void {
                const back = focusBefore
                focusBefore = null
                if (!back || !back.visible)
                    return
                let now = host.Window.activeFocusItem
                while (now && now !== entry)
                    now = now.parent
                if (now === entry || !host.Window.activeFocusItem)
                    back.forceActiveFocus()
            }

            Rectangle {
                id: backdrop
                objectName: "dialogBackdrop"
                anchors.fill: parent
                color: entry.backdropColor
                opacity: entry.progress
                MouseArea {
                    anchors.fill: parent
                    // Blocks everything below while the dialog is open; a tap closes it.
                    enabled: !entry.closing
                    acceptedButtons: Qt.AllButtons
                    hoverEnabled: true
                    onWheel: wheel => wheel.accepted = true
                    onClicked: LxHud.tapBackdrop(entry.dialogId)
                }
            }

            Loader {
                id: body
                focus: true
                readonly property real slide: 1 - entry.progress
                x: {
                    var free = host.width - width
                    if (entry.alignment & Qt.AlignLeft) return -slide * width
                    if (entry.alignment & Qt.AlignRight) return free + slide * width
                    return free / 2
                }
                y: {
                    var free = host.height - height
                    if (entry.centred) return free / 2
                    if (entry.alignment & Qt.AlignTop) return -slide * height
                    return free + slide * height
                            - Qt.inputMethod.keyboardRectangle.height
                }
                // The loader's implicit size is its item's.
                width: entry.kind === "input" ? host.width : implicitWidth
                height: implicitHeight
                scale: entry.centred ? 0.8 + 0.2 * entry.progress : 1
                opacity: entry.centred ? entry.progress : 1
                enabled: !entry.closing

                sourceComponent: entry.kind === "input" ? inputPanel
                                 : entry.kind === "custom" ? null : standardDialog
                Component.onCompleted: {
                    if (entry.kind !== "custom")
                        return
                    if (entry.component)
                        sourceComponent = entry.component
                    else
                        setSource(entry.source, Object.assign({ dialogId: entry.dialogId },
                                                              entry.properties))
                }
                onLoaded: {
                    // A prompt's card learns its hint, text and limit.
                    if (entry.kind === "prompt")
                        item["prompt"] = entry
                    if (entry.kind !== "custom" || !entry.component)
                        return
                    const props = Object.assign({ dialogId: entry.dialogId }, entry.properties)
                    for (const key in props) {
                        if (key in item)
                            item[key] = props[key]
                    }
                }
            }

            Component {
                id: inputPanel
                BottomInputDialog {
                    objectName: "bottomInput"
                    hint: entry.hint
                    text: entry.initialText
                    onSave: value => LxHud.saveBottomInput(entry.dialogId, value)
                }
            }

            Component {
                id: standardDialog
                HudDialogCard {
                    hostWidth: host.width
                    dialogId: entry.dialogId
                    title: entry.title
                    content: entry.content
                    buttons: entry.buttons
                }
            }
        }
        // qmllint enable unqualified
    }

    Shortcut {
        sequence: "Escape"
        enabled: LxHud.dialogCount > 0 && !LxHud.loadingVisible
        onActivated: LxHud.closeTopDialog()
    }
    Shortcut {
        sequence: "Escape"
        enabled: LxHud.loadingVisible
        onActivated: LxHud.cancelLoading()
    }
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: LxHud.topDialogKind === "confirm"
        onActivated: LxHud.acceptTopDialog()
    }

    // ---- loading indicator --------------------------------------------------------------------
    Rectangle {
        id: loading
        objectName: "loading"
        anchors.fill: parent
        z: 10000
        color: AppStyle.backdropColor
        opacity: LxHud.loadingVisible ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 200 } }

        MouseArea {
            anchors.fill: parent
            enabled: LxHud.loadingVisible
            acceptedButtons: Qt.AllButtons
            hoverEnabled: true
            onWheel: wheel => wheel.accepted = true
        }

        Rectangle {
            anchors.centerIn: parent
            width: Math.max(loadingColumn.implicitWidth + 32 * host.unit, 112 * host.unit)
            height: loadingColumn.implicitHeight + 32 * host.unit
            radius: 12 * host.unit
            color: AppStyle.surfaceContainerHigh

            Column {
                id: loadingColumn
                anchors.centerIn: parent
                spacing: 12 * host.unit
                Canvas {
                    id: spinner
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 36 * host.unit
                    height: width
                    onPaint: {
                        const ctx = getContext("2d")
                        ctx.reset()
                        ctx.lineWidth = 3 * host.unit
                        ctx.lineCap = "round"
                        ctx.strokeStyle = AppStyle.primary
                        ctx.beginPath()
                        ctx.arc(width / 2, height / 2, width / 2 - ctx.lineWidth,
                                0, Math.PI * 1.5)
                        ctx.stroke()
                    }
                    RotationAnimator on rotation {
                        running: loading.visible
                        from: 0; to: 360
                        duration: 900
                        loops: Animation.Infinite
                    }
                }
                Text {
                    objectName: "loadingText"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: LxHud.loadingText
                    textFormat: Text.PlainText
                    color: AppStyle.onSurface
                    font.pixelSize: 14 * host.unit
                }
                // Nobody has to wait for a slow server: the wait can always be given up.
                Button {
                    objectName: "loadingCancel"
                    anchors.horizontalCenter: parent.horizontalCenter
                    flat: true
                    focusPolicy: Qt.NoFocus
                    font.capitalization: Font.MixedCase
                    text: Texts.t("quxiao", Texts.lang) + " (Esc)"
                    onClicked: LxHud.cancelLoading()
                }
            }
        }
    }

    // ---- toast: above everything, lets every tap through ---------------------------------------
    Rectangle {
        id: toast
        objectName: "toast"
        z: 20000
        anchors.centerIn: parent
        width: Math.min(toastText.implicitWidth, host.width - 80 * host.unit) + 32 * host.unit
        height: toastText.height + 20 * host.unit
        radius: 8 * host.unit
        color: AppStyle.inverseSurface
        opacity: LxHud.toastVisible ? 1 : 0
        visible: opacity > 0
        // An alert: a screen reader says it as it shows, as it does a desktop notice.
        Accessible.role: Accessible.AlertMessage
        Accessible.name: LxHud.toastText
        Behavior on opacity { NumberAnimation { duration: 200 } }

        PlainText {
            id: toastText
            objectName: "toastText"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, host.width - 80 * host.unit)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: LxHud.toastText
            color: AppStyle.onInverseSurface
            font.pixelSize: 14 * host.unit
        }
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import QtQuick.Layouts
import QtQuick.Window
import Vantora

// The main tab frame: the stock page and the note page, both kept alive while the other is shown
// and switched only from the bottom bar; the bar with its notch and the central round button;
// in operation mode the bar offers "select all" and "back" instead.
Item {
    id: frame
    objectName: "tabsView"

    property RouteEntry route
    required property TabsController controller
    readonly property real unit: AppStyle.u(1, AppStyle.scale)
    readonly property int currentIndex: controller ? controller.currentIndex : 0
    readonly property bool operating: controller ? controller.isOperate : false
    readonly property bool active: route ? route.visibleFraction === 1 : true

    readonly property real barHeight: 60 * unit
    readonly property real fabSize: 56 * unit
    readonly property real notchMargin: 10 * unit
    readonly property color idleColor: "#9E9E9E"

    focus: true

    // Escape on the frame only leaves operation mode; it never counts towards closing the app.
    Keys.onEscapePressed: (event) => {
        if (frame.operating)
            frame.controller.cancelUIoP()
        else
            event.accepted = false
    }

    // The pages; the body runs under the bar (the lists leave room under their last row).
    StackLayout {
        id: pages
        objectName: "pages"
        anchors.fill: parent
        currentIndex: frame.currentIndex

        HomestockView {
            objectName: "stockPage"
            route: frame.route
            controller: frame.controller.stockList
            shown: frame.currentIndex === 0
            bottomInset: bar.visible ? frame.barHeight + frame.fabSize / 4 : 0
        }

        // The note list lands here; until then an empty page.
        Rectangle {
            objectName: "notePage"
            color: AppStyle.surface
        }
    }

    // ---- bottom bar ---------------------------------------------------------------------------
    Item {
        id: bar
        objectName: "bottomBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: frame.barHeight
        // Out of the way while an on-screen keyboard takes the bottom of the window.
        // (The 6.4 linter types Qt.inputMethod as a bare QObject.)
        visible: !Qt.inputMethod.visible // qmllint disable type

        // The bar's shape: a rectangle with a round notch around the central button.
        Canvas {
            id: barShape
            anchors.fill: parent
            antialiasing: true
            property color fill: AppStyle.surfaceContainer
            property color edge: AppStyle.outlineVariant
            onFillChanged: requestPaint()
            onEdgeChanged: requestPaint()
            onWidthChanged: requestPaint()
            onHeightChanged: requestPaint()
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                const cx = width / 2
                const r = frame.fabSize / 2 + frame.notchMargin
                const s = 6 * frame.unit
                ctx.beginPath()
                ctx.moveTo(0, 0.5)
                ctx.lineTo(cx - r - s, 0.5)
                ctx.quadraticCurveTo(cx - r, 0.5, cx - r + s * 0.2, s * 0.9)
                ctx.arc(cx, 0, r - s * 0.05, Math.PI - 0.35, 0.35, true)
                ctx.quadraticCurveTo(cx + r, 0.5, cx + r + s, 0.5)
                ctx.lineTo(width, 0.5)
                ctx.lineTo(width, height)
                ctx.lineTo(0, height)
                ctx.closePath()
                ctx.fillStyle = fill
                ctx.fill()
                ctx.strokeStyle = edge
                ctx.lineWidth = 1
                ctx.stroke()
            }
        }

        // Normal mode: the two page buttons, spread evenly around the notch.
        Repeater {
            model: frame.operating ? [] : [ { icon: "chart", tip: "gupiao" }, { icon: "note", tip: "biji" } ]
            delegate: ChoiceTab {
                id: pageTab
                required property var modelData
                required property int index
                objectName: "tab" + index
                x: (index === 0 ? bar.width / 4 : bar.width * 3 / 4) - width / 2
                anchors.verticalCenter: parent.verticalCenter
                width: 56 * frame.unit
                height: 48 * frame.unit
                chosen: frame.currentIndex === index
                text: Texts.t(modelData.tip, Texts.lang)
                hoverEnabled: true
                // A click puts the tip away until the pointer comes back.
                property bool tipDone: false
                onPressed: tipDone = true
                onHoveredChanged: if (!hovered) tipDone = false
                HoverTip {
                    text: pageTab.text
                    wanted: pageTab.hovered && !pageTab.tipDone
                }
                contentItem: Item {
                    AppIcon {
                        anchors.centerIn: parent
                        name: pageTab.modelData.icon
                        size: 30 * frame.unit
                        color: pageTab.chosen ? AppStyle.chosenColor : frame.idleColor
                    }
                }
                onClicked: frame.controller.clickTab(index)
            }
        }

        // Operation mode: select all and back.
        Repeater {
            model: frame.operating ? ["allcheck", "back"] : []
            delegate: ToolButton {
                required property string modelData
                required property int index
                objectName: "opTab" + index
                x: (index === 0 ? bar.width / 4 : bar.width * 3 / 4) - width / 2
                anchors.verticalCenter: parent.verticalCenter
                height: 44 * frame.unit
                focusPolicy: Qt.TabFocus
                font.pixelSize: 15 * frame.unit
                // The texts as written, not in the style's capitals.
                font.capitalization: Font.MixedCase
                text: Texts.t(modelData, Texts.lang)
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                Accessible.name: text
                Accessible.onPressAction: clicked()
                onClicked: frame.controller.clickOpTab(index)
            }
        }
    }

    // The central button, docked in the notch: new stock or note; in operation mode, delete the
    // selected rows.
    T.AbstractButton {
        id: createButton
        objectName: "createButton"
        visible: bar.visible
        width: frame.fabSize
        height: frame.fabSize
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.verticalCenter: bar.top
        focusPolicy: Qt.TabFocus
        hoverEnabled: true
        property bool tipDone: false
        onPressed: tipDone = true
        onHoveredChanged: if (!hovered) tipDone = false
        HoverTip {
            text: frame.operating ? Texts.t("delete", Texts.lang) + " (Ctrl+N)"
                                  : Texts.t("xinjian", Texts.lang) + " (Ctrl+N)"
            wanted: createButton.hovered && !createButton.tipDone
        }
        background: Rectangle {
            radius: width / 2
            color: createButton.down ? Qt.darker(AppStyle.chosenColor, 1.15)
                 : createButton.hovered ? Qt.lighter(AppStyle.chosenColor, 1.08)
                 : AppStyle.chosenColor
            // A soft shadow under the button.
            Rectangle {
                z: -1
                anchors.fill: parent
                anchors.topMargin: 2 * frame.unit
                anchors.bottomMargin: -2 * frame.unit
                radius: width / 2
                color: "#33000000"
            }
        }
        contentItem: Item {
            AppIcon {
                objectName: "createIcon"
                anchors.centerIn: parent
                name: frame.operating ? "delete" : "add"
                color: "white"
                size: 36 * frame.unit
                lineWidth: frame.operating ? 1.8 : 2.2
            }
        }
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        Accessible.role: Accessible.Button
        Accessible.name: Texts.t(frame.operating ? "delete" : "xinjian", Texts.lang)
        Accessible.onPressAction: clicked()
        onClicked: frame.controller.pushCreatePage()
    }

    Shortcut {
        sequence: StandardKey.New // qmllint disable unqualified
        enabled: frame.active
        onActivated: frame.controller.pushCreatePage()
    }

    Component.onCompleted: {
        // A desktop window too small for the bar and the header helps nobody.
        const window = frame.Window.window
        if (window) {
            window.minimumWidth = Math.max(window.minimumWidth, 360)
            window.minimumHeight = Math.max(window.minimumHeight, 560)
        }
        if (controller)
            controller.onReady()
    }

    Connections {
        target: frame.controller
        // The second Back within the time limit closes the window, and with it the app.
        function onCloseRequested(): void {
            const window = frame.Window.window
            if (window)
                window.close()
        }
    }
}

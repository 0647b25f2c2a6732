import QtQuick

// A one-colour icon drawn from an SVG path on a 24 x 24 grid (the usual icon grid), so icons need
// no image files and no icon font. Give either a built-in `name` or your own `path`.
Canvas {
    id: icon

    property string name
    property string path: builtIn[name] ?? ""
    property color color: "black"
    property real size: 24

    readonly property var builtIn: ({
        "inbox": "M19 3H4.99C3.88 3 3.01 3.89 3.01 5L3 19c0 1.1.88 2 1.99 2H19c1.1 0 2-.9 2-2V5"
                 + "c0-1.11-.9-2-2-2zm0 12h-4c0 1.66-1.35 3-3 3s-3-1.34-3-3H4.99V5H19v10z",
        "arrowForward": "M6.23 20.23 8 22l10-10L8 2 6.23 3.77 14.46 12z",
        "check": "M9 16.17 4.83 12l-1.42 1.41L9 19 21 7l-1.41-1.41z"
    })

    implicitWidth: size
    implicitHeight: size
    antialiasing: true

    onPathChanged: requestPaint()
    onColorChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        if (!path)
            return
        ctx.scale(width / 24, height / 24)
        ctx.fillStyle = icon.color
        ctx.fillRule = Qt.OddEvenFill
        ctx.path = path
        ctx.fill()
    }
}

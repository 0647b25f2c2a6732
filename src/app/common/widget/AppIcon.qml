import QtQuick

// The one icon of the app: a one-colour icon on a 24 x 24 grid from our own icon set (the
// image provider "appicon"), so icons need no image files and no icon font. Line icons are
// stroked; `filled` also fills their closed outlines (the pinned pin, the collected star, the tag
// of a stock that has tags). Solid icons (inbox, arrowForward) are filled only. Each icon is drawn
// once per name, colour, look and size, in device pixels, and shared by every item that shows it,
// so rows of a long list can carry several of these cheaply. An unknown name shows nothing.
Image {
    id: icon

    property string name
    property color color: "black"
    property real size: 24
    property bool filled: false
    property real lineWidth: 2

    width: size
    height: size
    // In logical pixels: the image is asked for at the screen's pixel ratio. The image's size is
    // the icon's implicit size.
    sourceSize.width: Math.round(size)
    sourceSize.height: Math.round(size)
    // Drawn at its own pixel size in the middle of the icon's box: no scaling, so no blur and
    // no resampling when the box is a fraction of a pixel larger or smaller.
    fillMode: Image.Pad
    cache: true
    asynchronous: false
    // The colour goes last as QML writes it (#RRGGBB, or #AARRGGBB when not opaque): the URL's
    // fragment, which the provider gets as the end of the id. No string function is called, so
    // the binding compiles to C++.
    source: name.length > 0 && size > 0
            ? "image://appicon/" + name + "/" + (filled ? "1" : "0") + "/" + lineWidth + "/" + color
            : ""
}

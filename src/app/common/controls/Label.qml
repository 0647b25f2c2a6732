import QtQuick
import QtQuick.Templates as T
import Vantora

// Text in the app's text colour.
T.Label {
    color: AppStyle.onSurface
    linkColor: AppStyle.primary
    font.pixelSize: 14
}

import QtQuick
import QtQuick.Templates as T
import Vantora

// The short names of the days of the week in a row; the user gives the delegate.
T.AbstractDayOfWeekRow {
    id: control

    implicitWidth: Math.max(background ? background.implicitWidth : 0,
                            contentItem.implicitWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(background ? background.implicitHeight : 0,
                             contentItem.implicitHeight + topPadding + bottomPadding)

    spacing: 6
    topPadding: 6
    bottomPadding: 6
    font.pixelSize: 12

    // Qt 6.4's linter cannot see that a component here is bound to this file's ids.
    // qmllint disable unqualified
    delegate: Text {
        required property string shortName
        text: shortName
        font: control.font
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: AppStyle.onSurfaceVariant
    }
    // qmllint enable unqualified

    contentItem: Row {
        spacing: control.spacing
        Repeater {
            model: control.source
            delegate: control.delegate
        }
    }
}

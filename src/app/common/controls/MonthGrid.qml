import QtQuick
import QtQuick.Templates as T
import Vantora

// The days of one month in six rows of a week; the user gives the delegate.
T.AbstractMonthGrid {
    id: control

    implicitWidth: Math.max(background ? background.implicitWidth : 0,
                            contentItem.implicitWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(background ? background.implicitHeight : 0,
                             contentItem.implicitHeight + topPadding + bottomPadding)

    spacing: 6
    font.pixelSize: 14

    // Qt 6.4's linter cannot see that a component here is bound to this file's ids.
    // qmllint disable unqualified
    delegate: Text {
        required property var model
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        opacity: model.month === control.month ? 1 : 0
        text: model.day
        font: control.font
        color: AppStyle.onSurface
    }
    // qmllint enable unqualified

    contentItem: Grid {
        rows: 6
        columns: 7
        rowSpacing: control.spacing
        columnSpacing: control.spacing

        Repeater {
            model: control.source
            delegate: control.delegate
        }
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import Vantora

// The date picker of the trade dialog, shown through the hud over it. It moves the form's
// cursor day (arrows by a day or a week, PageUp/PageDown by a month, within 2000-01-01 ...
// 2100-01-01); Enter, a click on a day or "Sure" makes it the trade date; Escape, "Cancel" or a
// tap outside changes nothing.
Rectangle {
    id: picker
    objectName: "tradeDatePicker"

    property int dialogId: -1
    property StockTradeForm form
    signal picked()

    readonly property real unit: AppStyle.u(1, AppStyle.scale)
    readonly property real cell: 40 * unit

    implicitWidth: cell * 7 + 32 * unit
    implicitHeight: column.implicitHeight + 32 * unit
    radius: 16 * unit
    color: AppStyle.surfaceContainerHigh

    Component.onCompleted: Qt.callLater(() => days.forceActiveFocus()) // qmllint disable type

    function close(): void {
        if (dialogId >= 0)
            LxHud.closeDialog(dialogId)
    }
    function accept(): void {
        form.acceptPick()
        picked()
        close()
    }

    MouseArea { anchors.fill: parent }

    Column {
        id: column
        anchors.centerIn: parent
        width: picker.cell * 7
        spacing: 8 * picker.unit

        Item {
            width: parent.width
            height: 36 * picker.unit
            IconButton {
                objectName: "previousMonth"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: 36 * picker.unit
                height: width
                iconName: "chevronLeft"
                tip: Texts.t("shangyigeyue", Texts.lang)
                enabled: picker.form.canPickPreviousMonth
                onClicked: picker.form.movePickMonths(-1)
            }
            Text {
                objectName: "pickMonthText"
                anchors.centerIn: parent
                text: picker.form.pickMonthText
                color: AppStyle.onSurface
                font.pixelSize: 16 * picker.unit
                font.bold: true
            }
            IconButton {
                objectName: "nextMonth"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 36 * picker.unit
                height: width
                iconName: "chevronRight"
                tip: Texts.t("xiayigeyue", Texts.lang)
                enabled: picker.form.canPickNextMonth
                onClicked: picker.form.movePickMonths(1)
            }
        }

        DayOfWeekRow {
            width: parent.width
            locale: grid.locale // qmllint disable type
            delegate: Text {
                required property string shortName
                text: shortName
                horizontalAlignment: Text.AlignHCenter
                color: AppStyle.onSurfaceVariant
                font.pixelSize: 12 * picker.unit
            }
        }

        // The keys work on the days; the grid itself only draws them.
        FocusScope {
            id: days
            objectName: "pickerDays"
            width: parent.width
            height: grid.implicitHeight
            activeFocusOnTab: true

            Keys.onPressed: event => {
                switch (event.key) {
                case Qt.Key_Left: picker.form.movePickDays(-1); break
                case Qt.Key_Right: picker.form.movePickDays(1); break
                case Qt.Key_Up: picker.form.movePickDays(-7); break
                case Qt.Key_Down: picker.form.movePickDays(7); break
                case Qt.Key_PageUp: picker.form.movePickMonths(-1); break
                case Qt.Key_PageDown: picker.form.movePickMonths(1); break
                case Qt.Key_Return:
                case Qt.Key_Enter:
                case Qt.Key_Space: picker.accept(); break
                case Qt.Key_Escape: picker.close(); break
                default: return
                }
                event.accepted = true
            }
            Accessible.role: Accessible.Table
            Accessible.name: Texts.t("jiaoyiriqi", Texts.lang) + " " + picker.form.pickYear + "-"
                             + String(picker.form.pickMonth).padStart(2, "0") + "-"
                             + String(picker.form.pickDay).padStart(2, "0")

            MonthGrid {
                id: grid
                width: parent.width
                month: picker.form.pickMonth - 1
                year: picker.form.pickYear
                locale: Qt.locale(Texts.lang.startsWith("en") ? "en_US" : "zh_CN") // qmllint disable type
                spacing: 0
                delegate: Rectangle {
                    id: dayCell
                    required property int year
                    required property int month
                    required property int day
                    required property bool today
                    readonly property bool inMonth: month === grid.month
                    readonly property bool chosen: inMonth && day === picker.form.pickDay
                    readonly property bool pickable: picker.form.isPickable(year, month + 1, day)
                    objectName: inMonth ? "day_" + day : ""
                    implicitWidth: picker.cell
                    implicitHeight: picker.cell * 0.9
                    radius: height / 2
                    color: chosen ? AppStyle.primary
                         : dayArea.containsMouse && pickable ? AppStyle.surfaceContainerHighest
                         : "transparent"
                    border.width: today && !chosen ? 1 : 0
                    border.color: AppStyle.primary
                    Text {
                        anchors.centerIn: parent
                        text: dayCell.day
                        color: dayCell.chosen ? AppStyle.onPrimary : AppStyle.onSurface
                        opacity: dayCell.inMonth && dayCell.pickable ? 1 : 0.35
                        font.pixelSize: 14 * picker.unit
                    }
                    MouseArea {
                        id: dayArea
                        anchors.fill: parent
                        hoverEnabled: true
                        enabled: dayCell.pickable
                        onClicked: {
                            picker.form.setPickDate(dayCell.year, dayCell.month + 1, dayCell.day)
                            picker.accept()
                        }
                    }
                }
            }
            FocusMark { control: days; cornerRadius: 8 * picker.unit
                        visible: days.activeFocus }
        }

        Row {
            anchors.right: parent.right
            spacing: 8 * picker.unit
            DialogTextButton {
                objectName: "pickerCancel"
                text: Texts.t("quxiao", Texts.lang)
                onClicked: picker.close()
            }
            DialogTextButton {
                objectName: "pickerSure"
                strong: true
                text: Texts.t("queding", Texts.lang)
                onClicked: picker.accept()
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// The tab frame as it stands until its module arrives: the stock page and the note page, a
// bottom bar to switch between them and the central "new" button.
Item {
    id: frame
    property QtObject route
    property int currentIndex: 0

    readonly property color chosenColor: "#E53935"
    readonly property color idleColor: "#9E9E9E"

    StackLayout {
        anchors.fill: parent
        anchors.bottomMargin: bar.height
        currentIndex: frame.currentIndex
        Item { objectName: "stockPage" }
        Item { objectName: "notePage" }
    }

    Rectangle {
        id: bar
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 60
        color: frame.Material.theme === Material.Dark ? "#2B2930" : "#F3EDF7"

        RowLayout {
            anchors.fill: parent
            Repeater {
                model: ["gupiao", "biji"]
                delegate: ToolButton {
                    required property int index
                    required property string modelData
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    text: texts.t(modelData, texts.lang)
                    font.bold: frame.currentIndex === index
                    Material.foreground: frame.currentIndex === index ? frame.chosenColor
                                                                      : frame.idleColor
                    onClicked: frame.currentIndex = index
                }
            }
        }
    }

    RoundButton {
        id: createButton
        width: 64
        height: 64
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.verticalCenter: bar.top
        Material.background: frame.chosenColor
        contentItem: Item {
            Rectangle { anchors.centerIn: parent; width: 28; height: 4; radius: 2; color: "white" }
            Rectangle { anchors.centerIn: parent; width: 4; height: 28; radius: 2; color: "white" }
        }
    }
}

import QtQuick
import QtQuick.Controls

Item {
    id: root
    Label { anchors.centerIn: parent; text: "vantora" }
}

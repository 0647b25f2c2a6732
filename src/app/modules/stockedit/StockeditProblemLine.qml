import QtQuick
import Vantora
import "../../common/widget"

// Why the form refuses what one of its number inputs holds: "<label>: <reason>" in the error
// colour under the inputs' row, for the first of `inputKeys` that is refused; hidden otherwise.
PlainText {
    id: line
    property StockeditController controller
    // The inputs of the row and the labels they are known by, in the same order.
    property var inputKeys: []
    property var labels: []
    readonly property real unit: AppStyle.u(1, AppStyle.scale)
    readonly property int refused: {
        const problems = controller ? controller.form.problems : ({})
        for (let i = 0; i < inputKeys.length; ++i)
            if (problems[inputKeys[i]] !== undefined)
                return i
        return -1
    }
    visible: refused >= 0
    text: refused < 0 ? ""
          : labels[refused] + ": "
            + Texts.t(controller.form.problems[inputKeys[refused]], Texts.lang)
    color: AppStyle.error
    font.pixelSize: 12 * unit
    wrapMode: Text.WordWrap
    Accessible.role: Accessible.AlertMessage
    Accessible.name: text
}

import QtQuick
import Vantora

// Why the form refuses what the number inputs of one row hold: "<label>: <reason>" in the error
// colour under the row, a line for each refused input of `inputKeys`; hidden when none is.
PlainText {
    id: line
    property StockeditController controller
    // The inputs of the row and the labels they are known by, in the same order.
    property var inputKeys: []
    property var labels: []
    readonly property real unit: AppStyle.u(1, AppStyle.scale)
    readonly property string reasons: {
        const problems = controller ? controller.form.problems : ({})
        const out = []
        for (let i = 0; i < inputKeys.length; ++i) {
            const key = problems[inputKeys[i]]
            if (key !== undefined)
                out.push(labels[i] + ": " + Texts.t(key, Texts.lang))
        }
        return out.join("\n")
    }
    visible: reasons !== ""
    text: reasons
    color: AppStyle.error
    font.pixelSize: 12 * unit
    wrapMode: Text.WordWrap
    Accessible.role: Accessible.AlertMessage
    Accessible.name: text
}

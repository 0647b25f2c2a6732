import QtQuick
import Vantora

// Tells a screen controller how much of its view is on screen. A view places one of these and
// binds `fraction`, usually to its route's visibleFraction (1 while its page is the shown one,
// 0 while covered or gone), combined with its own notion of being shown (the current tab).
QtObject {
    property BaseController controller
    property real fraction: 0

    onFractionChanged: report()
    onControllerChanged: report()
    function report(): void {
        if (controller && controller.reportVisibleFraction)
            controller.reportVisibleFraction(fraction)
    }
}

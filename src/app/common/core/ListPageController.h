#pragma once

#include "common/core/BaseController.h"

namespace vantora {

// A list page of the tab frame (the stock list, the note list). The frame drives the operation
// (multi-select) mode through these calls and follows `isOperate`; it sees every list page only
// through this type.
class ListPageController : public vantora::BaseController {
    Q_OBJECT
    Q_PROPERTY(bool isOperate READ isOperate NOTIFY isOperateChanged)
public:
    using BaseController::BaseController;

    bool isOperate() const { return m_isOperate; }

    // Enters or leaves operation mode (leaving clears the selection).
    Q_INVOKABLE virtual void dealUIisOperate(bool on) = 0;
    // The frame's operation bar: select all, leave, delete the selection.
    Q_INVOKABLE virtual void clickTabOpAllCheck() = 0;
    Q_INVOKABLE virtual void clickTabOpBack() = 0;
    Q_INVOKABLE virtual void clickTabOpBatchDelete() = 0;
    // Closes what the page has open (swiped row, search focus) before the frame acts.
    Q_INVOKABLE virtual void cancelUIoP() = 0;
    // The page's tab was tapped again.
    Q_INVOKABLE virtual void clickScrollToTop() = 0;

Q_SIGNALS:
    void isOperateChanged();

protected:
    void setOperate(bool on) {
        if (m_isOperate == on)
            return;
        m_isOperate = on;
        Q_EMIT isOperateChanged();
    }

private:
    bool m_isOperate = false;
};

} // namespace vantora

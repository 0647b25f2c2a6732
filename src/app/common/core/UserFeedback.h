#pragma once

#include <QString>

namespace vantora {

// What a controller may tell the user without knowing how it is drawn: a short toast and the
// loading indicator. The HUD implements it; tests hand in a recorder.
class UserFeedback {
public:
    virtual ~UserFeedback() = default;
    virtual void toast(const QString& text, int seconds = 2) = 0;
    virtual void startLoading() = 0;
    virtual void stopLoading() = 0;
};

} // namespace vantora

#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace vantora {

// Toasts, the loading indicator and dialogs. Controllers call these functions; the overlay host
// in QML draws what this object says. Every function returns at once and never waits for the
// user, so controllers stay testable without QML.
class LxHud : public QObject
{
    Q_OBJECT
public:
    explicit LxHud(QObject* parent = nullptr);
    ~LxHud() override;

    // The registered instance (may be null in tests that do not register one).
    static LxHud* to();

    void showToast(const QString& text, int displaySeconds = 2);
    void showToastSerTXError();
    void showLoading(std::optional<int> durationSeconds = std::nullopt);
    void dismiss();
    void showConfirmDialog(const QString& content, std::function<void()> onConfirm,
                           const QString& title = QString(),
                           const QString& cancelText = QStringLiteral("取消"),
                           const QString& confirmText = QStringLiteral("确认"));
    void showThreeBtnDialog(const QString& firstText, std::function<void()> onFirst,
                            std::function<void()> onSecond, std::function<void()> onThird,
                            const QString& secondText, const QString& thirdText,
                            const QString& title = QString());
    void showKnowDialog(std::function<void()> onKnow);
    void showBottomInputDialog(const QString& hint, std::function<void(const QString&)> onSave,
                               const QString& text = QString());

    // The rest of the class (observable state for the overlay host, dialog stack, timers) is
    // declared below by the feedback subsystem.
};

} // namespace vantora

#include "common/styles/AppFont.h"

#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPointer>

namespace vantora {

namespace {

void setFromDesktop() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    const QStringList families = appFontFamilies(QFontInfo(font).family(), chineseFontCandidates(),
                                                 QFontDatabase::families());
    if (families.isEmpty())
        return;
    font.setFamilies(families);
    QGuiApplication::setFont(font);
}

// An application font set by the app no longer follows the desktop by itself: this sets it again
// on a theme change (the desktop's font or its size changed).
class DesktopFontWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ThemeChange && watched->isWindowType())
            setFromDesktop();
        return false;
    }
};

} // namespace

QStringList chineseFontCandidates() {
    return {
        QStringLiteral("Noto Sans CJK SC"),    QStringLiteral("Source Han Sans SC"),
        QStringLiteral("Source Han Sans CN"),  QStringLiteral("Noto Sans SC"),
        QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("WenQuanYi Zen Hei"),
        QStringLiteral("Microsoft YaHei"),     QStringLiteral("PingFang SC"),
        QStringLiteral("Droid Sans Fallback"),
    };
}

QStringList appFontFamilies(const QString& desktopFamily, const QStringList& candidates,
                            const QStringList& installed) {
    QStringList families;
    if (!desktopFamily.isEmpty())
        families << desktopFamily;
    for (const QString& candidate : candidates) {
        if (!installed.contains(candidate, Qt::CaseInsensitive))
            continue;
        // A desktop already set in a Chinese family needs no second one.
        if (!families.contains(candidate, Qt::CaseInsensitive))
            families << candidate;
        break;
    }
    return families;
}

void applyAppFont() {
    if (!qGuiApp)
        return;
    setFromDesktop();
    static QPointer<DesktopFontWatcher> watcher;
    if (!watcher) {
        watcher = new DesktopFontWatcher(qGuiApp);
        qGuiApp->installEventFilter(watcher);
    }
}

} // namespace vantora

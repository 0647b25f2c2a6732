#include "main/MyApp.h"

#include "common/core/GlobalService.h"
#include "common/core/Logging.h"
#include "common/delta/NotePreviewDocument.h"
#include "common/langs/TranslationLibrary.h"
#include "main/CloseGuard.h"
#include "main/ServiceRegistry.h"
#include "pages/AppContext.h"
#include "pages/AppPages.h"
#include "pages/AppRoutes.h"
#include "routes/Navigator.h"
#include "utils/hud/HudQml.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>

#include <memory>

#include "common/styles/AppStyle.h"
#include "utils/hud/LxHud.h"

namespace vantora {

namespace {
constexpr auto kOverlayHost = "utils/hud/OverlayHost.qml";
}

MyApp::MyApp(QQuickView* view, AppContext* app)
    : QObject(view)
    , m_view(view)
    , m_app(app)
    , m_settings(app->settings)
    , m_navigator(new Navigator(this)) {
    m_app->navigator = m_navigator;
    services().put(m_navigator);
    registerAppPages(*m_navigator, *m_app);
}

MyApp::~MyApp() {
    // Runs before the children go: nothing reaches them through the services from here on.
    if (m_app->hud && services().get<LxHud>() == m_app->hud)
        services().remove<LxHud>();
    if (m_app->style && services().get<AppStyle>() == m_app->style)
        services().remove<AppStyle>();
    if (services().get<Navigator>() == m_navigator)
        services().remove<Navigator>();
    m_app->hud = nullptr;
    m_app->style = nullptr;
    m_app->navigator = nullptr;
}

bool MyApp::build() {
    QQmlEngine* engine = m_view->engine();
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    // The views reach these as the singletons Navigator, GlobalService and Texts.
    qmlGlobals().navigator = m_navigator;
    qmlGlobals().settings = m_settings;
    qmlGlobals().texts = m_app->texts;

    // Toasts, dialogs and the loading indicator over every page, in the colours of the theme.
    QUrl overlay;
    auto* style = new AppStyle(this);
    // A desktop window: text follows the desktop's size and the user's zoom, not the window.
    style->followDesktop();
    style->followGlobalService(m_settings);
    m_app->style = style;
    services().put(style);
    auto* hud = new LxHud(this);
    m_app->hud = hud;
    services().put(hud);
    registerHudQml(engine, hud, style);
    // Back closes the top dialog first; dialogs close with the route they were opened on.
    m_navigator->setDialogCloser([hud] {
        if (hud->dialogCount() == 0)
            return false;
        hud->closeTopDialog();
        return true;
    });
    const auto routeKey = [](RouteEntry* entry) {
        return QString::number(reinterpret_cast<quintptr>(entry), 16);
    };
    connect(m_navigator, &Navigator::stackChanged, hud,
            [this, hud, routeKey] { hud->setCurrentRoute(routeKey(m_navigator->top())); });
    connect(m_navigator, &Navigator::entryLeft, hud,
            [hud, routeKey](RouteEntry* entry) { hud->closeDialogsOfRoute(routeKey(entry)); });
    if (QFile::exists(QStringLiteral(":/qt/qml/Vantora/") + QLatin1String(kOverlayHost)))
        overlay = appViewUrl(QLatin1String(kOverlayHost));
    m_view->setInitialProperties({{QStringLiteral("overlayHostUrl"), overlay}});

    applyLanguage();
    connect(m_settings, &GlobalService::localeChanged, this, &MyApp::applyLanguage);

    m_view->setTitle(QString::fromLatin1(kTitle));
    m_view->setResizeMode(QQuickView::SizeRootObjectToView);
    m_view->setSource(appViewUrl(QStringLiteral("main/Main.qml")));
    if (m_view->status() != QQuickView::Ready) {
        for (const auto& error : m_view->errors())
            qCCritical(lcCore) << error.toString();
        return false;
    }
    applyPictureOptions();
    // Closing the window asks every open screen about its unsaved work first.
    new CloseGuard(m_view, m_navigator, this);
    m_navigator->offAllNamed(QString::fromLatin1(kFirstRoute));
    if (const QString route = qEnvironmentVariable("VANTORA_OPEN_ROUTE"); !route.isEmpty())
        m_navigator->toNamed(route);
    // Not show(): that would make a window the host restored maximised a normal one again.
    m_view->setVisible(true);
    // The overlay's host waits for the first frame (see Main.qml). The frame may be swapped on
    // the render thread: the flag is set back on this one.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(
        m_view, &QQuickWindow::frameSwapped, this,
        [this, once] {
            disconnect(*once);
            if (QQuickItem* root = m_view->rootObject())
                root->setProperty("firstFrameShown", true);
        },
        Qt::QueuedConnection);
    return true;
}

// Hidden options for pictures of the running program: VANTORA_WINDOW_SIZE=1440x900 sizes the
// window, VANTORA_OPEN_ROUTE=/stockedit opens that route over the first one.
void MyApp::applyPictureOptions() {
    const QStringList size = qEnvironmentVariable("VANTORA_WINDOW_SIZE").split(QLatin1Char('x'));
    if (size.size() != 2)
        return;
    bool okWidth = false;
    bool okHeight = false;
    const int width = size[0].toInt(&okWidth);
    const int height = size[1].toInt(&okHeight);
    if (okWidth && okHeight && width > 0 && height > 0)
        m_view->resize(width, height);
}

// The toolkit's own texts (menus, dialogs) follow the chosen language; Chinese is the fallback.
void MyApp::applyLanguage() {
    QLocale::setDefault(m_settings->locale());
    const QString code = m_settings->languageCode();
    const QString file =
        code == QLatin1String("en") ? QStringLiteral("qt_en") : QStringLiteral("qt_zh_CN");
    if (m_qtTexts)
        QCoreApplication::removeTranslator(m_qtTexts.get());
    m_qtTexts = std::make_unique<QTranslator>();
    if (m_qtTexts->load(file, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(m_qtTexts.get());
    else
        qCDebug(lcCore) << "no toolkit translation" << file;
    m_view->engine()->retranslate();
}

} // namespace vantora

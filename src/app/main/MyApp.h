#pragma once

#include <QObject>
#include <QTranslator>

#include <memory>

class QQuickView;

namespace vantora {

class GlobalService;
class Navigator;
struct AppContext;

// The application object: the navigator with the route table, the app-wide presentation
// settings (title, Material style in the theme mode of the settings, the toolkit's own texts in
// the chosen language), the objects QML reads, and the main view's content.
class MyApp : public QObject {
    Q_OBJECT
public:
    static constexpr auto kTitle = "vantora";

    // Builds the navigator, the style and the hud into `app` (which outlives this object) and
    // puts the route table, with `app` for its bindings, into the navigator.
    MyApp(QQuickView* view, AppContext* app);
    // Takes the navigator, the style and the hud back out of the app's services.
    ~MyApp() override;

    // Loads the main view and shows the first route. False when the view could not be loaded.
    bool build();

    Navigator* navigator() const { return m_navigator; }

private:
    void applyLanguage();
    void applyPictureOptions();

    QQuickView* m_view;
    AppContext* m_app;
    GlobalService* m_settings;
    Navigator* m_navigator;
    std::unique_ptr<QTranslator> m_qtTexts;
};

} // namespace vantora

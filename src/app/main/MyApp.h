#pragma once

#include <QObject>
#include <QTranslator>

#include <memory>

class QQuickView;

namespace vantora {

class GlobalService;
class Navigator;

// The application object: the navigator with the route table, the app-wide presentation
// settings (title, Material style in the theme mode of the settings, the toolkit's own texts in
// the chosen language), the objects QML reads, and the main view's content.
class MyApp : public QObject {
    Q_OBJECT
public:
    static constexpr auto kTitle = "vantora";

    MyApp(QQuickView* view, GlobalService* settings);

    // Loads the main view and shows the first route. False when the view could not be loaded.
    bool build();

    Navigator* navigator() const { return m_navigator; }

private:
    void applyLanguage();
    void applyPictureOptions();

    QQuickView* m_view;
    GlobalService* m_settings;
    Navigator* m_navigator;
    std::unique_ptr<QTranslator> m_qtTexts;
};

} // namespace vantora

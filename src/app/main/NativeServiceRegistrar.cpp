/*
 * Pairs each service pointer of the host's set with a name purely by position, and registers those
 * that are not null. The name list and the run of add() calls must therefore agree in order and
 * length; a change to one needs the same change in the other.
 */
#include "main/NativeServiceRegistrar.h"

#include "common/core/Logging.h"
#include "main/ServiceRegistry.h"

namespace vantora {

namespace {

QStringList& lastRegistration() {
    static QStringList names;
    return names;
}

} // namespace

const QStringList& nativeServiceOrder() {
    static const QStringList order{
        QStringLiteral("deep_links"),    QStringLiteral("connectivity"),
        QStringLiteral("device_info"),   QStringLiteral("file_picker"),
        QStringLiteral("file_selector"), QStringLiteral("photo_library"),
        QStringLiteral("package_info"),  QStringLiteral("rich_text_clipboard"),
        QStringLiteral("share_sheet"),   QStringLiteral("preferences"),
        QStringLiteral("url_launcher"),  QStringLiteral("video_player"),
        QStringLiteral("web_view"),
    };
    return order;
}

QStringList registerNativeServices(const NativeServiceSet& set, ServiceRegistry& registry) {
    QStringList done;
    int index = 0;
    auto add = [&](auto* service) {
        // The index moves on before the null check, so a missing service still uses up its name:
        // without connectivity (1), deviceInfo still gets entry 2, "device_info".
        const QString& name = nativeServiceOrder().at(index++);
        if (!service) {
            qCWarning(lcCore) << "native service missing:" << name;
            return;
        }
        registry.put(service);
        done.append(name);
    };
    // Keep this in the order of nativeServiceOrder().
    add(set.deepLinks);
    add(set.connectivity);
    add(set.deviceInfo);
    add(set.filePicker);
    add(set.fileSelector);
    add(set.photoLibrary);
    add(set.packageInfo);
    add(set.richTextClipboard);
    add(set.shareSheet);
    add(set.preferences);
    add(set.urlLauncher);
    add(set.videoPlayer);
    add(set.webView);
    // Replaces the earlier result, so names from a previous call do not pile up.
    lastRegistration() = done;
    return done;
}

QStringList registeredNativeServices() {
    return lastRegistration();
}

} // namespace vantora

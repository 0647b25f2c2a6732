#pragma once

#include "platform/NativeServices.h"

#include <QStringList>

namespace vantora {

class ServiceRegistry;

// One implementation of each native service, as the host builds them. The host keeps ownership.
struct NativeServiceSet {
    DeepLinkSource* deepLinks = nullptr;
    ConnectivityMonitor* connectivity = nullptr;
    DeviceInfo* deviceInfo = nullptr;
    FilePicker* filePicker = nullptr;
    FileSelector* fileSelector = nullptr;
    PhotoLibrarySaver* photoLibrary = nullptr;
    PackageInfo* packageInfo = nullptr;
    RichTextClipboard* richTextClipboard = nullptr;
    ShareSheet* shareSheet = nullptr;
    PreferencesStore* preferences = nullptr;
    UrlLauncher* urlLauncher = nullptr;
    VideoPlayer* videoPlayer = nullptr;
    WebViewService* webView = nullptr;
};

// Names of the native services in the order they are registered.
const QStringList& nativeServiceOrder();

// Puts every service of the set into the registry, in the fixed order, and returns the names in
// the order they were registered (a missing service is skipped with a warning). The last result
// is also kept for diagnostics (registeredNativeServices()).
QStringList registerNativeServices(const NativeServiceSet& set, ServiceRegistry& registry);
QStringList registeredNativeServices();

} // namespace vantora

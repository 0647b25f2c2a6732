// The desktop host: one application, one window, the native services, then the App's entry.
#include "AppIcon.h"
#include "DesktopServices.h"
#include "SingleInstance.h"
#include "WindowPlacement.h"

#include "common/core/DataFolder.h"
#include "common/core/LxCache.h"
#include "main/AppEntry.h"
#include "main/NativeServiceRegistrar.h"
#include "main/SelfMeasure.h"
#include "main/ServiceRegistry.h"
#include "routes/Navigator.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QIcon>
#include <QQuickItem>
#include <QQuickView>
#include <QSettings>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

static_assert(kFirstStartSize.width() >= vantora::Navigator::kTwoColumnWidth,
              "the first start opens in two columns where the screen allows it");

// Hidden options for checks and pictures of the running program.
struct Diagnostics {
    bool selfTest = false;
    QString screenshot;
    // The control (object name) that has the keyboard focus in the picture.
    QString shotFocus;
    bool reportStartup = false;
    // Resident memory once the rows show and again after the first quote refresh.
    bool reportMemory = false;
    bool benchKeys = false;
    QString keyScript;
};

// Typed by --bench-keys unless a script is given: a code narrowed down and erased, three times.
QString defaultKeyScript() {
    return QStringLiteral("6001\b\b\b\b").repeated(3);
}

// The resident memory of this process in MiB, from the kernel's status file.
double residentMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

Diagnostics parseDiagnostics(const QStringList& args, QStringList* rest) {
    Diagnostics d;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--self-test"))
            d.selfTest = true;
        else if (arg == QLatin1String("--startup-time"))
            d.reportStartup = true;
        else if (arg == QLatin1String("--memory-after-refresh"))
            d.reportMemory = true;
        else if (arg == QLatin1String("--bench-keys")) {
            d.benchKeys = true;
            // An optional script follows; "<" stands for Backspace.
            if (i + 1 < args.size() && !args.at(i + 1).startsWith(QLatin1String("--")))
                d.keyScript = QString(args.at(++i)).replace(QLatin1Char('<'), QLatin1Char('\b'));
            else
                d.keyScript = defaultKeyScript();
        } else if (arg == QLatin1String("--screenshot") && i + 1 < args.size())
            d.screenshot = args.at(++i);
        else if (arg == QLatin1String("--shot-focus") && i + 1 < args.size())
            d.shotFocus = args.at(++i);
        else
            rest->append(arg);
    }
    return d;
}

QQuickItem* findItem(QQuickItem* root, const QString& name) {
    if (!root || root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findItem(child, name))
            return found;
    return nullptr;
}

QIcon applicationIcon() {
    // The bundled files are read only when the platform first asks for the picture.
    const QIcon bundled = deferredIcon([] {
        QIcon icon;
        for (const int size : {16, 24, 32, 48, 64, 128, 256, 512})
            icon.addFile(
                QStringLiteral(":/assets/desktop/icons/org.vantora.Vantora-%1.png").arg(size));
        return icon;
    });
    return QIcon::fromTheme(QStringLiteral("org.vantora.Vantora"), bundled);
}

} // namespace

int main(int argc, char* argv[]) {
    QElapsedTimer sinceStart;
    sinceStart.start();

    // Without TZ, glibc looks at the zone file again on every local-time conversion; naming the
    // system zone file once lets it cache the zone (a quote refresh converts thousands of times).
    if (qEnvironmentVariableIsEmpty("TZ") && QFile::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vantora"));
    QApplication::setOrganizationName(QStringLiteral("vantora"));
    QApplication::setApplicationVersion(QStringLiteral(VANTORA_VERSION));
    QApplication::setQuitOnLastWindowClosed(true);
    // Ties the window to the installed .desktop file (its icon and name in the task bar).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vantora.Vantora"));
    QApplication::setWindowIcon(applicationIcon());

    QStringList arguments;
    const Diagnostics diagnostics = parseDiagnostics(QApplication::arguments(), &arguments);

    if (arguments.removeAll(QStringLiteral("--instance-probe")))
        return SingleInstance::runProbe(vantora::appDataDir(),
                                        SingleInstance::linksFromArguments(arguments));
    // One instance per user and data directory; a second start hands its links over and quits.
    auto* deepLinks = new SingleInstance(vantora::appDataDir(), &app);
    const QStringList links = SingleInstance::linksFromArguments(arguments);
    if (!diagnostics.selfTest && diagnostics.screenshot.isEmpty() && !diagnostics.reportStartup &&
        !diagnostics.benchKeys && !diagnostics.reportMemory && deepLinks->forwardOrListen(links))
        return 0;

    // Only the instance that owns the data directory moves files into it (renames, before any
    // window exists).
    vantora::moveLegacyDataFolder();

    const bool measuring =
        diagnostics.reportStartup || diagnostics.benchKeys || diagnostics.reportMemory;
    const bool diagnosing = diagnostics.selfTest || !diagnostics.screenshot.isEmpty() || measuring;
    DesktopPreferences preferences;
    const std::unique_ptr<QSettings> windowSettings(preferences.open(nullptr));
    QQuickView view;
    view.setTitle(QStringLiteral("vantora"));
    // Pictures and checks start from the same place every time and leave no trace.
    auto* placement = new WindowPlacement(&view, diagnosing ? nullptr : windowSettings.get(),
                                          kFirstStartSize, QSize(360, 560));
    placement->restore();
    // Measurements run in the bench's floor window size (bench/app/floor_window.cpp), so the
    // two draw the same area and their ratio compares like with like.
    if (measuring)
        view.resize(460, 860);
    QObject::connect(deepLinks, &SingleInstance::activationRequested, placement,
                     &WindowPlacement::bringToFront);

    DesktopConnectivity connectivity;
    DesktopDeviceInfo deviceInfo;
    DesktopDialogs dialogs;
    dialogs.setParentWindow(&view);
    DesktopPhotoLibrary photos;
    DesktopPackageInfo packageInfo;
    DesktopClipboard clipboard;
    DesktopUrlLauncher urlLauncher;
    DesktopVideoPlayer videoPlayer;
    DesktopWebView webView;
    vantora::registerNativeServices(
        {
            .deepLinks = deepLinks,
            .connectivity = &connectivity,
            .deviceInfo = &deviceInfo,
            .filePicker = &dialogs,
            .fileSelector = &dialogs,
            .photoLibrary = &photos,
            .packageInfo = &packageInfo,
            .richTextClipboard = &clipboard,
            .shareSheet = &dialogs,
            .preferences = &preferences,
            .urlLauncher = &urlLauncher,
            .videoPlayer = &videoPlayer,
            .webView = &webView,
        },
        vantora::services());

    vantora::EntryOptions options;
    if (diagnosing) {
        options.onFirstFrame = [diagnostics, elapsed = sinceStart](QQuickWindow* window) {
            if (diagnostics.reportMemory) {
                vantora::whenStockRowsShown(
                    window,
                    [window](int rows) {
                        const double atRows = residentMiB();
                        vantora::whenFirstRefreshEnds(
                            window, 60000, [rows, atRows](const vantora::UiStall& stall) {
                                std::printf("memory rows=%d rss_rows_mib=%.1f "
                                            "rss_refreshed_mib=%.1f stall_ms=%.1f "
                                            "stall_cpu_ms=%.1f\n",
                                            rows, atRows, residentMiB(), stall.wallMs, stall.cpuMs);
                                std::fflush(stdout);
                                QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
                            });
                    },
                    true);
                return;
            }
            if (diagnostics.reportStartup || diagnostics.benchKeys) {
                const double firstFrame = double(elapsed.nsecsElapsed()) / 1e6;
                // One line for scripts, once the stored rows are on screen (the first ones, then
                // all of them); then the keys.
                vantora::whenStockRowsShown(window, [=](int rows) {
                    const double rowsShown = double(elapsed.nsecsElapsed()) / 1e6;
                    vantora::whenStockRowsShown(
                        window,
                        [=](int allRows) {
                            if (diagnostics.reportStartup) {
                                std::printf("startup first_frame_ms=%.1f rows_shown_ms=%.1f "
                                            "rows=%d all_rows_ms=%.1f all_rows=%d rss_mib=%.1f\n",
                                            firstFrame, rowsShown, rows,
                                            double(elapsed.nsecsElapsed()) / 1e6, allRows,
                                            residentMiB());
                                std::fflush(stdout);
                            }
                            if (!diagnostics.benchKeys) {
                                QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
                                return;
                            }
                            vantora::typeIntoStockSearch(
                                window, diagnostics.keyScript,
                                [](const vantora::KeyBenchResult& r) {
                                    std::printf("%s\n", qPrintable(vantora::keyBenchLine(r)));
                                    std::fflush(stdout);
                                    QTimer::singleShot(0, [ok = r.keys > 0] {
                                        QCoreApplication::exit(ok ? 0 : 4);
                                    });
                                });
                        },
                        true);
                });
                return;
            }
            auto* navigator = vantora::services().get<vantora::Navigator>();
            const bool onFirstRoute =
                navigator && navigator->currentRoute() == QLatin1String("/tabs");
            if (diagnostics.selfTest) {
                QTimer::singleShot(
                    0, [onFirstRoute] { QCoreApplication::exit(onFirstRoute ? 0 : 2); });
            } else if (!diagnostics.screenshot.isEmpty()) {
                // Let the first layout settle (fonts, late bindings) before the picture.
                QTimer::singleShot(400, window, [window, diagnostics] {
                    // Focus as the Tab key gives it, so the focus mark shows.
                    if (!diagnostics.shotFocus.isEmpty()) {
                        QQuickItem* item = findItem(window->contentItem(), diagnostics.shotFocus);
                        if (!item) {
                            std::fprintf(stderr, "no item named %s\n",
                                         qPrintable(diagnostics.shotFocus));
                            QCoreApplication::exit(4);
                            return;
                        }
                        item->forceActiveFocus(Qt::TabFocusReason);
                    }
                    const bool saved = window->grabWindow().save(diagnostics.screenshot);
                    QCoreApplication::exit(saved ? 0 : 3);
                });
            }
        };
    }
    vantora::startApp(&view, std::move(options));
    const int code = app.exec();
    // Quitting with the window still open (the second Back, the end of the session) did not go
    // through its close.
    if (view.isVisible())
        placement->save();
    // Unsaved cache writes reach the disk before the process ends.
    if (auto* cache = vantora::services().get<vantora::LxCache>())
        cache->flush();
    return code;
}

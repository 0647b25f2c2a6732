// The link opener: what reaches the browser, pages the app builds as private files, and their
// removal when the program quits and at the next start after a crash.

#include "ExtLinksSupport.h"
#include "TaskWait.h"

#include "common/langs/TranslationLibrary.h"
#include "common/web/PageFiles.h"
#include "utils/LinkOpener.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vantora;
using extlinks::FakeLauncher;
using extlinks::FeedbackRecorder;

namespace {

struct FakeWebView : WebViewService {
    QList<QUrl> urls;
    QStringList htmls;
    bool embedded() const override { return true; }
    bool openUrl(const QUrl& url, const QString&) override {
        urls.append(url);
        return true;
    }
    bool openHtml(const QString& html, const QString&) override {
        htmls.append(html);
        return true;
    }
};

template <typename T> T run(QCoro::Task<T> task) {
    std::optional<T> value;
    const std::exception_ptr error = testsupport::settle(std::move(task), &value, 15000);
    if (error || !value)
        qFatal("task failed: %s", qPrintable(testsupport::exceptionText(error)));
    return *value;
}

QStringList runFolders(const QString& root) {
    return QDir(root).entryList({QStringLiteral("run-*")},
                                QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
}

bool onlyOwnerCanEnter(const QString& path) {
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    return (QFileInfo(path).permissions() & others) == 0;
}

} // namespace

class TestLinkOpener : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void onlyWebAddressesReachTheBrowser_data();
    void onlyWebAddressesReachTheBrowser();
    void embeddedViewTakesPages();
    void builtPageOpensAsPrivateFileAndGoesAtQuit();
    void runsThatEndedAreRemovedAtStart();
    void rootThatIsALinkIsNotUsed();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    FakeLauncher m_launcher;
    FeedbackRecorder m_feedback;
    std::unique_ptr<LinkOpener> makeOpener(const QString& root, WebViewService* web = nullptr) {
        return std::make_unique<LinkOpener>(LinkOpenerServices{
            .launcher = &m_launcher,
            .webView = web,
            .feedback = [this]() -> UserFeedback* { return &m_feedback; },
            .pages = std::make_shared<PageFiles>(root),
        });
    }
    QString root() const { return m_dir->filePath(QStringLiteral("pages")); }
};

void TestLinkOpener::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_launcher = FakeLauncher{};
    m_feedback.toasts.clear();
    setCurrentLanguage(QStringLiteral("en_US"));
}

void TestLinkOpener::onlyWebAddressesReachTheBrowser_data() {
    QTest::addColumn<QString>("href");
    QTest::addColumn<QString>("launched"); // empty: refused with "linkInvalid"

    QTest::addRow("https with query and fragment") << "https://example.com/a?b=1#/c?d=2"
                                                   << "https://example.com/a?b=1#/c?d=2";
    QTest::addRow("spaces around are trimmed") << "  http://example.com/x \n"
                                               << "http://example.com/x";
    QTest::addRow("scheme and host in capitals") << "HTTPS://Example.COM/P"
                                                 << "https://example.com/P";
    QTest::addRow("encoded control characters stay encoded") << "https://example.com/a%0Ab%22"
                                                             << "https://example.com/a%0Ab%22";
    // Everything else stays out of the browser and the program that starts it.
    QTest::addRow("local file") << "file:///etc/passwd"
                                << "";
    QTest::addRow("script") << "javascript:alert(1)"
                            << "";
    QTest::addRow("data page") << "data:text/html,<script>alert(1)</script>"
                               << "";
    QTest::addRow("in-app stock link") << "vantora://stock/sh600519"
                                       << "";
    QTest::addRow("other scheme") << "ftp://example.com/f"
                                  << "";
    QTest::addRow("option for the launcher") << "--new-window=https://example.com"
                                             << "";
    QTest::addRow("option-like relative") << "-e https://example.com"
                                          << "";
    QTest::addRow("no host") << "https:///path"
                             << "";
    QTest::addRow("name and password") << "https://user:secret@example.com/"
                                       << "";
    QTest::addRow("shell characters") << "https://example.com/\"; rm -rf ~"
                                      << "";
    QTest::addRow("empty") << ""
                           << "";
}

void TestLinkOpener::onlyWebAddressesReachTheBrowser() {
    QFETCH(QString, href);
    QFETCH(QString, launched);
    auto opener = makeOpener(root());
    const bool opened = run(opener->openLinkInAppWebView(href));
    QCOMPARE(opened, !launched.isEmpty());
    if (launched.isEmpty()) {
        QVERIFY(m_launcher.launched.isEmpty());
        QCOMPARE(m_feedback.toasts, QStringList{QStringLiteral("Invalid link")});
        // Not through the page path either.
        QVERIFY(!run(opener->openPage(WebPageArgs{"t", WebViewType::URL, href})));
    } else {
        QCOMPARE(m_launcher.launched.size(), 1);
        QCOMPARE(m_launcher.launched.first().toString(QUrl::FullyEncoded), launched);
        QVERIFY(m_feedback.toasts.isEmpty());
    }
    QVERIFY(m_launcher.launched.size() <= 1);
    QVERIFY(m_launcher.pages.isEmpty());
}

void TestLinkOpener::embeddedViewTakesPages() {
    FakeWebView web;
    auto opener = makeOpener(root(), &web);
    QVERIFY(run(opener->openPage(WebPageArgs{"简况", WebViewType::URL, "https://example.com"})));
    QVERIFY(run(opener->openPage(WebPageArgs{"简况", WebViewType::HTMLTEXT, "<p>x</p>"})));
    QCOMPARE(web.urls, QList<QUrl>{QUrl("https://example.com")});
    QCOMPARE(web.htmls, QStringList{"<p>x</p>"});
    QVERIFY(m_launcher.launched.isEmpty());
    QVERIFY(m_launcher.pages.isEmpty());
    QVERIFY(!QFileInfo::exists(root())); // no files for a view that takes the text
}

void TestLinkOpener::builtPageOpensAsPrivateFileAndGoesAtQuit() {
    auto opener = makeOpener(root());
    QSignalSpy opened(opener.get(), &LinkOpener::pageOpened);
    const QString html = QStringLiteral("<html><head></head><body>贵州茅台 600519</body></html>");
    QVERIFY(run(opener->openPage(WebPageArgs{"简况", WebViewType::HTMLTEXT, html})));
    QVERIFY(run(opener->openPage(WebPageArgs{"概念同", WebViewType::HTMLTEXT, html})));
    QCOMPARE(opened.count(), 2);

    // Two files of their own, shown from this run's folder, as written; nothing went to launch().
    QCOMPARE(m_launcher.pages.size(), 2);
    QVERIFY(m_launcher.launched.isEmpty());
    QCOMPARE(m_launcher.pageTexts, (QStringList{html, html}));
    QVERIFY(m_launcher.pages[0] != m_launcher.pages[1]);
    const QString runDir = opener->pages()->runFolder();
    for (const QString& page : m_launcher.pages) {
        QCOMPARE(QFileInfo(page).absolutePath(), runDir);
        QVERIFY(page.endsWith(u".html"));
        QVERIFY(onlyOwnerCanEnter(page));
    }
    QVERIFY(onlyOwnerCanEnter(runDir));
    QVERIFY(onlyOwnerCanEnter(root()));

    // The program quits.
    opener->removePages();
    for (const QString& page : m_launcher.pages)
        QVERIFY(!QFileInfo::exists(page));
    QVERIFY(!QFileInfo::exists(runDir));
    QVERIFY(runFolders(root()).isEmpty());

    // Destroying the opener (the app object going) removes what a later page wrote.
    QVERIFY(run(opener->openPage(WebPageArgs{"简况", WebViewType::HTMLTEXT, html})));
    const QString later = m_launcher.pages.last();
    QVERIFY(QFileInfo::exists(later));
    opener.reset();
    QVERIFY(!QFileInfo::exists(later));
}

void TestLinkOpener::runsThatEndedAreRemovedAtStart() {
    QVERIFY(QDir().mkpath(root()));
    QDir pages(root());
    // A run that crashed before it took its lock, and one whose program is gone.
    QVERIFY(pages.mkpath("run-crashA"));
    QFile stray(pages.filePath("run-crashA/page-x.html"));
    QVERIFY(stray.open(QIODevice::WriteOnly));
    stray.write("<p>old</p>");
    stray.close();
    QVERIFY(pages.mkpath("run-crashB"));
    QFile lock(pages.filePath("run-crashB/.lock"));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.write("2147483646\nvantora\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    // A program that is still running keeps its pages.
    QVERIFY(pages.mkpath("run-alive"));
    QLockFile alive(pages.filePath("run-alive/.lock"));
    alive.setStaleLockTime(0);
    QVERIFY(alive.tryLock(0));
    // Not ours to touch.
    QVERIFY(pages.mkpath("notes"));

    auto opener = makeOpener(root());
    QVERIFY(run(opener->openPage(WebPageArgs{"t", WebViewType::HTMLTEXT, "<p>now</p>"})));
    const QString own = QFileInfo(opener->pages()->runFolder()).fileName();

    QCOMPARE(run(opener->removeStalePages()), 2);
    QStringList left = runFolders(root());
    left.sort();
    QStringList expected{"run-alive", own};
    expected.sort();
    QCOMPARE(left, expected);
    QVERIFY(QFileInfo::exists(pages.filePath("notes")));
    QVERIFY(QFileInfo::exists(m_launcher.pages.first()));
}

void TestLinkOpener::rootThatIsALinkIsNotUsed() {
    // Someone put a link where the pages would go: they must not land in its target.
    const QString target = m_dir->filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(target));
    QVERIFY(QFile::link(target, root()));
    auto opener = makeOpener(root());
    QVERIFY(run(opener->openPage(WebPageArgs{"t", WebViewType::HTMLTEXT, "<p>x</p>"})));
    QCOMPARE(m_launcher.pages.size(), 1);
    QVERIFY(!m_launcher.pages.first().startsWith(root()));
    QVERIFY(!m_launcher.pages.first().startsWith(target));
    QVERIFY(QDir(target).isEmpty());
    QVERIFY(onlyOwnerCanEnter(opener->pages()->runFolder()));
    opener->removePages();
    QVERIFY(!QFileInfo::exists(m_launcher.pages.first()));
}

QTEST_GUILESS_MAIN(TestLinkOpener)
#include "tst_linkopener.moc"

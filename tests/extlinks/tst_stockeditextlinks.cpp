// The stock editor's outside-link buttons: which show, what a button opens or says, and the picker
// turning into the buttons.

#include "ExtLinksSupport.h"
#include "TaskWait.h"

#include "common/core/LxCache.h"
#include "common/langs/TranslationLibrary.h"
#include "common/web/ExtLinkPickerModel.h"
#include "modules/stockedit/StockeditExtLinks.h"

#include <QCoro/QCoroSignal>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vantora;
using extlinks::FeedbackRecorder;
using Status = ExtLinkResource::Status;

// The data tables carry both types in their columns, and QTest::addColumn takes a type just when
// it is declared to Qt's meta-type system. The macro specialises a Qt template, so it has to stay
// at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(Status)
Q_DECLARE_METATYPE(WebViewType)

namespace {

// Holds a page build until opened, to end the editor in between.
class Gate : public QObject {
    Q_OBJECT
public:
    // Wakes the coroutine that awaits open() in makeLinks(). The signal is not remembered, so a
    // test must first see the build recorded in m_built; by then the coroutine is waiting.
    void release() { Q_EMIT open(); }
Q_SIGNALS:
    void open();
};

} // namespace

// Each test drives a real StockeditExtLinks whose services are scripted through the members below.
// The services made by makeLinks() read those members when they are called, so a test may change
// m_resource after the editor exists. init() does not reset m_resource, so a test that loads a
// page sets it itself.
class TestStockeditExtLinks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void openExtLink_data();
    void openExtLink();
    void noBrowserOffersTheAddress_data();
    void noBrowserOffersTheAddress();
    void buttonsShowForAShares_data();
    void buttonsShowForAShares();
    void pickerSavesIntoTheButtons();
    void editorGoneBeforeThePageIsBuilt();

private:
    std::unique_ptr<StockeditExtLinks> makeLinks();

    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared after m_dir, so it is destroyed before the directory is deleted under it.
    std::unique_ptr<LxCache> m_cache; // opened from m_dir
    FeedbackRecorder m_feedback;
    ExtLinkResource m_resource;
    // What openPage reports; false plays the case where the page could not be shown.
    bool m_openResult = true;
    QList<std::pair<QString, QString>> m_built; // (link id, code)
    QList<WebPageArgs> m_opened;
    // Null lets a build finish at once. Not owned: it points at a Gate on a test's stack, and
    // init() clears it before the next test.
    Gate* m_gate = nullptr;
};

// The editor gets raw pointers to the cache, the recorder and this object, so it must end before
// cleanup() closes the cache; the tests keep it in a local. No copyAddress is supplied, which
// decides how an address that cannot be shown is reported.
std::unique_ptr<StockeditExtLinks> TestStockeditExtLinks::makeLinks() {
    return std::make_unique<StockeditExtLinks>(StockeditExtLinksServices{
        .cache = m_cache.get(),
        .feedback = &m_feedback,
        .openPage = [this](WebPageArgs page) -> QCoro::Task<bool> {
            // Noted before the answer, so m_opened counts attempts: a page answered with false is
            // in the list too.
            m_opened.append(page);
            co_return m_openResult;
        },
        .loadResource = [this](StockExtLink link, QString code) -> QCoro::Task<ExtLinkResource> {
            // The closure goes with the editor; what runs after the wait must not need it.
            TestStockeditExtLinks* self = this;
            // Noted before the wait, so a test can tell that the build has started while the gate
            // still holds it.
            self->m_built.append({link.id, code});
            if (Gate* gate = self->m_gate) {
                auto opening = qCoro(gate, &Gate::open);
                co_await opening;
            }
            co_return self->m_resource;
        },
    });
}

void TestStockeditExtLinks::initTestCase() {
    // Moves the standard paths away from the user's own files; it has to come before init() opens
    // the first cache.
    QStandardPaths::setTestModeEnabled(true);
    // One test compares a label with Chinese text, so the language cannot be left to the machine.
    setCurrentLanguage(QStringLiteral("zh_CN"));
}

// Qt Test runs this before each data row too, so no row sees the cache or the records of the one
// before.
void TestStockeditExtLinks::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Set before the cache is created, so that it opens inside the temporary directory.
    qputenv("VANTORA_DATA_DIR", m_dir->filePath(QStringLiteral("data")).toUtf8());
    // Closes the old cache first: assigning straight from make_unique would build the new one
    // while the old one still existed.
    m_cache.reset();
    m_cache = std::make_unique<LxCache>();
    m_cache->init();
    QVERIFY(m_cache->isOpen());
    m_feedback.toasts.clear();
    m_feedback.questions.clear();
    m_feedback.answer = Answer::Dismissed;
    m_built.clear();
    m_opened.clear();
    m_openResult = true;
    m_gate = nullptr;
}

// The next init() begins by replacing m_dir, which deletes the old directory, so the cache has to
// be closed by then.
void TestStockeditExtLinks::cleanup() {
    m_cache.reset();
}

// The rows cover the points where a press can end: a blank code or an unknown id stops it before
// the build, a failed or unsupported status stops it after the build, and a ready page goes on to
// openPage.
void TestStockeditExtLinks::openExtLink_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("linkId");
    QTest::addColumn<Status>("status");
    QTest::addColumn<WebViewType>("type");
    QTest::addColumn<bool>("openResult");
    QTest::addColumn<QString>("toastKey"); // empty: no toast
    QTest::addColumn<bool>("opens");

    QTest::addRow("no code") << ""
                             << "kline_baidu" << Status::Ready << WebViewType::URL << true
                             << "shurugupiaotishi" << false;
    QTest::addRow("blank code") << "  "
                                << "kline_baidu" << Status::Ready << WebViewType::URL << true
                                << "shurugupiaotishi" << false;
    QTest::addRow("local page not loaded")
        << "sh600519"
        << "jiankuan" << Status::LoadFailed << WebViewType::HTMLTEXT << true << "jiazashibai"
        << false;
    QTest::addRow("not for this stock") << "hk00700"
                                        << "kline_baidu" << Status::Unsupported << WebViewType::URL
                                        << true << "zanshibuzhichi" << false;
    QTest::addRow("address") << "sh600519"
                             << "dashi_em" << Status::Ready << WebViewType::URL << true << ""
                             << true;
    QTest::addRow("page text") << "sz000001"
                               << "gainian_ths" << Status::Ready << WebViewType::HTMLTEXT << true
                               << "" << true;
    QTest::addRow("page built but not shown")
        << "sh600519"
        << "jiankuan" << Status::Ready << WebViewType::HTMLTEXT << false << "meiyouliulanqi"
        << true;
    // A toast, because makeLinks() supplies no copyAddress. With one supplied,
    // noBrowserOffersTheAddress expects the same text as a question instead.
    QTest::addRow("address not shown")
        << "sh600519"
        << "dashi_em" << Status::Ready << WebViewType::URL << false << "meiyouliulanqi" << true;
    // An id that is not in the list is ignored: no build and no toast.
    QTest::addRow("unknown link") << "sh600519"
                                  << "gone_page" << Status::Ready << WebViewType::URL << true << ""
                                  << false;
}

void TestStockeditExtLinks::openExtLink() {
    QFETCH(QString, code);
    QFETCH(QString, linkId);
    QFETCH(Status, status);
    QFETCH(WebViewType, type);
    QFETCH(bool, openResult);
    QFETCH(QString, toastKey);
    QFETCH(bool, opens);
    m_resource = ExtLinkResource{status, type, status == Status::Ready ? "content" : ""};
    m_openResult = openResult;
    auto links = makeLinks();
    links->setCode(code);
    QSignalSpy unfocus(links.get(), &StockeditExtLinks::requestClearFocus);

    const std::exception_ptr error = testsupport::settle(links->openExtLinkTask(linkId), 5000);
    QVERIFY2(!error, error ? qPrintable(testsupport::exceptionText(error)) : "");

    // Expected in the refused rows too: focus is cleared once per press, whether or not a page
    // follows.
    QCOMPARE(unfocus.count(), 1);
    QCOMPARE(m_feedback.toasts,
             toastKey.isEmpty() ? QStringList{} : QStringList{vantora::tr(toastKey)});
    // The page is built for the quote's code only when there is one.
    const bool built = !code.trimmed().isEmpty() && StockExtLinks::byId(linkId).has_value();
    QCOMPARE(m_built.size(), built ? 1 : 0);
    if (built)
        QCOMPARE(m_built.first(), (std::pair<QString, QString>{linkId, code}));
    QCOMPARE(m_opened.size(), opens ? 1 : 0);
    if (opens) // titled with the link's name, as an address or a page text
        QCOMPARE(m_opened.first(),
                 (WebPageArgs{StockExtLinks::byId(linkId)->label, type, "content"}));
}

// With no browser, an address is offered for copying: taken, it is on the clipboard and a toast
// says so; declined, nothing is copied and nothing more is said.
void TestStockeditExtLinks::noBrowserOffersTheAddress_data() {
    // Answer is not declared as a meta-type here, so the column holds an int and the test casts it
    // back.
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("copied");
    QTest::addColumn<QString>("toastKey");
    QTest::addRow("copy") << int(Answer::Confirmed) << QStringList{"https://x.test/a?b=1"}
                          << "yifuzhi";
    QTest::addRow("cancel") << int(Answer::Dismissed) << QStringList{} << "";
}

void TestStockeditExtLinks::noBrowserOffersTheAddress() {
    QFETCH(int, answer);
    QFETCH(QStringList, copied);
    QFETCH(QString, toastKey);
    m_resource = ExtLinkResource{Status::Ready, WebViewType::URL, "https://x.test/a?b=1"};
    m_openResult = false;
    m_feedback.answer = Answer(answer);
    // Declared before the editor, whose copyAddress holds a reference to it. The editor is put
    // together here instead of in makeLinks() because the question needs copyAddress.
    QStringList clipboard;
    StockeditExtLinks links(StockeditExtLinksServices{
        .cache = m_cache.get(),
        .feedback = &m_feedback,
        .openPage = [](WebPageArgs) -> QCoro::Task<bool> { co_return false; },
        .copyAddress = [&clipboard](const QString& address) { clipboard.append(address); },
        .loadResource = [this](StockExtLink, QString) -> QCoro::Task<ExtLinkResource> {
            co_return m_resource;
        },
    });
    links.setCode(QStringLiteral("sh600519"));
    const std::exception_ptr error =
        testsupport::settle(links.openExtLinkTask(QStringLiteral("dashi_em")), 5000);
    QVERIFY2(!error, error ? qPrintable(testsupport::exceptionText(error)) : "");
    QCOMPARE(m_feedback.questions, QStringList{vantora::tr(QStringLiteral("meiyouliulanqi"))});
    QCOMPARE(clipboard, copied);
    QCOMPARE(m_feedback.toasts,
             toastKey.isEmpty() ? QStringList{} : QStringList{vantora::tr(toastKey)});
}

void TestStockeditExtLinks::buttonsShowForAShares_data() {
    QTest::addColumn<QString>("quoteCode");
    QTest::addColumn<QString>("storedCode");
    QTest::addColumn<bool>("shows");
    QTest::addRow("A-share quote") << "sh600519"
                                   << "" << true;
    QTest::addRow("Beijing") << "bj920001"
                             << "" << true;
    // The sh prefix alone does not decide: sh600519 shows the buttons, sh510300 does not.
    QTest::addRow("fund") << "sh510300"
                          << "" << false;
    QTest::addRow("Hong Kong") << "hk00700"
                               << "" << false;
    QTest::addRow("no quote, stored A-share") << ""
                                              << "sz000001" << true;
    QTest::addRow("the quote wins over the stored code") << "usAAPL"
                                                         << "sz000001" << false;
    QTest::addRow("nothing") << ""
                             << "" << false;
}

void TestStockeditExtLinks::buttonsShowForAShares() {
    QFETCH(QString, quoteCode);
    QFETCH(QString, storedCode);
    QFETCH(bool, shows);
    auto links = makeLinks();
    links->setStoredCode(storedCode);
    // Called even with an empty string: an empty quote code must leave the stored one in force,
    // while "usAAPL" overrides the stored "sz000001".
    links->setCode(quoteCode);
    QCOMPARE(links->showLinks(), shows);
}

void TestStockeditExtLinks::pickerSavesIntoTheButtons() {
    auto links = makeLinks();
    // init() gave an empty cache, so this is the default choice in its default order.
    QCOMPARE(links->selectedIds(), (QStringList{"kline_baidu", "jiankuan", "saolei_ths"}));
    QCOMPARE(links->links().first().toMap().value("name").toString(), "k线百");
    QSignalSpy shown(links.get(), &StockeditExtLinks::requestShowPicker);
    QSignalSpy changed(links.get(), &StockeditExtLinks::linksChanged);

    links->showExtLinkPicker();
    QCOMPARE(shown.count(), 1);
    ExtLinkPickerModel* picker = links->picker();
    QVERIFY(picker);
    QCOMPARE(shown.first().first().value<ExtLinkPickerModel*>(), picker);
    picker->toggle(0);            // kline_baidu off
    picker->toggle(10);           // caiwu_ths on
    // Toggling leaves a row where it was, so caiwu_ths is still row 10. After the move the rows
    // begin with kline_baidu (off) and caiwu_ths, which gives the saved order caiwu_ths, jiankuan,
    // saolei_ths.
    picker->move(10, 1);          // caiwu_ths second
    QCOMPARE(changed.count(), 0); // nothing changes before "Sure"
    picker->save();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(links->selectedIds(), (QStringList{"caiwu_ths", "jiankuan", "saolei_ths"}));

    // The eye button opens that page at once, for the quote's code.
    links->setCode("sh600519");
    m_resource = ExtLinkResource{Status::Ready, WebViewType::URL, "https://example.com"};
    // Row 0 is still kline_baidu, although it was switched off: a page can be previewed without
    // being chosen.
    picker->preview(0);
    QVERIFY(testsupport::waitUntil([&] { return !m_opened.isEmpty(); }));
    QCOMPARE(m_opened.first().title, "k线百");

    // A new editor shows the saved choice.
    auto other = makeLinks();
    // Both editors share m_cache, and without a saved choice the new one would show the defaults,
    // so the ids must have come through the cache.
    QCOMPARE(other->selectedIds(), links->selectedIds());
}

void TestStockeditExtLinks::editorGoneBeforeThePageIsBuilt() {
    Gate gate;
    m_gate = &gate;
    // With the editor alive this status gives a toast, as in the "not for this stock" row, so
    // silence shows that the late result was dropped.
    m_resource = ExtLinkResource{Status::Unsupported, WebViewType::URL, ""};
    auto links = makeLinks();
    links->setCode("hk00700");
    links->openExtLink("kline_baidu");
    // The build must be held at the gate before the editor ends; otherwise there would be no
    // pending wait to test.
    QVERIFY(testsupport::waitUntil([&] { return !m_built.isEmpty(); }));
    links.reset();
    gate.release();
    // Absence cannot be polled for, so the event loop gets 20 ms in which a late continuation
    // could still act.
    QTest::qWait(20);
    QVERIFY(m_feedback.toasts.isEmpty());
    QVERIFY(m_opened.isEmpty());
}

// A core application is enough, as pages, messages and copying all go through replaced services.
// The .moc include is needed because the Q_OBJECT classes are defined in this source file.
QTEST_GUILESS_MAIN(TestStockeditExtLinks)
#include "tst_stockeditextlinks.moc"

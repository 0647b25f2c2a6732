/*
 * Checks how interface texts are found by key and language, how `%s` placeholders are filled, and
 * when a language change is announced. The lookup rows send one key and locale through the free
 * function, the static library call and both forms of the bridge call, and expect the same text
 * from each. The current language is state shared by the whole process, so the tests that depend
 * on it set it first instead of relying on what an earlier test left. The remaining tests check
 * the table itself, passing the language explicitly, and count the bridge's change signal.
 */
#include "common/langs/TranslationLibrary.h"

#include <QSet>
#include <QSignalSpy>
#include <QTest>

using namespace vantora;

// Qt Test runs the private slots as tests, in the order of their declaration. A slot whose name
// ends in `_data` is not a test: it fills the table for the slot of the same name, which then runs
// once per row.
class TstTranslations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lookup_data();
    void lookup();
    void placeholders_data();
    void placeholders();
    void fillPlaceholders_data();
    void fillPlaceholders();
    void everyKeyHasBothTexts();
    void multiLineTexts();
    void languageChangeNotifiesOnce();
};

void TstTranslations::lookup_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    // Locale names and their language.
    QTest::addRow("en_US") << "en_US"
                           << "baochun"
                           << "Save";
    QTest::addRow("zh_CN") << "zh_CN"
                           << "baochun"
                           << "保存";
    QTest::addRow("bare zh") << "zh"
                             << "baochun"
                             << "保存";
    QTest::addRow("bare en") << "en"
                             << "baochun"
                             << "Save";
    // The language is what stands before the separator, and a dash separates as well as an
    // underscore: "en-GB.UTF-8" is read as English, with region and encoding ignored.
    QTest::addRow("dash and encoding") << "en-GB.UTF-8"
                                       << "baochun"
                                       << "Save";
    QTest::addRow("upper-case language") << "EN_us"
                                         << "baochun"
                                         << "Save";

    // Fallbacks.
    QTest::addRow("no locale gives the key") << ""
                                             << "baochun"
                                             << "baochun";
    // A missing entry yields the key itself, not an empty string.
    QTest::addRow("unknown key, en") << "en_US"
                                     << "nosuchkey"
                                     << "nosuchkey";
    QTest::addRow("unknown key, zh") << "zh_CN"
                                     << "nosuchkey"
                                     << "nosuchkey";
    // Differs from the empty locale above: a named language that the table lacks gets the Chinese
    // text, while no locale at all gets the key.
    QTest::addRow("language not in table falls back to Chinese") << "fr_FR"
                                                                 << "baochun"
                                                                 << "保存";
    // Both fallbacks in a row: the Chinese table is tried for "fr" and lacks the key too, so the
    // key comes back.
    QTest::addRow("unknown key in unknown language") << "fr_FR"
                                                     << "nosuchkey"
                                                     << "nosuchkey";
    // Case is ignored in the locale ("EN_us" works) but not in the key, so "Baochun" counts as
    // unknown and is returned as it is.
    QTest::addRow("keys are case-sensitive") << "en_US"
                                             << "Baochun"
                                             << "Baochun";

    // Texts used by other screens, exactly as they are drawn.
    QTest::addRow("jiazai zh") << "zh_CN"
                               << "jiazai"
                               << "加载中...";
    QTest::addRow("jiazai en") << "en_US"
                               << "jiazai"
                               << "loading...";
    QTest::addRow("sererror zh") << "zh_CN"
                                 << "sererror"
                                 << "服务端出差了，请稍后重试";
    QTest::addRow("sererror en") << "en_US"
                                 << "sererror"
                                 << "The server is down, please try again later";
    QTest::addRow("errorwjmbhsn zh") << "zh_CN"
                                     << "errorwjmbhsn"
                                     << "文件名需要：vantora_xxx";
    QTest::addRow("gensuixitong en") << "en_US"
                                     << "gensuixitong"
                                     << "follow system";
    QTest::addRow("stockCellPe en") << "en_US"
                                    << "stockCellPe"
                                    << "P/E";
    QTest::addRow("English in zh") << "zh_CN"
                                   << "English"
                                   << "English";

    // The alert sentence is joined from these pieces: their spaces belong to the text.
    QTest::addRow("msgNiguanzhude en") << "en_US"
                                       << "msgNiguanzhude"
                                       << "Your watch ";
    // Both the leading and the trailing space must survive. If a text were trimmed on loading, the
    // joined sentence would run its words together.
    QTest::addRow("msgYu en") << "en_US"
                              << "msgYu"
                              << " at ";
    QTest::addRow("msgYu zh") << "zh_CN"
                              << "msgYu"
                              << " 于 ";
    QTest::addRow("msgDadao en") << "en_US"
                                 << "msgDadao"
                                 << " reached ";
    QTest::addRow("msgDiyuMairuMubiao en") << "en_US"
                                           << "msgDiyuMairuMubiao"
                                           << "below the buy target ";
    QTest::addRow("msgGaoyuMaichuMubiao en") << "en_US"
                                             << "msgGaoyuMaichuMubiao"
                                             << "above the sell target ";
}

void TstTranslations::lookup() {
    QFETCH(QString, locale);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    // Has to come before the comparisons, since `tr(key)` and the one-argument `t(key)` take no
    // locale and read the current language.
    setCurrentLanguage(locale);
    // The qualification is needed: inside a QObject subclass a plain `tr` would find the static
    // `QObject::tr` first.
    QCOMPARE(vantora::tr(key), expected);
    QCOMPARE(TranslationLibrary::translate(key, locale), expected);
    // QML passes the language explicitly; an empty one means the current language.
    QCOMPARE(TextsBridge::instance()->t(key, locale), expected);
    QCOMPARE(TextsBridge::instance()->t(key), expected);
}

void TstTranslations::placeholders_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected");

    QTest::addRow("refresh count zh")
        << "zh_CN"
        << "quanlianggupiaoshuaxinchenggong" << QStringList{"5321"} << "刷新成功 5321 条";
    QTest::addRow("refresh count en")
        << "en_US"
        << "quanlianggupiaoshuaxinchenggong" << QStringList{"5321"} << "Refresh success: 5321";
    // With too few arguments the `%s` stays visible in the result instead of being replaced by
    // nothing.
    QTest::addRow("no argument keeps the placeholder")
        << "en_US"
        << "quanlianggupiaoshuaxinchenggong" << QStringList{} << "Refresh success: %s";
    QTest::addRow("surplus arguments ignored")
        << "en_US"
        << "quanlianggupiaoshuaxinchenggong" << QStringList{"7", "8"} << "Refresh success: 7";
    QTest::addRow("text without placeholder") << "en_US"
                                              << "baochun" << QStringList{"7"} << "Save";
}

void TstTranslations::placeholders() {
    QFETCH(QString, locale);
    QFETCH(QString, key);
    QFETCH(QStringList, args);
    QFETCH(QString, expected);

    setCurrentLanguage(locale);
    QCOMPARE(trArgs(key, args), expected);
    // `trArgs` depends on the language set above, whereas `tArgs` gets the locale passed in; both
    // must give the same filled text.
    QCOMPARE(TextsBridge::instance()->tArgs(key, args, locale), expected);
}

void TstTranslations::fillPlaceholders_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected");

    QTest::addRow("two placeholders, two args") << "%s of %s" << QStringList{"1", "2"} << "1 of 2";
    QTest::addRow("fewer args than placeholders") << "%s of %s" << QStringList{"1"} << "1 of %s";
    // Filling is one pass from left to right that does not look again at inserted text. Were the
    // search restarted at the beginning, "2" would land in the inserted `%s` and give "2 of %s".
    QTest::addRow("placeholder in an argument stays")
        << "%s of %s" << QStringList{"%s", "2"} << "%s of 2";
    // An empty argument still uses up its placeholder, unlike a missing one.
    QTest::addRow("empty argument") << "a%sb" << QStringList{""} << "ab";
    QTest::addRow("lone percent is not a placeholder") << "100% %s" << QStringList{"x"} << "100% x";
}

void TstTranslations::fillPlaceholders() {
    QFETCH(QString, text);
    QFETCH(QStringList, args);
    QFETCH(QString, expected);

    // Qualified because the test slot of the same name hides the free function inside this class.
    QCOMPARE(vantora::fillPlaceholders(text, args), expected);
}

void TstTranslations::everyKeyHasBothTexts() {
    const QStringList keys = TranslationLibrary::keys();
    // The product's 192 texts, plus the desktop's own (menus, names for screen readers, …).
    QVERIFY(keys.size() >= 192);
    // A set drops duplicates, so equal sizes prove that no key occurs twice.
    QCOMPARE(QSet<QString>(keys.cbegin(), keys.cend()).size(), keys.size());
    // The order of `keys()` is part of what is checked: this key has to stay first.
    QCOMPARE(keys.first(), "shezhi");
    QVERIFY(keys.contains("paixuGupiaoDaima"));
    QVERIFY(keys.contains("storageBoxLost"));
    // The order of the languages counts as well. The extra parentheses keep the comma inside the
    // braces from splitting the macro's arguments.
    QCOMPARE(TranslationLibrary::languages(), (QStringList{"zh", "en"}));
    for (const QString& key : keys) {
        for (const QString& lang : TranslationLibrary::languages())
            QVERIFY2(!TranslationLibrary::text(lang, key).isEmpty(),
                     qPrintable(lang + " text missing for " + key));
    }
    // `text()` is the raw table access without fallbacks: an unknown language or key gives a null
    // string, where `translate` would give the Chinese text or the key.
    QVERIFY(TranslationLibrary::text("fr", "baochun").isNull());
    QVERIFY(TranslationLibrary::text("zh", "nosuchkey").isNull());
}

void TstTranslations::multiLineTexts() {
    // Lines joined by single line breaks, with a final line break; "-" lines indented by two.
    for (const QString& lang : TranslationLibrary::languages()) {
        // Splitting at n line breaks gives n + 1 parts, so 47 parts stand for 46 breaks. The empty
        // last part shows that the text ends with one of them.
        const QStringList guide = TranslationLibrary::text(lang, "shiyongshuomingall").split('\n');
        QCOMPARE(guide.size(), 47);
        QCOMPARE(guide.last(), QString());
        // The second line is blank, which matches the two line breaks expected after the English
        // title below.
        QCOMPARE(guide.at(1), QString());
        QVERIFY(guide.at(10).startsWith("  - "));
        QVERIFY(guide.at(11).startsWith("  - "));
        QCOMPARE(TranslationLibrary::text(lang, "xiaoxishuoming").count('\n'), 6);
        QVERIFY(TranslationLibrary::text(lang, "xiaoxishuoming").endsWith('\n'));
    }
    QVERIFY(
        TranslationLibrary::text("en", "shiyongshuomingall").startsWith("vantora User Guide\n\n"));
    QVERIFY(TranslationLibrary::text("en", "xiaoxishuoming")
                .contains("When \"Filter by Holdings\" is on"));
}

void TstTranslations::languageChangeNotifiesOnce() {
    // Done before the spy exists, so this change is not counted and the test starts from a known
    // language whatever ran earlier.
    setCurrentLanguage("zh_CN");
    TextsBridge* bridge = TextsBridge::instance();
    QSignalSpy spy(bridge, &TextsBridge::langChanged);

    setCurrentLanguage("en_US");
    QCOMPARE(spy.size(), 1);
    // The bridge reports the locale exactly as it was set, "en_US", not the bare language "en".
    QCOMPARE(bridge->lang(), "en_US");
    QCOMPARE(currentLanguage(), "en_US");
    QCOMPARE(bridge->t("quxiao", bridge->lang()), "Cancel");

    // Setting the value that is already current must not signal, so the total stays at 1.
    setCurrentLanguage("en_US");
    QCOMPARE(spy.size(), 1);

    setCurrentLanguage("zh_CN");
    QCOMPARE(spy.size(), 2);
    QCOMPARE(vantora::tr("quxiao"), "取消");
}

// Runs with a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TstTranslations)
#include "tst_translations.moc"

/*
 * Checks how a language table becomes words that can be looked up, and what happens when a
 * language, file or web address fails. In most tests in-memory sources feed a Translator:
 * Configure learns the languages from the table, then LoadDictionary picks one and swaps in its
 * words, so Configure has to come first. Words() hands out the loaded table, while Item() looks up
 * one text and finishes its line-feed markers. The last tests exercise the file reader with a
 * scripted web source, the line splitter and the mapping of locale names.
 */
#include "i18n/translator.h"

#include "i18n/translation_error.h"
#include "i18n_fixture.h"

namespace zv::i18n {
namespace {

using testing::kFourLanguageTable;
using testing::LogRecorder;
using testing::Sources;

class TranslatorTest : public ::testing::Test {
protected:
    // The table is stored before Configure runs, because Configure reads the languages from it.
    void SetUp() override {
        sources_.resources.Put("translation.csv", kFourLanguageTable);
        translator_.Configure(ELangFormat::Csv, CsvSource{});
    }
    Sources sources_;
    Translator translator_{sources_.Context()};
};

// Text passes two stages: AddWord resolves backslash escapes, and Item turns the remaining marker,
// a backslash and an n in braces, into a line feed. Comparing both results shows which stage did
// the work.
TEST(TranslatorWordsTest, EscapesResolveAtLoadAndTheMarkerAtLookup) {
    struct Case {
        const char* source;
        const char* stored;
        const char* shown;
    };
    // An unknown escape is dropped together with its letter, so q\qgone becomes "qgone" and not
    // "qqgone". A lone backslash at the end is dropped too, and \l gives a line feed just as \n
    // does.
    const Case cases[] = {
        {R"(a{\\n}b)", "a{\\n}b", "a\nb"},       // doubled backslash keeps the four-character marker
        {R"(a{\n}b)", "a{\n}b", "a{\n}b"},        // a single one is a line feed already
        {R"(tab\there)", "tab\there", "tab\there"},
        {R"(q\qgone)", "qgone", "qgone"},
        {R"(end\)", "end", "end"},
        {R"(two\\one)", "two\\one", "two\\one"},
        {R"(cr\r lf\l)", "cr\r lf\n", "cr\r lf\n"},
        {"plain", "plain", "plain"},
    };
    Sources sources;
    Translator translator(sources.Context());
    for (const Case& c : cases) {
        // The same key is used for each case, so this also relies on AddWord replacing the earlier
        // word.
        translator.AddWord("k", c.source);
        EXPECT_EQ(translator.Words()->Get("k"), c.stored) << c.source;
        EXPECT_EQ(translator.Item("k"), c.shown) << c.source;
    }
    EXPECT_EQ(translator.Item(""), "");
    EXPECT_EQ(translator.Item("absent"), "");
}

TEST_F(TranslatorTest, CutsRegionsAndFallsBackToTheFirstLanguage) {
    struct Case {
        const char* asked;
        const char* loaded;
    };
    // "en-US" and "zh-Hans" are cut at the hyphen and then found. "ko" is not in the table, so it
    // falls back to "zh", the first language column.
    const Case cases[] = {{"en-US", "en"}, {"zh-Hans", "zh"}, {"ko", "zh"}, {"jp", "jp"}};
    for (const Case& c : cases) {
        translator_.LoadDictionary(c.asked);
        EXPECT_EQ(translator_.langCulture, c.loaded) << c.asked;
    }
    // The last case loaded "jp", so the Japanese text is expected here.
    EXPECT_EQ(translator_.Item("dialog_title_hint"), "ヒント");
}

// The fallback "en-US" must not have its region cut: "en" is not in the table either, and would
// lead straight back to the same fallback.
TEST(TranslatorFallbackTest, FirstCodeWithARegionIsLoadedAsItStandsOnce) {
    Sources sources;
    sources.resources.Put("translation.csv", ";en-US;fr\nk;hello;salut\n");
    Translator translator(sources.Context());
    translator.Configure(ELangFormat::Csv, CsvSource{});
    translator.LoadDictionary("ko");  // once looped for ever
    EXPECT_EQ(translator.langCulture, "en-US");
    EXPECT_EQ(translator.Item("k"), "hello");
}

TEST_F(TranslatorTest, AFailedLoadKeepsThePreviousWordsAndReportsTheFailure) {
    translator_.LoadDictionary("en");
    const auto kept = translator_.Words();
    // The language is in the table but the file lacks its column.
    translator_.AddLanguageReference("ko", "ko");
    LogRecorder logs;
    // Since "ko" is now registered, it no longer falls back to "zh". The load goes on to the file
    // and fails there on the missing column.
    EXPECT_THROW(translator_.LoadDictionary("ko"), ValidationException);
    EXPECT_TRUE(logs.Has(log::Level::Error, "Error loading ko"));
    EXPECT_EQ(translator_.Words(), kept);
    EXPECT_EQ(translator_.Item("dialog_title_hint"), "Hint");

    // A source that offers no language at all.
    Sources nothing;
    Translator empty(nothing.Context());
    // Nothing was configured, so there is not even a first language to fall back to.
    EXPECT_THROW(empty.LoadDictionary("en"), TranslationError);
}

TEST_F(TranslatorTest, LoadingSwapsInANewTableSoOldHoldersKeepTheirCopy) {
    translator_.LoadDictionary("zh");
    // This handle keeps the Chinese table alive after the next load, which would not hold if
    // loading refilled the table in place.
    const auto old = translator_.Words();
    translator_.LoadDictionary("en");
    EXPECT_EQ(old->Get("dialog_title_hint"), "提示");
    EXPECT_EQ(translator_.Item("dialog_title_hint"), "Hint");
}

TEST_F(TranslatorTest, OverridesApplyToTheirLanguageOnly) {
    Dict en;
    // The raw string holds a backslash and an n. Overrides go through the same escape step as
    // table texts, so the lookup below gives a real line feed.
    en.Set("dialog_title_hint", R"(New\nHint)");
    en.Set("added_key", "Added");
    HotTexts::Languages languages;
    languages.emplace_back("en", std::move(en));
    sources_.hot.ReplaceAll(std::move(languages));
    translator_.LoadDictionary("zh");
    EXPECT_EQ(translator_.Item("dialog_title_hint"), "提示");
    EXPECT_FALSE(translator_.Exists("added_key"));
    translator_.LoadDictionary("en");
    EXPECT_EQ(translator_.Item("dialog_title_hint"), "New\nHint");
    EXPECT_EQ(translator_.Item("added_key"), "Added");
    // Overrides are merged over the table: a key they do not name keeps its text.
    EXPECT_EQ(translator_.Item("guide_menu_10"), "Menu");
}

// An index out of range gives the empty string for a code or a language's data, but throws for a
// name.
TEST_F(TranslatorTest, LanguageTableQueries) {
    EXPECT_EQ(translator_.GetAvailableLanguages(), (std::vector<std::string>{"zh", "tc", "jp", "en"}));
    EXPECT_EQ(translator_.GetLanguageCodeFromIndex(3), "en");
    EXPECT_EQ(translator_.GetLanguageCodeFromIndex(4), "");
    EXPECT_EQ(translator_.GetLanguageCodeFromIndex(-1), "");
    EXPECT_EQ(translator_.GetLanguageDataFromIndex(1), "tc,tc");
    EXPECT_EQ(translator_.GetLanguageDataFromIndex(9), "");
    EXPECT_THROW((void)translator_.GetLanguageNameFromIndex(4), std::out_of_range);
    // Configuring again adds nothing twice and keeps the order.
    translator_.Configure(ELangFormat::Csv, CsvSource{});
    EXPECT_EQ(translator_.Languages()->GetCount(), 4u);

    Sources sources;
    const Translator empty(sources.Context());
    // A translator that was never configured answers with no value, which callers must tell apart
    // from an empty list.
    EXPECT_FALSE(empty.GetAvailableLanguages().has_value());
    EXPECT_FALSE(empty.GetCodeAvailableLanguages().has_value());
}

TEST(TranslatorConfigureTest, CsvNeedsASourceAndADelimiter) {
    Sources sources;
    Translator translator(sources.Context());
    try {
        translator.Configure(ELangFormat::Csv);
        // Without this the test would pass when nothing is thrown, as the message is only checked
        // in the handler.
        FAIL();
    } catch (const TranslationError& e) {
        EXPECT_STREQ(e.what(), "You must specify: filename, delimiter");
    }
    EXPECT_THROW(translator.Configure(ELangFormat::Csv, CsvSource{"translation.csv", ""}), TranslationError);
}

// The table for Android has to win over the default name given to Configure, and "desktop.csv" is
// never stored, so choosing it could not yield this text. One read serves Configure and both
// loads.
TEST(TranslatorFilesTest, FileReferenceForThisPlatformWinsAndReadsAreCached) {
    Sources sources;
    sources.resources.Put("translation.csv", ";zh\nk;default\n");
    sources.resources.Put("android.csv", ";zh\nk;android\n");
    Translator translator(sources.Context());
    translator.AddFileReference({{EPlatform::DESKTOP}, "desktop.csv"});
    translator.AddFileReference({{EPlatform::WEBPLAYER, EPlatform::ANDROID}, "android.csv"});
    translator.Configure(ELangFormat::Csv, CsvSource{});
    translator.LoadDictionary("zh");
    translator.LoadDictionary("zh");
    EXPECT_EQ(translator.Item("k"), "android");
    EXPECT_EQ(sources.resources.reads, 1);
}

class ScriptedGet final : public PendingGet {
public:
    ScriptedGet(int pollsBeforeDone, bool fails) : left_(pollsBeforeDone), fails_(fails) {}
    // Answers Running for the given number of polls and then the final state for good. With 5, the
    // sixth poll is the first to finish.
    State Poll() override {
        if (left_-- > 0) return State::Running;
        return fails_ ? State::Failed : State::Done;
    }
    [[nodiscard]] std::string Body() const override { return ";zh\nk;web\n"; }
    [[nodiscard]] std::string Error() const override { return "HTTP 404"; }

private:
    int left_;
    bool fails_;
};

// The settings are copied into each request when it is made, so changing them affects later
// requests only. The request count shows whether a read came from the cache.
class ScriptedWeb final : public WebGetter {
public:
    std::unique_ptr<PendingGet> Get(const std::string&) override {
        ++gets;
        return std::make_unique<ScriptedGet>(pollsBeforeDone, fails);
    }
    int pollsBeforeDone = 0;
    bool fails = false;
    int gets = 0;
};

TEST(FileHelperTest, WebAddressesArePolledWithinALimit) {
    testing::CountingResources resources;
    ScriptedWeb web;
    double waited = 0;
    // Waiting is replaced by adding up the seconds, so no real time passes.
    FileHelper files(resources, &web, [&](double seconds) { waited += seconds; });

    web.pollsBeforeDone = 5;
    EXPECT_EQ(files.Read("https://host/a.csv"), ";zh\nk;web\n");
    // Five unfinished polls add up to half a second, a tenth of a second for each.
    EXPECT_DOUBLE_EQ(waited, 0.5);
    EXPECT_EQ(files.Read("https://host/a.csv"), ";zh\nk;web\n");
    EXPECT_EQ(web.gets, 1);

    web.fails = true;
    web.pollsBeforeDone = 0;
    EXPECT_THROW((void)files.Read("https://host/missing.csv"), TranslationError);
    web.fails = false;
    // The request would finish on the poll after the limit, which is just too late.
    web.pollsBeforeDone = FileHelper::kPollLimit;
    try {
        (void)files.Read("https://host/slow.csv");
        FAIL();
    } catch (const TranslationTimeout& e) {
        EXPECT_STREQ(e.what(), "The operation was timed-out (https://host/slow.csv)");
    }
    // Nothing was cached for the failures: a later read asks again.
    web.pollsBeforeDone = 0;
    EXPECT_EQ(files.Read("https://host/slow.csv"), ";zh\nk;web\n");
    try {
        (void)files.Read("nowhere.csv");
        FAIL();
    } catch (const TranslationError& e) {
        EXPECT_STREQ(e.what(), "Can't find the file: nowhere.csv");
    }
}

TEST(SplitLinesTest, BreaksAreCrLfLfCrAndLf) {
    // "\n\r" counts as one break, so "c" has no stray carriage return before it, while a carriage
    // return alone splits nothing and stays inside "d\re".
    EXPECT_EQ(SplitNonEmptyLines("a\r\nb\n\rc\nd\re\n\n"), (std::vector<std::string>{"a", "b", "c", "d\re"}));
}

TEST(SystemLanguageTest, LocaleNamesMapToCodes) {
    // The parts after "." and "@" do not count. For Chinese the region picks the script, and a
    // bare "zh" stays as it is. Languages without a mapping, such as "hi", become "en".
    const std::pair<const char*, const char*> cases[] = {
        {"en_US.UTF-8", "en"}, {"zh_CN.UTF-8", "zh-Hans"}, {"zh_TW", "zh-Hant"}, {"zh", "zh"},
        {"ja_JP", "ja"},       {"C", "en"},                {"", "en"},           {"sh_YU", "hr"},
        {"hi_IN", "en"},       {"POSIX", "en"},            {"de_DE@euro", "de"},
    };
    for (const auto& [locale, code] : cases) EXPECT_EQ(SystemLanguageToIso(locale), code) << locale;
}

}  // namespace
}  // namespace zv::i18n

/*
 * Runs the translation engine with its switcher, text groups and hot updates over a four-language
 * table held in memory. Texts are read through the global XLang::Lang, which finds the engine
 * without being handed it. A language change passes from the switcher to the preferences and the
 * engine, then to the registered groups and roots. A hot update is stored in the HotTexts that the
 * engine's context points to, and the engine then reloads its current language over it. The tests
 * outside the fixture cover the language codes, the start setting, a missing engine and a failing
 * source.
 */
#include "i18n/translation_engine.h"

#include "i18n/hot_texts.h"
#include "i18n/scene_text_ports.h"
#include "i18n/language_switcher.h"
#include "i18n/super_translator.h"
#include "i18n/xlang.h"
#include "i18n_fixture.h"

#include <nlohmann/json.hpp>

namespace zv::i18n {
namespace {

using testing::kFourLanguageTable;
using testing::LogRecorder;
using testing::RememberingPreferences;
using testing::Sources;

// Member order matters: the engine's context points into sources_, and the switcher is built from
// the engine and the preferences, so each is declared after what it uses and destroyed before it.
class EngineTest : public ::testing::Test {
protected:
    struct FourLanguages : Sources {
        FourLanguages() { resources.Put("translation.csv", kFourLanguageTable); }
    };
    FourLanguages sources_;
    TranslationEngine engine_{sources_.Context("ja"), EngineSetup{.format = ELangFormat::Csv, .csv = CsvSource{}}};
    RememberingPreferences preferences_;
    I18nLanguageSwitcher switcher_{engine_, preferences_};
};

TEST_F(EngineTest, BuildsFromTheCsvSourceAndLoadsEnglishByDefault) {
    EXPECT_EQ(TranslationEngine::Instance(), &engine_);
    // Before any selection the engine reports "en-US", while the translator already names the
    // table's column, "en".
    EXPECT_EQ(engine_.Language(), "en-US");
    EXPECT_EQ(engine_.Trans()->langCulture, "en");
    EXPECT_EQ(XLang::Lang.DialogTitleHint(), "Hint");
}

TEST_F(EngineTest, EveryLaunchStartsInTheStartLanguageWhateverWasStored) {
    // Written straight into saved, as if an earlier launch had stored it.
    preferences_.saved["language"] = "en";
    switcher_.Start(StartLanguageFromSettings(nlohmann::ordered_json::object()));
    EXPECT_EQ(I18nLanguageSwitcher::Instance(), &switcher_);
    EXPECT_EQ(preferences_.saved["language"], "zh");
    EXPECT_EQ(engine_.Language(), "zh");
    EXPECT_EQ(XLang::Lang.DialogTitleHint(), "提示");

    // A second switcher stays passive.
    RememberingPreferences other;
    I18nLanguageSwitcher second(engine_, other);
    second.Start(ELanguage::Japanese);
    EXPECT_EQ(engine_.Language(), "zh");
    EXPECT_TRUE(other.saved.empty());
}

TEST(StartLanguageTest, ReadFromTheSettingWithZhWhenAbsentOrUnknown) {
    using nlohmann::ordered_json;
    EXPECT_EQ(StartLanguageFromSettings(ordered_json::object()), ELanguage::ChineseSimplified);
    EXPECT_EQ(StartLanguageFromSettings(ordered_json{{"startLanguage", "en"}}), ELanguage::English);
    EXPECT_EQ(StartLanguageFromSettings(ordered_json{{"startLanguage", "tc"}}), ELanguage::ChineseTraditional);
    LogRecorder logs;
    // The code for Japanese is "jp", so "ja" is as unknown as the number below, and both fall back
    // to Simplified Chinese.
    EXPECT_EQ(StartLanguageFromSettings(ordered_json{{"startLanguage", "ja"}}), ELanguage::ChineseSimplified);
    EXPECT_EQ(StartLanguageFromSettings(ordered_json{{"startLanguage", 3}}), ELanguage::ChineseSimplified);
    EXPECT_TRUE(logs.Has(log::Level::Warning, "startLanguage"));
}

TEST(LanguageCodesTest, FourCodesAndNothingElse) {
    for (const ELanguage lang : {ELanguage::ChineseSimplified, ELanguage::ChineseTraditional, ELanguage::Japanese,
                                 ELanguage::English}) {
        EXPECT_EQ(StringToLang(LangToString(lang)), lang);
    }
    EXPECT_EQ(LangToString(ELanguage::Japanese), "jp");
    // The cast makes a value outside the four languages, which must throw instead of giving some
    // default code.
    EXPECT_THROW((void)LangToString(static_cast<ELanguage>(4)), std::invalid_argument);
    EXPECT_THROW((void)StringToLang("ja"), std::invalid_argument);
}

// Holds a single string that SetText overwrites, so GetText shows either the original wording or
// the group's last write.
class RecordingText final : public ScreenText {
public:
    explicit RecordingText(std::string text) : text_(std::move(text)) {}
    [[nodiscard]] std::string GetText() const override { return text_; }
    void SetText(std::string text) override { text_ = std::move(text); }

private:
    std::string text_;
};

// The group keeps the wording with its key and rebuilds from it on each pass. Were it to translate
// the shown text instead, "Lv. Level" would have no key left to turn into "Lv. 等级". Disable puts
// the wording back and ends the registration.
TEST_F(EngineTest, SetLanguageStoresLoadsAndReTranslatesTextGroups) {
    RecordingText level("Lv. {lv_suggestion_short}");
    SuperTranslator group(std::vector<ScreenText*>{&level});
    group.Enable();  // before the switcher has started: the group must survive its start
    EXPECT_EQ(level.GetText(), "Lv. Level");
    switcher_.Start(ELanguage::ChineseSimplified);
    EXPECT_EQ(level.GetText(), "Lv. 等级");
    switcher_.SetLanguage(ELanguage::English);
    EXPECT_EQ(preferences_.saved["language"], "en");
    EXPECT_EQ(engine_.Language(), "en");
    EXPECT_EQ(level.GetText(), "Lv. Level");
    group.Disable();
    EXPECT_EQ(level.GetText(), "Lv. {lv_suggestion_short}");
    switcher_.SetLanguage(ELanguage::Japanese);
    EXPECT_EQ(level.GetText(), "Lv. {lv_suggestion_short}");  // no longer registered
    // Japanese was selected while the group was off, so enabling must translate at once in the
    // current language and not wait for the next change.
    group.Enable();
    EXPECT_EQ(level.GetText(), "Lv. レベル");
}

TEST_F(EngineTest, AFailedSelectionKeepsLanguageAndWords) {
    engine_.SelectLanguage("zh");
    // The reference makes "ko" a known language, but the table has no such column, so the
    // selection fails while loading. Both the language and the words already loaded must survive
    // that.
    engine_.Trans()->AddLanguageReference("ko", "ko");
    EXPECT_ANY_THROW(engine_.SelectLanguage("ko"));
    EXPECT_EQ(engine_.Language(), "zh");
    EXPECT_EQ(XLang::Lang.GuideMenu10(), "菜单");
}

// The cycle follows the header's order, zh, tc, jp, en, so the step after en wraps round to zh.
TEST_F(EngineTest, SelectNextLanguageCycles) {
    engine_.SelectLanguage("en");
    engine_.SelectNextLanguage();
    EXPECT_EQ(engine_.Language(), "zh");
    engine_.Trans()->langCulture = "xx";  // a culture missing from the table
    engine_.SelectNextLanguage();
    EXPECT_EQ(engine_.Language(), "tc");
}

// The registrations last as long as the returned handles. Selecting jp runs the group and then the
// root, although the root was added first; the group's handle then leaves its scope, so Translate
// adds only a second "root".
TEST_F(EngineTest, TranslatePassRunsObjectGroupsThenRootsWhileRegistered) {
    std::vector<std::string> order;
    auto root = engine_.AddAutoRoot([&] { order.push_back("root"); });
    {
        auto group = engine_.AddObjectGroup([&] { order.push_back("group"); });
        engine_.SelectLanguage("jp");
    }
    engine_.Translate();
    EXPECT_EQ(order, (std::vector<std::string>{"group", "root", "root"}));
}

TEST_F(EngineTest, HotUpdateLaysTextsOverTheirLanguage) {
    engine_.SelectLanguage("zh");
    LogRecorder logs;
    // In this raw string the JSON escape gives a backslash followed by an n, two characters, which
    // must have become a real line break by the time the text is read.
    const char* reply = R"({"status":0,"data":{"en":{"dialog_title_hint":"Tip\\nnow","new_key":"New"}}})";
    EXPECT_EQ(HandleHotUpdateReply(reply, sources_.hot, &engine_), HotUpdateOutcome::Applied);
    // The reply carries two texts for one language, and the logged number is 1, so it does not
    // count texts.
    EXPECT_TRUE(logs.Has(log::Level::Info, "Got 1 i18n hot update"));
    EXPECT_EQ(XLang::Lang.DialogTitleHint(), "提示");  // "zh" reloaded unchanged
    engine_.SelectLanguage("en");
    EXPECT_EQ(XLang::Lang.DialogTitleHint(), "Tip\nnow");
    EXPECT_EQ(XLang::Lang["new_key"], "New");

    // A second update without "en" removes the earlier overrides at the next load.
    EXPECT_EQ(HandleHotUpdateReply(R"({"data":{"jp":{"k":"v"}}})", sources_.hot, &engine_), HotUpdateOutcome::Applied);
    // No language is selected in between: handling the reply has itself reloaded "en". The hint
    // falls back to the table's text, and new_key disappears because only the earlier update had
    // it.
    EXPECT_EQ(XLang::Lang.DialogTitleHint(), "Hint");
    EXPECT_FALSE(XLang::Lang.Exists("new_key"));
}

TEST_F(EngineTest, TextsOnScreenFollowAHotUpdate) {
    switcher_.Start(ELanguage::English);
    RecordingText caption("[{dialog_title_hint}]");
    SuperTranslator group(std::vector<ScreenText*>{&caption});
    group.Enable();
    int rootRuns = 0;
    auto root = engine_.AddAutoRoot([&] { ++rootRuns; });
    ASSERT_EQ(HandleHotUpdateReply(R"({"data":{"en":{"dialog_title_hint":"Fresh"}}})", sources_.hot, &engine_),
              HotUpdateOutcome::Applied);
    EXPECT_EQ(caption.GetText(), "[Fresh]");
    // The root was added after the start, so its single run belongs to the update: one reply
    // causes one translate pass.
    EXPECT_EQ(rootRuns, 1);
}

// Empty data is reported as no update and does not clear the held texts. The other replies lack an
// object where one is needed and are refused.
TEST_F(EngineTest, BadHotUpdateRepliesLeaveTheHeldTextsAndTheGameRunning) {
    ASSERT_EQ(HandleHotUpdateReply(R"({"data":{"en":{"dialog_title_hint":"Held"}}})", sources_.hot, &engine_),
              HotUpdateOutcome::Applied);
    engine_.SelectLanguage("en");
    struct Case {
        const char* reply;
        HotUpdateOutcome outcome;
    };
    const Case cases[] = {
        {R"({"data":{}})", HotUpdateOutcome::NoUpdate},
        {R"({"data":[1,2]})", HotUpdateOutcome::Refused},  // once an assertion failure
        {R"({"data":"text"})", HotUpdateOutcome::Refused},
        {R"({"data":{"en":"not an object"}})", HotUpdateOutcome::Refused},
        {R"({"status":0})", HotUpdateOutcome::Refused},
        {"not json", HotUpdateOutcome::Refused},
        {"[]", HotUpdateOutcome::Refused},
    };
    for (const Case& c : cases) {
        // A new recorder for each case starts the count at zero, so each reply must log something
        // of its own.
        LogRecorder logs;
        EXPECT_EQ(HandleHotUpdateReply(c.reply, sources_.hot, &engine_), c.outcome) << c.reply;
        EXPECT_GT(logs.Count(), 0u) << c.reply;
        // Selecting again reloads from the stored hot texts, so "Held" shows that the store is
        // unchanged, not merely the words loaded earlier.
        engine_.SelectLanguage("en");
        EXPECT_EQ(XLang::Lang.DialogTitleHint(), "Held") << c.reply;
    }
}

// Uses no fixture, because an existing engine would answer the read. The error is logged before
// the exception leaves.
TEST(EngineAbsentTest, ReadingATextWithoutAnEngineFailsAndSaysWhy) {
    LogRecorder logs;
    EXPECT_THROW((void)XLang::Lang.DialogTitleHint(), std::runtime_error);
    EXPECT_TRUE(logs.Has(log::Level::Error, "TranslationEngine component doesn't exists."));
}

TEST(EngineCreationTest, AFailingSourceIsLoggedAndTheEngineStays) {
    Sources sources;  // no translator.cfg
    // The recorder must exist before the engine, since the failure is logged while the engine is
    // being constructed.
    LogRecorder logs;
    TranslationEngine engine(sources.Context(), EngineSetup{});
    EXPECT_TRUE(logs.Has(log::Level::Error, "Can't find the file: translator.cfg"));
    ASSERT_NE(engine.Trans(), nullptr);
    // The engine is still usable without a table: an unknown key reads as an empty string and does
    // not throw.
    EXPECT_EQ(XLang::Lang["anything"], "");
}

}  // namespace
}  // namespace zv::i18n

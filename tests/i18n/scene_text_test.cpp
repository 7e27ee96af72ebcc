/*
 * Checks how texts with keys in braces are translated on screen objects, with in-memory fakes in
 * place of the texts, dropdowns, game objects and clip player. The fixture builds an engine over a
 * small table in two languages. The translators and groups under test are handed no engine, so
 * they find the current one through shared state, and it has to exist before they start. A test
 * then changes the language through that engine and reads the outcome from the fakes' public
 * fields. The expansion of braced keys is tested by itself, with a lookup over a map.
 */
#include "i18n/auto_translation.h"
#include "i18n/language_objects.h"
#include "i18n/scene_text_ports.h"
#include "i18n/super_translator.h"
#include "i18n/xlang.h"
#include "i18n_fixture.h"

#include <map>

namespace zv::i18n {
namespace {

using testing::LogRecorder;
using testing::Sources;

TEST(ExpandBracedKeysTest, ReplacesKeysAmongWords) {
    const std::map<std::string, std::string, std::less<>> table = {{"a", "A"}, {"b", "{a}"}, {"lv", "Level"}};
    // An unknown key gives the empty string, which is why "{missing}" vanishes instead of staying
    // in its braces.
    const auto lookup = [&](std::string_view key) {
        const auto found = table.find(key);
        return found == table.end() ? std::string() : found->second;
    };
    // In "open {a and {lv}" the key is "a and {lv", which the table lacks, so the whole stretch
    // becomes empty and "open " is left. A "{" that is never closed and a "}" that was never
    // opened are copied as they stand.
    const std::pair<const char*, const char*> cases[] = {
        {"Lv. {lv}", "Lv. Level"},
        {"{a} and {lv}", "A and Level"},
        {"{b}!", "{a}!"},          // a translation holding braces is not expanded further
        {"tail {", "tail {"},
        {"{}x", "x"},              // an empty pair is the empty text
        {"{missing}", ""},
        {"open {a and {lv}", "open "},  // the key runs to the first closing brace
        {"no keys", "no keys"},
        {"}{a}", "}A"},
    };
    for (const auto& [written, shown] : cases) EXPECT_EQ(ExpandBracedKeys(written, lookup), shown) << written;
}

class SceneTextTest : public ::testing::Test {
protected:
    // The file is stored by the constructor, so it is already there when the engine is built from
    // these sources.
    struct Table : Sources {
        Table() {
            resources.Put("translation.csv",
                          ";zh;en\n"
                          "opt_easy;简单;Easy\n"
                          "opt_hard;困难;Hard\n"
                          "title;标题;Title\n"
                          "empty_en;有;\n");
        }
    };
    // Must stay declared before engine_: members are built in this order, and the engine takes its
    // context from here.
    Table sources_;
    TranslationEngine engine_{sources_.Context(), EngineSetup{.format = ELangFormat::Csv, .csv = CsvSource{}}};
};

// The records live on the object itself, as SetText overwrites the braces and with them the only
// other trace of the key.
struct FakeText final : AutoText {
    explicit FakeText(std::string t, bool inDropdown = false) : text(std::move(t)), inside(inDropdown) {}
    [[nodiscard]] std::string GetText() const override { return text; }
    void SetText(std::string t) override { text = std::move(t); }
    std::vector<TranslationInfo>& KeyRecords() override { return records; }
    [[nodiscard]] bool InsideDropdown() const override { return inside; }
    std::string text;
    bool inside;
    std::vector<TranslationInfo> records;
};

// Options are indexed without a bounds check, so callers must stay below OptionCount(). The
// caption is held apart from the options and changes only when SetCaption is called.
struct FakeDropdown final : AutoDropdown {
    std::vector<TranslationInfo>& KeyRecords() override { return records; }
    [[nodiscard]] std::size_t OptionCount() const override { return options.size(); }
    [[nodiscard]] std::string OptionText(std::size_t i) const override { return options[i]; }
    void SetOptionText(std::size_t i, std::string t) override { options[i] = std::move(t); }
    [[nodiscard]] std::size_t Value() const override { return value; }
    void SetCaption(std::string t) override { caption = std::move(t); }
    std::vector<TranslationInfo> records;
    std::vector<std::string> options;
    std::size_t value = 0;
    std::string caption;
};

// Both flags are ignored and the same lists come back each time. The pointers are not owned, so
// the listed objects must outlive their use through the scope.
struct FakeScope final : AutoTranslationScope {
    std::vector<AutoText*> Texts(bool, bool) override { return texts; }
    std::vector<AutoDropdown*> Dropdowns(bool, bool) override { return dropdowns; }
    std::vector<AutoText*> texts;
    std::vector<AutoDropdown*> dropdowns;
};

// After the first pass "{opt_easy}" reads "Easy", with no key left in it, so the change to "简单"
// can only come from the stored records.
TEST_F(SceneTextTest, AutomaticTranslationKeepsKeysOnTheObjectsAcrossLanguages) {
    // The blanks around the key are there on purpose: the result is "Title" without them.
    FakeText title("  {title} ");
    FakeText plain("plain words");
    FakeText inside("{title}", true);
    FakeDropdown dropdown;
    dropdown.options = {"{opt_easy}", "10", "{opt_hard}"};
    dropdown.value = 2;
    FakeScope scope;
    scope.texts = {&title, &plain, &inside};
    scope.dropdowns = {&dropdown};

    UikitAutoTranslation root(scope);
    root.Start();
    EXPECT_EQ(title.text, "Title");
    EXPECT_EQ(plain.text, "plain words");
    EXPECT_EQ(inside.text, "{title}");  // the dropdown owns it
    EXPECT_EQ(dropdown.options, (std::vector<std::string>{"Easy", "10", "Hard"}));
    EXPECT_EQ(dropdown.caption, "Hard");

    engine_.SelectLanguage("zh");  // the root re-runs through the engine
    EXPECT_EQ(title.text, "标题");
    EXPECT_EQ(dropdown.options, (std::vector<std::string>{"简单", "10", "困难"}));
    EXPECT_EQ(dropdown.caption, "困难");
    // The second pass reuses the records instead of adding more. The dropdown has three for its
    // three options, so "10", which holds no key, has one too.
    EXPECT_EQ(title.records.size(), 1u);
    EXPECT_EQ(dropdown.records.size(), 3u);

    // A dropdown that gained options without records fails at the first of them.
    dropdown.options.push_back("{opt_easy}x");
    // Three records cover the indexes 0 to 2, so the fourth option, at index 3, has none to read.
    EXPECT_THROW(root.Reload(), std::out_of_range);
}

TEST_F(SceneTextTest, AKeyWithoutTextWarnsAndEmpties) {
    FakeText text("{empty_en}");
    FakeScope scope;
    scope.texts = {&text};
    LogRecorder logs;
    AutoTranslateUikit(scope, true, true);
    EXPECT_EQ(text.text, "");
    EXPECT_TRUE(logs.Has(log::Level::Warning, "UIKIT Translation: Empty string from key: '{empty_en}'"));
}

// A refused enabling leaves nothing behind: the group is not registered and the text keeps its
// braces.
TEST_F(SceneTextTest, TextGroupRefusesATextListedTwice) {
    FakeText text("{title}");
    SuperTranslator group(std::vector<ScreenText*>{&text, &text});
    EXPECT_THROW(group.Enable(), std::invalid_argument);
    EXPECT_FALSE(I18nLanguageSwitcher::SuperTranslators().Contains(&group));
    EXPECT_EQ(text.text, "{title}");
}

TEST_F(SceneTextTest, AutoGroupGathersItsTextsAtEveryEnabling) {
    FakeText first("{title}");
    FakeText second("{opt_easy}");
    std::vector<ScreenText*> active = {&first};
    // The list is captured by reference, so a text added later is found the next time the group is
    // enabled.
    SuperTranslator group({}, [&] { return active; });
    group.Enable();
    EXPECT_EQ(first.text, "Title");
    group.Disable();
    active.push_back(&second);
    group.Enable();
    EXPECT_EQ(second.text, "Easy");
}

// Starts active, so a false seen later proves that the group switched it off.
struct FakeObject final : Activatable {
    void SetActive(bool a) override { active = a; }
    bool active = true;
};

TEST_F(SceneTextTest, ObjectGroupShowsOnlyTheExactLanguage) {
    FakeObject en, zh, legacy;
    ObjectTranslation group({{"en", &en}, {"zh", &zh}, {"en-US", &legacy}});
    engine_.SelectLanguage("en");
    group.Enable();
    EXPECT_TRUE(en.active);
    EXPECT_FALSE(zh.active);
    EXPECT_FALSE(legacy.active);  // "en-US" never matches "en"
    engine_.SelectLanguage("zh");
    EXPECT_FALSE(en.active);
    EXPECT_TRUE(zh.active);
    FakeObject late;
    group.AddTranslatable({"zh", &late});
    EXPECT_TRUE(late.active);
    group.Disable();
    engine_.SelectLanguage("en");
    EXPECT_TRUE(zh.active);  // no longer follows
}

struct FakePlayer final : ClipPlayer {
    void PlayOnce(std::string_view clip, float volume) override { played.emplace_back(std::string(clip), volume); }
    std::vector<std::pair<std::string, float>> played;
};

// The volume is held between 0 and 1: 3.5 becomes 1 and -1 becomes 0. With no clip for the current
// language Play does nothing, so the player has still heard just one clip.
TEST_F(SceneTextTest, AudioGroupPlaysTheClipOfTheLanguageClamped) {
    FakePlayer player;
    AudioTranslation loud(player, {{"zh", "voice/zh"}, {"en", "voice/en"}}, 3.5f);
    engine_.SelectLanguage("en");
    loud.Play();
    AudioTranslation none(player, {{"jp", "voice/jp"}}, -1.0f);
    EXPECT_EQ(none.GetAudioClip(), nullptr);
    none.Play();
    EXPECT_EQ(none.volume, 0.0f);
    ASSERT_EQ(player.played.size(), 1u);
    EXPECT_EQ(player.played[0], (std::pair<std::string, float>{"voice/en", 1.0f}));
}

}  // namespace
}  // namespace zv::i18n

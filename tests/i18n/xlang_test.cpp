/*
 * Checks the fixed keys and the accessors that read them. One test derives an accessor name from
 * each key and makes sure that neither keys nor names repeat. The other reads texts through the
 * shared XLang::Lang while an engine switches language, and watches through an observer which keys
 * are reported as missing.
 */
#include "i18n/xlang.h"

#include "i18n/translation_engine.h"
#include "i18n_fixture.h"

#include <set>

namespace zv::i18n {
namespace {

using testing::Sources;

// Drops underscores and raises the letter after each: "offset_adjust_tool_2D" gives
// "OffsetAdjustTool2D". The "2" uses up the start flag, so what follows a digit keeps its case. A
// double underscore acts like a single one.
std::string PropertyNameOf(std::string_view key) {
    std::string name;
    bool start = true;
    for (const char c : key) {
        if (c == '_') {
            start = true;
            continue;
        }
        name += start && c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
        start = false;
    }
    return name;
}

// Different keys can still give one name: "a_b" and "a__b" both become "AB". Two accessors without
// arguments could not share a name in one class, so names are checked apart from keys.
TEST(XLangKeysTest, NamesFollowFromKeysAndNeverCollide) {
    const auto keys = XLang::FixedKeys();
    EXPECT_GT(keys.size(), 700u);
    std::set<std::string> names, seen;
    for (const std::string_view key : keys) {
        EXPECT_TRUE(seen.insert(std::string(key)).second) << key;
        EXPECT_TRUE(names.insert(PropertyNameOf(key)).second) << key;
    }
    EXPECT_EQ(PropertyNameOf("achv_title_way__GTrackFullAD"), "AchvTitleWayGTrackFullAD");
    EXPECT_EQ(PropertyNameOf("sec_4_3B_title"), "Sec43BTitle");
}

TEST(XLangTest, PropertiesAndTheIndexerReadTheCurrentLanguageEveryTime) {
    struct Table : Sources {
        Table() {
            resources.Put("translation.csv",
                          ";zh;en\n"
                          "dialog_title_hint;提示;Hint\n"
                          "guide_menu_10;菜单;Menu\n"
                          "offset_adjust_tool_2D;二维;2D\n"
                          "battle_cancel_match_reason_OPPONENT_CANCEL;取消;Cancelled\n"
                          "ui_button_back;返回;\"\";\n"  // a final delimiter alone would make no empty cell
                          "multi;一{\\\\n}二;one{\\\\n}two\n"
                          "intro_text_audio_system_damaged_is_fixing;修复 {0}% {1:D4};Fixing {0}% {1:D4} {2}\n");
        }
    } sources;
    TranslationEngine engine(sources.Context(), EngineSetup{.format = ELangFormat::Csv, .csv = CsvSource{}});
    std::vector<std::string> missing;
    // The observer is shared by the whole process and writes to a local vector, so it has to be
    // removed before this test returns.
    XLang::SetMissingKeyObserver([&](std::string_view key) { missing.emplace_back(key); });

    // Held as a string of its own, so it still reads "Hint" after the switch.
    const std::string before = XLang::Lang.DialogTitleHint();
    engine.SelectLanguage("zh");
    EXPECT_EQ(before, "Hint");
    EXPECT_EQ(XLang::Lang.DialogTitleHint(), "提示");
    EXPECT_EQ(XLang::Lang["guide_menu_10"], XLang::Lang.GuideMenu10());
    EXPECT_EQ(XLang::Lang.OffsetAdjustTool2D(), "二维");
    EXPECT_EQ(XLang::Lang.BattleCancelMatchReasonOPPONENTCANCEL(), "取消");
    EXPECT_EQ(XLang::Lang["multi"], "一\n二");
    EXPECT_TRUE(missing.empty());

    engine.SelectLanguage("en");
    EXPECT_EQ(XLang::Lang.UiButtonBack(), "");  // present with an empty text
    EXPECT_TRUE(XLang::Lang.Exists("ui_button_back"));
    EXPECT_EQ(XLang::Lang.UiButtonSkip(), "");  // absent: the empty text, never the key
    EXPECT_FALSE(XLang::Lang.Exists("ui_button_skip"));
    // Only the absent key is reported, and once: neither a present but empty text nor a call to
    // Exists counts as missing.
    EXPECT_EQ(missing, (std::vector<std::string>{"ui_button_skip"}));
    // 42 fills {0}, and D4 pads 7 to "0007". No third argument is passed, so {2} stays as written.
    EXPECT_EQ(XLang::Lang.Format("intro_text_audio_system_damaged_is_fixing", 42, 7), "Fixing 42% 0007 {2}");
    EXPECT_EQ(XLang::Lang[""], "");
    EXPECT_EQ(missing.size(), 1u);  // an empty key is no missing text
    XLang::SetMissingKeyObserver(nullptr);

    const auto lacking = XLang::MissingFixedKeys(*engine.Trans()->Words());
    // The table has seven rows, but "multi" is not a fixed key. "ui_button_back" counts as held
    // although its English text is empty.
    EXPECT_EQ(lacking.size(), XLang::FixedKeys().size() - 6);  // the table holds six of the fixed keys
    EXPECT_EQ(lacking.front(), "dialog_type_choose");
}

}  // namespace
}  // namespace zv::i18n

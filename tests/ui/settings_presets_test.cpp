/*
 * Drives the preset text format and the slot switching through the static calls of
 * SettingsBuilderDebugger; results show in the preferences and in the dictionary store. The
 * fixture swaps in a short key list and starts from empty slots with slot 0 in use. Texts then go
 * in through Load and are checked in the preferences, or preferences are set and the text made
 * from them is checked.
 */
#include "settings_fixture.h"

#include "base/log.h"
#include "core/save/db_lifetime.h"
#include "ui/settings/settings_presets.h"

namespace zv::ui {
namespace {

using testing_support::SettingsWorld;
using Tool = SettingsBuilderDebugger;
using KeyType = Tool::KeyType;

struct PresetsTest : ::testing::Test {
    SettingsWorld world;
    void SetUp() override {
        // The key list is static and outlasts a test, so the old one is kept here and put back in
        // TearDown.
        saved = Tool::PresetManagedSettingsKeys();
        Tool::SetPresetManagedSettingsKeys({{"", "a", KeyType::Int, "0"},
                                            {"", "b", KeyType::Int, "0"},
                                            {"", "f", KeyType::Float, "0.7"},
                                            {"", "s", KeyType::String, "x"}});
        // An empty text marks a slot that holds nothing; the switching test needs slot 3 to be
        // like this so that its load fails.
        for (int i = 0; i < Tool::kSlotCount; ++i) Dict().SetSettingsPreset("", i);
        Dict().SetSettingsPresetUsingIndex(0);
    }
    void TearDown() override { Tool::SetPresetManagedSettingsKeys(saved); }
    static DictStorage Dict() { return DbLifetime::Service().Dict(); }
    bool Load(const std::string& text) {
        // The loader reports through this argument. Starting from true means that a false result
        // was written by the loader.
        bool ok = true;
        Tool::TryLoadManagedSettingsFromString(text, ok);
        return ok;
    }
    std::vector<Tool::PresetManagedSettingsKey> saved;
};

TEST_F(PresetsTest, PresetTextsApplyPieceByPieceAndStopAtTheFirstBadOne) {
    struct Case {
        const char* text;
        bool ok;
        std::optional<int> a, b;
        std::optional<float> f;
        std::optional<std::string> s;
    };
    // An empty optional means that the key must be absent afterwards. In the first case a stays at
    // 1 although the text fails, so pieces before the bad one are not rolled back. The unknown key
    // x is passed over without failing, and an empty value is fine for the string s but fails for
    // the int a.
    const Case cases[] = {
        {"a==1|b", false, 1, std::nullopt, std::nullopt, std::nullopt},
        {"x==5|a==1", true, 1, std::nullopt, std::nullopt, std::nullopt},
        {"a==1==2", true, 1, std::nullopt, std::nullopt, std::nullopt},
        {"s==", true, std::nullopt, std::nullopt, std::nullopt, std::string()},
        {"a==", false, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"", false, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"b==2|a==1|b==3", true, 1, 3, std::nullopt, std::nullopt},  // the later piece wins
        {"f==1.3", true, std::nullopt, std::nullopt, 1.3f, std::nullopt},
        {"f==1,3", true, std::nullopt, std::nullopt, 1.3f, std::nullopt},  // written on a device with a comma
        {"f==nan", false, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"f==1e999", false, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"a==99999999999", false, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"a== 4 |f==+2", true, 4, std::nullopt, 2.0f, std::nullopt},
    };
    for (const Case& c : cases) {
        // Without this, a value left by the case before could pass for one written by this text.
        world.Prefs().DeleteAll();
        EXPECT_EQ(Load(c.text), c.ok) << c.text;
        // HasKey is asked first because a key that holds 0 and an absent key must not look the
        // same.
        EXPECT_EQ(world.Prefs().HasKey("a") ? std::optional<int>(world.Prefs().GetInt("a")) : std::nullopt, c.a) << c.text;
        EXPECT_EQ(world.Prefs().HasKey("b") ? std::optional<int>(world.Prefs().GetInt("b")) : std::nullopt, c.b) << c.text;
        EXPECT_EQ(world.Prefs().HasKey("f") ? std::optional<float>(world.Prefs().GetFloat("f")) : std::nullopt, c.f) << c.text;
        EXPECT_EQ(world.Prefs().HasKey("s") ? std::optional<std::string>(world.Prefs().GetString("s")) : std::nullopt, c.s)
            << c.text;
    }
}

TEST_F(PresetsTest, TextsAreWrittenWithADecimalPointAndReadBackWhole) {
    world.Prefs().SetInt("a", -3);
    world.Prefs().SetFloat("f", 1.3f);
    world.Prefs().SetString("s", "name");
    const std::string text = Tool::SaveCurrentManagedSettingsToString();
    // Nothing has set b, so its listed default is written. The pieces follow the order of the key
    // list, not the order in which the values were set.
    EXPECT_EQ(text, "a==-3|b==0|f==1.3|s==name");
    world.Prefs().DeleteAll();
    EXPECT_TRUE(Load(text));
    EXPECT_EQ(world.Prefs().GetFloat("f", 0), 1.3f);
    EXPECT_EQ(world.Prefs().GetInt("a", 0), -3);

    Tool::SetPresetManagedSettingsKeys({});
    EXPECT_EQ(Tool::SaveCurrentManagedSettingsToString(), "");
    EXPECT_FALSE(Load(""));
}

TEST_F(PresetsTest, SlotsOutsideZeroToFourAreRefused) {
    try {
        Tool::SaveToManagedSettingsPreset("a==1", 5);
        ADD_FAILURE();
    } catch (const std::out_of_range& error) {
        EXPECT_NE(std::string(error.what()).find("Prefab Index只能在0到4号之间！"), std::string::npos);
    }
    EXPECT_THROW(Tool::LoadFromManagedSettingsPreset(-1), std::out_of_range);
    // Slot 4 is the last valid one and must still hold the empty text from SetUp; "?" would stand
    // for a slot without an entry.
    EXPECT_EQ(Dict().GetSettingsPreset(4).value_or("?"), "");
}

TEST_F(PresetsTest, SwitchingToAFreshSlotKeepsTheValuesAndStoresTheSlotLeft) {
    std::vector<std::string> errors;
    auto sink = log::AddSink([&](const log::Record& record) {
        if (record.level == log::Level::Error) errors.emplace_back(record.text);
    });
    Object& object = world.GetWorld().CreateObject("Tool");
    auto& tool = object.AddComponent<Tool>();
    world.Frames(1);
    world.Prefs().SetInt("a", 7);
    tool.OnClickGameSettingsPresetSwitchButton(3);
    EXPECT_EQ(Dict().GetSettingsPreset(0).value_or(""), "a==7|b==0|f==0.7|s==x");
    EXPECT_EQ(world.Prefs().GetInt("a", 0), 7);
    EXPECT_EQ(Dict().GetSettingsPresetUsingIndex(), 3);
    EXPECT_EQ(Tool::EditingGameSettingsPresetIndex, 3);
    ASSERT_FALSE(errors.empty());
    // The message counts slots from 1, so index 3 reads as #4.
    EXPECT_EQ(errors.back(), "Load from gameplay settings prefab #4 failed.");

    // Back to slot 0 loads what it held; closing the screen stores the current values into the slot in use.
    world.Prefs().SetInt("a", 9);
    // Slot 3 ends with a==9 while the preference ends at 7, which needs the store to come before
    // the load. The other way round, slot 3 would receive the values just loaded from slot 0.
    tool.OnClickGameSettingsPresetSwitchButton(0);
    EXPECT_EQ(world.Prefs().GetInt("a", 0), 7);
    EXPECT_EQ(Dict().GetSettingsPreset(3).value_or(""), "a==9|b==0|f==0.7|s==x");
    world.Prefs().SetInt("b", 5);
    world.GetWorld().Destroy(object);
    EXPECT_EQ(Dict().GetSettingsPreset(0).value_or(""), "a==7|b==5|f==0.7|s==x");
    EXPECT_EQ(Tool::Instance, nullptr);
    // The key list outlives the tool, for the screens that store presets after it.
    EXPECT_EQ(Tool::SaveCurrentManagedSettingsToString(), "a==7|b==5|f==0.7|s==x");
}

TEST_F(PresetsTest, AStoredSlotOutsideTheRangeReadsAsTheFirst) {
    // 12 lies above the range and -2 below it, and both read as 0; 4 is the last slot and is
    // returned as stored.
    Dict().SetSettingsPresetUsingIndex(12);
    EXPECT_EQ(Tool::StoredSlotInUse(), 0);
    Dict().SetSettingsPresetUsingIndex(-2);
    EXPECT_EQ(Tool::StoredSlotInUse(), 0);
    Dict().SetSettingsPresetUsingIndex(4);
    EXPECT_EQ(Tool::StoredSlotInUse(), 4);
}

}  // namespace
}  // namespace zv::ui

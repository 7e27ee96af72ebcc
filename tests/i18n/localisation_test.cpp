/*
 * Drives Localisation as a whole over an in-memory table: construction builds the engine, Start
 * applies the configured language and stores it, and hot-update replies and the switcher then
 * change the texts that XLang reads.
 */
#include "i18n/localisation.h"

#include "engine/platform/preferences.h"
#include "engine/platform/settings.h"
#include "i18n/xlang.h"
#include "i18n_fixture.h"

namespace zv::i18n {
namespace {

TEST(LocalisationTest, StartsInTheSettingsLanguageAndTakesHotUpdates) {
    MemoryTextResources resources;
    resources.Put("translation.csv", testing::kFourLanguageTable);
    Preferences preferences;
    // The stored language and the locale passed below both point to Japanese, so ending in "en"
    // shows that the setting decides.
    preferences.SetString("language", "jp");
    const Settings settings(nlohmann::ordered_json{{"startLanguage", "en"}});
    Localisation localisation(resources, preferences, settings, nullptr, "ja_JP.UTF-8");
    EXPECT_EQ(localisation.Engine().Language(), "en-US");
    localisation.Start();
    EXPECT_EQ(localisation.Engine().Language(), "en");
    EXPECT_EQ(preferences.GetString("language"), "en");
    EXPECT_EQ(XLang::Lang.GuideMenu10(), "Menu");
    EXPECT_EQ(localisation.OnHotUpdateReply(R"({"data":{"en":{"guide_menu_10":"Main menu"}}})"),
              HotUpdateOutcome::Applied);
    EXPECT_EQ(XLang::Lang.GuideMenu10(), "Main menu");
    // The update held a text for "en" alone, so Japanese still reads the table's own.
    localisation.Switcher().SetLanguage(ELanguage::Japanese);
    EXPECT_EQ(XLang::Lang.GuideMenu10(), "メニュー");
}

TEST(LocalisationTest, WithoutTheSettingEveryLaunchStartsInSimplifiedChinese) {
    MemoryTextResources resources;
    resources.Put("translation.csv", testing::kFourLanguageTable);
    Preferences preferences;
    Localisation localisation(resources, preferences, Settings(), nullptr, "");
    localisation.Start();
    EXPECT_EQ(XLang::Lang.DialogTitleHint(), "提示");
}

}  // namespace
}  // namespace zv::i18n

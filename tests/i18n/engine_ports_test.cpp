/*
 * Checks the adapters that join the translation code to engine services: EnginePreferenceStore
 * over Preferences, and HttpWebGetter over the HTTP client. One test follows a switcher start down
 * to the preferences file, the other follows a refused address back up through FileHelper.
 */
#include "i18n/engine_ports.h"

#include "base/clock.h"
#include "engine/net/http_client.h"
#include "engine/platform/preferences.h"
#include "i18n/language_switcher.h"
#include "i18n/translation_engine.h"
#include "i18n/translation_error.h"
#include "i18n_fixture.h"

#include <filesystem>

namespace zv::i18n {
namespace {

TEST(EnginePortsTest, TheSwitcherStoresTheLanguageInTheDevicePreferences) {
    struct Table : testing::Sources {
        Table() { resources.Put("translation.csv", testing::kFourLanguageTable); }
    } sources;
    TranslationEngine engine(sources.Context(), EngineSetup{.format = ELangFormat::Csv, .csv = CsvSource{}});
    const auto file = std::filesystem::temp_directory_path() / "zv-i18n-engine-ports-preferences.json";
    // A file left by an interrupted run would otherwise be there when Preferences opens the path.
    std::filesystem::remove(file);
    Preferences preferences(file);
    preferences.SetString("language", "en");
    EnginePreferenceStore store(preferences);
    I18nLanguageSwitcher switcher(engine, store);
    switcher.Start(ELanguage::ChineseSimplified);
    EXPECT_EQ(preferences.GetString("language"), "zh");
    EXPECT_FALSE(preferences.Dirty());  // saved at once
    // A second Preferences on the same path shows that the value reached the disk.
    EXPECT_EQ(Preferences(file).GetString("language"), "zh");
    std::filesystem::remove(file);
}

TEST(EnginePortsTest, AWebAddressTheClientRefusesIsAClearError) {
    ManualClock clock;
    net::HttpClient client(clock);
    HttpWebGetter web(client);
    testing::CountingResources resources;
    int waits = 0;
    // The wait callback counts instead of sleeping, so the count below shows that the refusal
    // ended the read before the poll limit.
    FileHelper files(resources, &web, [&](double) { ++waits; });
    try {
        (void)files.Read("http://translations.example.com/translation.csv");  // plain http beyond loopback
        FAIL();
    } catch (const TranslationError& e) {
        EXPECT_FALSE(std::string(e.what()).empty());
    }
    EXPECT_LT(waits, FileHelper::kPollLimit);
}

}  // namespace
}  // namespace zv::i18n

#include "story/player/script_parser.h"
#include "story/road_fixture.h"
#include "story/scenes/story_scripts.h"

#include <gtest/gtest.h>

namespace zv::story {
namespace {

TEST(StoryScripts, EveryLanguageReadsTheSameStoriesInTheSameOrder) {
    std::vector<std::string> keys;
    for (const char* language : {"zh", "tc", "jp", "en"}) {
        const auto read = ReadStoryLanguage(language, testing_support::ReadFixture(
                                                          std::string("../../../assets/files/story/scripts/") + language + ".json"));
        ASSERT_TRUE(std::holds_alternative<StoryLanguage>(read)) << language;
        const StoryLanguage& list = std::get<StoryLanguage>(read);
        std::vector<std::string> these;
        for (const StoryScriptAsset& asset : list.assets) {
            these.push_back(asset.name);
            const ParsedScript script = ParseScript(asset.text);
            EXPECT_FALSE(script.error) << language << " " << asset.name << ": " << script.error.value_or("");
        }
        if (keys.empty()) keys = these;
        EXPECT_EQ(these, keys) << language;
    }
    EXPECT_FALSE(keys.empty());
    EXPECT_TRUE(std::holds_alternative<std::string>(ReadStoryLanguage("en", "[\"not an object\"]")));
    EXPECT_TRUE(std::holds_alternative<std::string>(ReadStoryLanguage("en", "{\"0-1\": 3}")));
}

}  // namespace
}  // namespace zv::story

/*
 * The shipped story files are checked against each other and against the catalogue, so a mistake
 * in the content shows up here and not in the middle of a story. Scripts go through the language
 * reader and, where clips matter, the script parser; the names found in them are then looked up in
 * the chapter maps, the character table or the list of sounds. Both readers return either a result
 * or an error text, so the tests check which one they hold before using it.
 */
#include "story/player/script_parser.h"
#include "story/road_fixture.h"
#include "story/player/story_scene_layout.h"
#include "story/scenes/story_scripts.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <regex>

namespace zv::story {
namespace {

TEST(StoryScripts, EveryLanguageReadsTheSameStoriesInTheSameOrder) {
    std::vector<std::string> keys;
    for (const char* language : {"zh", "tc", "jp", "en"}) {
        const auto read = ReadStoryLanguage(language, testing_support::ReadFixture(
                                                          std::string("../../../assets/files/story/scripts/") + language + ".json"));
        ASSERT_TRUE(std::holds_alternative<StoryLanguage>(read)) << language;
        // A reference into the result, which therefore has to stay a named variable while the loop
        // runs.
        const StoryLanguage& list = std::get<StoryLanguage>(read);
        std::vector<std::string> these;
        for (const StoryScriptAsset& asset : list.assets) {
            these.push_back(asset.name);
            const ParsedScript script = ParseScript(asset.text);
            EXPECT_FALSE(script.error) << language << " " << asset.name << ": " << script.error.value_or("");
        }
        // The first language read, zh, sets the list. The others must match it in order as well as
        // content, since whole vectors are compared.
        if (keys.empty()) keys = these;
        EXPECT_EQ(these, keys) << language;
    }
    EXPECT_FALSE(keys.empty());
    // An outer array and a script that is not a string must both come back as an error text.
    EXPECT_TRUE(std::holds_alternative<std::string>(ReadStoryLanguage("en", "[\"not an object\"]")));
    EXPECT_TRUE(std::holds_alternative<std::string>(ReadStoryLanguage("en", "{\"0-1\": 3}")));
}

// Every section on the chapters' maps, and every story the carnival and the night broadcast start, has a script in
// every language; portraits name characters and faces of the story character table.
TEST(StoryScripts, EveryStoryTheGameOpensHasAScriptWithKnownPortraits) {
    const auto read = ReadStoryLanguage("en", testing_support::ReadFixture("../../../assets/files/story/scripts/en.json"));
    ASSERT_TRUE(std::holds_alternative<StoryLanguage>(read));
    std::vector<std::string> names;
    for (const StoryScriptAsset& asset : std::get<StoryLanguage>(read).assets) names.push_back(asset.name);
    // Keys that no chapter map lists are added by hand; the map sections join them below.
    std::vector<std::string> wanted = {"DM-1", "DM-2", "DM-3", "DM-4"};
    for (int i = 0; i <= 8; ++i) wanted.push_back("SK-" + std::to_string(i));
    const auto story = nlohmann::json::parse(testing_support::ReadFixture("../../../assets/catalogue/story.json"));
    for (const char* kind : {"mainChapters", "sideChapters"}) {
        for (const auto& chapter : story.at(kind)) {
            for (const auto& point : chapter.at("map")) wanted.push_back(point.at("section").at("key").get<std::string>());
        }
    }
    // The check goes one way: a script that nothing here asks for is not an error.
    for (const std::string& key : wanted) {
        EXPECT_NE(std::find(names.begin(), names.end(), key), names.end()) << key;
    }
    const auto characters =
        nlohmann::json::parse(testing_support::ReadFixture("../../../assets/catalogue/story_characters.json"));
    for (const char* language : {"zh", "tc", "jp", "en"}) {
        const auto list = ReadStoryLanguage(language, testing_support::ReadFixture(
                                                          std::string("../../../assets/files/story/scripts/") + language + ".json"));
        ASSERT_TRUE(std::holds_alternative<StoryLanguage>(list));
        for (const StoryScriptAsset& asset : std::get<StoryLanguage>(list).assets) {
            // "Tachie ON mira calm L" gives mira as the character and calm as the face. Lines with
            // fewer words, such as "Tachie off", do not match. The regex needs a name of its own
            // because the iterator keeps a pointer to it.
            const std::regex tachie(R"(Tachie (?:ON|ONRADIO|ADD) (\S+) (\S+) (\S+))");
            for (auto it = std::sregex_iterator(asset.text.begin(), asset.text.end(), tachie); it != std::sregex_iterator(); ++it) {
                const std::string who = (*it)[1], face = (*it)[2];
                const auto found = std::find_if(characters.at("characters").begin(), characters.at("characters").end(),
                                                [&](const auto& c) { return c.at("name") == who; });
                // Has to be fatal, as the next line reads through the iterator. An unknown face
                // further down is only noted, so one run lists them all up to the first unknown
                // character.
                ASSERT_NE(found, characters.at("characters").end()) << language << " " << asset.name << ": " << who;
                const auto& variants = found->at("variants");
                EXPECT_TRUE(std::any_of(variants.begin(), variants.end(), [&](const auto& v) { return v.at("name") == face; }))
                    << language << " " << asset.name << ": " << who << " " << face;
            }
        }
    }
}

// The shipped character table reads whole, portraits and faces by name; broken tables give an error, not a table.
TEST(StoryScripts, TheCharacterTableReadsAndBrokenOnesAreRefused) {
    // The message takes the error text out of the result, which would throw if a table were held;
    // it is evaluated only when the check fails.
    const auto read = ReadStoryCharacters(testing_support::ReadFixture("../../../assets/catalogue/story_characters.json"));
    ASSERT_TRUE(std::holds_alternative<StoryCharacterMeta>(read)) << std::get<std::string>(read);
    const StoryCharacterMeta& table = std::get<StoryCharacterMeta>(read);
    const auto vuderi = std::find_if(table.characters.begin(), table.characters.end(),
                                     [](const auto& c) { return c.name == "vuderi"; });
    ASSERT_NE(vuderi, table.characters.end());
    EXPECT_EQ(vuderi->basic, "story/portrait/vuderi/basic");
    // Guards the access to index 1 below. Variants are expected in the order of the file.
    ASSERT_GE(vuderi->variants.size(), 2u);
    EXPECT_EQ(vuderi->variants[1].name, "smile");
    EXPECT_EQ(vuderi->variants[1].face, "story/portrait/vuderi/face_smile");
    EXPECT_FLOAT_EQ(table.log.scaling, 0.5f);
    EXPECT_EQ(table.log.basicW, "story/portrait/log/basic_w");
    // In turn: an outer array, characters as an object, a character without a name, scaling as
    // text, a variant that is a number, log as a number, and JSON that breaks off.
    for (const char* broken : {"[]", "{\"characters\": {}}", "{\"characters\": [{\"basic\": \"x\"}]}",
                               "{\"characters\": [{\"name\": \"a\", \"scaling\": \"big\"}]}",
                               "{\"characters\": [{\"name\": \"a\", \"variants\": [1]}]}", "{\"log\": 3}", "{"}) {
        EXPECT_TRUE(std::holds_alternative<std::string>(ReadStoryCharacters(broken))) << broken;
    }
}

// Every music and sound a script names is one the story scene offers, made from a source of the content build; and
// every story has music of its own.
TEST(StoryScripts, EverySoundAScriptNamesIsOfferedAndHasASource) {
    const std::map<std::string, std::string>& offered = StorySoundAddresses();
    const std::filesystem::path assets = std::filesystem::path(ZV_STORY_FIXTURES) / "../../../assets";
    for (const auto& [key, address] : offered) {
        // The part before the first slash is the folder and also decides the ending: music/x is
        // made from music/x.score, while x in another folder needs x.sfx.
        const auto slash = address.find('/');
        ASSERT_NE(slash, std::string::npos) << address;
        const std::string folder = address.substr(0, slash), name = address.substr(slash + 1);
        const std::filesystem::path source =
            assets / folder / (name + (folder == "music" ? ".score" : ".sfx"));
        EXPECT_TRUE(std::filesystem::exists(source)) << key << ": " << source;
    }
    for (const char* language : {"zh", "tc", "jp", "en"}) {
        const auto list = ReadStoryLanguage(language, testing_support::ReadFixture(
                                                          std::string("../../../assets/files/story/scripts/") + language + ".json"));
        ASSERT_TRUE(std::holds_alternative<StoryLanguage>(list));
        for (const StoryScriptAsset& asset : std::get<StoryLanguage>(list).assets) {
            const ParsedScript script = ParseScript(asset.text);
            bool music = false;
            for (const Clip& clip : script.clips) {
                // Stays empty for clips that are neither music nor sound, and these skip the
                // lookup below.
                std::string key;
                if (const auto* se = std::get_if<PlaySEClip>(&clip)) key = se->SEKey;
                if (const auto* bgm = std::get_if<PlayBGMClip>(&clip)) {
                    key = bgm->BGMKey;
                    music = true;
                }
                if (!key.empty()) {
                    EXPECT_TRUE(offered.contains(key)) << language << " " << asset.name << ": " << key;
                }
            }
            // One PlayBGM anywhere in the script is enough; sound effects do not count.
            EXPECT_TRUE(music) << language << " " << asset.name;
        }
    }
}

}  // namespace
}  // namespace zv::story

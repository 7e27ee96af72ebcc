/*
 * Feeds hand-written catalogue files to ReadSources, without running a whole build, and checks the
 * records it derives or the faults it reports. The accepting cases read values from the returned
 * records. The refusing cases put many mistakes into one tree and search the single exception's
 * text for each, which shows that reading goes on after the first fault. Files written earlier in
 * a test stay in its folder, so later reads in that test still resolve names against them.
 */
#include <gtest/gtest.h>

#include "packs/build/content_error.h"
#include "packs/build/sources.h"
#include "temp_folder.h"

namespace zv::packs {
namespace {

using testing::TempFolder;
using Json = nlohmann::ordered_json;

// Writes the text as the only source this helper adds, reads the whole assets folder and returns
// the shipped story record. The record is copied out because sources ends with the call.
Json StoryOf(const TempFolder& folder, std::string_view story) {
    folder.Write("assets/catalogue/story.json", story);
    const Sources sources = ReadSources(folder.Path() / "assets", {});
    return sources.records.at("meta/story");
}

// Covers the fields derived for reward levels: the running sum, the map point with its boss, and
// the default coins.
TEST(Catalogue, RewardLevelsTakeTheirSumsAndMapPointsInOrder) {
    TempFolder folder;
    const Json story = StoryOf(folder, R"({"mainChapters": [{"key": "chapter4",
      "map": [{"section": {"key": "4-6"}, "bossType": "Killer"},
              {"section": {"key": "4-7"}, "bossType": "None"},
              {"section": {"key": "4-8"}, "bossType": "SpecialObs"}],
      "rewardLevels": [{"guid": "g1", "rewardType": "StorySection", "requiredExplore": 1000},
                       {"guid": "g2", "rewardType": "DataParticle", "requiredExplore": 1500},
                       {"guid": "g3", "rewardType": "StorySection", "requiredExplore": 500},
                       {"guid": "g4", "rewardType": "StorySection"},
                       {"guid": "g5", "rewardType": "StorySection", "requiredExplore": 0}]}]})");
    const Json& levels = story["mainChapters"][0]["rewardLevels"];
    // The sums run 1000, 1000 + 1500 = 2500, 2500 + 500 = 3000, then 4000 twice. The fourth level
    // gives no requiredExplore and counts as 1000, while the explicit 0 of the fifth adds nothing.
    // DataParticle gets no map point. In this table no level takes 4-7, the fourth repeats 4-8,
    // and the fifth is left without a point although it is a StorySection.
    const std::vector<std::tuple<int, std::string, std::string>> expected = {
        {1000, "4-6", "Killer"}, {2500, "", "None"}, {3000, "4-8", "SpecialObs"}, {4000, "4-8", "SpecialObs"}, {4000, "", "None"},
    };
    // Stops here on a wrong size, since the loop indexes levels by the rows of the table.
    ASSERT_EQ(levels.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(levels[i]["cumsumExplore"].get<int>(), std::get<0>(expected[i])) << i;
        EXPECT_EQ(levels[i]["poiKey"].get<std::string>(), std::get<1>(expected[i])) << i;
        EXPECT_EQ(levels[i]["bossType"].get<std::string>(), std::get<2>(expected[i])) << i;
        // None of the five levels gives numCoins, so this is the default.
        EXPECT_EQ(levels[i]["numCoins"].get<int>(), 1000) << i;
    }
    // The source has no side chapters; the record still carries the field, as an empty array.
    EXPECT_EQ(story["sideChapters"], Json::array());
}

// Each mistake below stands in the same folder, and one exception has to carry all eleven
// messages. Reward levels are counted from 1 in them, so the second prelude's repeated guid is at
// level 1 and its Treasure at level 2. Guids are compared across chapters, not just within one.
TEST(Catalogue, RefusesRepeatedKeysAndGuidsAndUnknownNames) {
    TempFolder folder;
    folder.Write("assets/catalogue/story.json", R"({"mainChapters": [
      {"key": "prelude", "map": [{"section": {"key": "0-1"}}], "rewardLevels": [{"guid": "same"}]},
      {"key": "prelude", "map": [{"section": {"key": "0-1"}}], "unlockChapterRequirementType": "AfterLunch",
       "rewardLevels": [{"guid": "same"}, {"rewardType": "Treasure", "guid": "other"}]}]})");
    // The first album has a wrong type of its own, the second a wrong type in its contents, so
    // both levels are checked.
    folder.Write("assets/catalogue/albums.json", R"([{"scopedId": "all", "type": "EveryAlbum"},
      {"scopedId": "two", "type": "SingleAlbum", "arrangedPlayableContents": [{"type": "Bundle"}]}])");
    // Voices are lists of clip names for each occasion. The result entry is a plain string and
    // must be faulted for its shape, not looked up as a clip.
    folder.Write("assets/catalogue/skins.json", R"([{"id": "vuderi/default"}, {"id": "vuderi/default"}, {"name": "no id"},
      {"id": "vuderi/update", "voices": {"menu": ["menu_01", "menu_02"], "result": "result_best"}}])");
    // A clip is found under character/voice, then the skin's id, then its name. This file supplies
    // menu_01, which leaves menu_02 as the one absent clip.
    folder.Write("assets/sounds/character/voice/vuderi/update/menu_01.sfx", "length 0.2\nlayer sine freq=880 decay=0.1\n");
    try {
        (void)ReadSources(folder.Path() / "assets", {});
        FAIL() << "accepted";
    } catch (const ContentRefused& refused) {
        // The text joins the faults of all files. Searching it for fragments leaves their order
        // open and allows further faults.
        const std::string text = refused.what();
        for (const char* wanted : {"catalogue/story.json: chapter 'prelude' is listed twice",
                                   "catalogue/story.json: chapter 'prelude', reward level 1: guid 'same' is used twice",
                                   "catalogue/story.json: chapter 'prelude', reward level 2: unknown rewardType",
                                   "catalogue/story.json: chapter 'prelude': unknown unlockChapterRequirementType",
                                   "catalogue/story.json: section '0-1' is on two maps, or twice on one",
                                   "catalogue/albums.json: album 'all': unknown type",
                                   "catalogue/albums.json: album 'two': unknown content type",
                                   "catalogue/skins.json: skin 'vuderi/default' is listed twice",
                                   "catalogue/skins.json: every skin needs an 'id'",
                                   "skin 'vuderi/update': no voice character/voice/vuderi/update/menu_02",
                                   "skin 'vuderi/update': voices 'result' is not a list"}) {
            EXPECT_NE(text.find(wanted), std::string::npos) << wanted << "\n" << text;
        }
    }
}

// Reads a valid relic file first and then a broken one in the same folder, so the second read
// differs only by relics.json.
TEST(Catalogue, RelicsNameTheirPicturesFramesAndChapters) {
    TempFolder folder;
    // A picture is named by its path below art without the extension: this file becomes relic/box.
    folder.Write("assets/art/relic/box.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'/>");
    folder.Write("assets/catalogue/story.json", R"({"sideChapters": [{"key": "side_a"}]})");
    // Four entries in both lists, one picture for each rarity.
    const std::string frames = R"("backFrames": ["relic/box", "relic/box", "relic/box", "relic/box"], "frontFrames": ["relic/box", "relic/box", "relic/box", "relic/box"])";
    // The first relic enters through a side chapter listed in story.json. The second names
    // carnival, which that file does not list, and is accepted all the same.
    folder.Write("assets/catalogue/relics.json", "{" + frames + R"(, "relics": [
      {"id": "music_box", "rarity": "Purple", "sprite": "relic/box", "enterChapterId": "side_a"},
      {"id": "weilan_device", "rarity": "Gold", "sprite": "relic/box", "enterChapterId": "carnival"}]})");
    EXPECT_EQ(ReadSources(folder.Path() / "assets", {}).records.at("meta/relics")["relics"].size(), 2u);

    // The picture box.svg and chapter side_a are still there from above, so only the names meant
    // to fail do: relic/gone, relic/none and side_b. The single back frame falls short of the four
    // needed, and the third relic repeats the id of the second.
    folder.Write("assets/catalogue/relics.json", R"({"backFrames": ["relic/box"], "frontFrames": ["relic/box", "relic/box", "relic/box", "relic/gone"],
      "relics": [{"id": "lucky_coin", "sprite": "relic/box", "enterChapterId": "side_a"},
                 {"id": "music_box", "rarity": "Silver", "sprite": "relic/none", "enterChapterId": "side_b"},
                 {"id": "music_box", "sprite": "relic/box", "enterChapterId": "side_a"}]})");
    try {
        (void)ReadSources(folder.Path() / "assets", {});
        FAIL() << "accepted";
    } catch (const ContentRefused& refused) {
        const std::string text = refused.what();
        for (const char* wanted : {"'backFrames' needs one picture per rarity", "frontFrames: picture \"relic/gone\"",
                                   "relic 'lucky_coin': not a relic", "relic 'music_box': unknown rarity",
                                   "relic 'music_box': picture \"relic/none\"", "relic 'music_box': unknown chapter 'side_b'",
                                   "relic 'music_box': listed twice"}) {
            EXPECT_NE(text.find(wanted), std::string::npos) << wanted << "\n" << text;
        }
    }
}

// Checks the pictures of story characters, of their faces and of the log, again with a valid file
// first.
TEST(Catalogue, StoryPortraitsNamePicturesThatShip) {
    TempFolder folder;
    folder.Write("assets/art/story/a.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'/>");
    // An empty face is allowed for a variant, as calm shows.
    folder.Write("assets/catalogue/story_characters.json", R"({
      "characters": [{"name": "mira", "basic": "story/a", "variants": [{"name": "calm", "face": ""}, {"name": "smile", "face": "story/a"}]}],
      "log": {"basicB": "story/a", "basicW": "story/a", "variants": [{"name": "happy", "face": "story/a"}]}})");
    EXPECT_EQ(ReadSources(folder.Path() / "assets", {}).records.at("meta/story_characters")["characters"].size(), 1u);

    // The second mira has a picture that exists, so its one fault is the repeated name. The log
    // leaves out basicW, which is reported as the empty picture name: unlike a face, this field
    // may not be blank.
    folder.Write("assets/catalogue/story_characters.json", R"({
      "characters": [{"name": "mira", "basic": "story/b", "variants": [{"name": "smile", "face": "story/c"}]}, {"name": "mira", "basic": "story/a"}],
      "log": {"basicB": "story/a"}})");
    try {
        (void)ReadSources(folder.Path() / "assets", {});
        FAIL() << "accepted";
    } catch (const ContentRefused& refused) {
        const std::string text = refused.what();
        for (const char* wanted : {"story character 'mira': picture \"story/b\"", "story character 'mira', face 'smile': picture \"story/c\"",
                                   "story character 'mira': needs a name of its own", "the log's basicW: picture \"\""}) {
            EXPECT_NE(text.find(wanted), std::string::npos) << wanted << "\n" << text;
        }
    }
}

}  // namespace
}  // namespace zv::packs

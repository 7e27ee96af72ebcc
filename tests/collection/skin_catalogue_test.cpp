/*
 * Checks how ReadSkinCatalogue turns JSON text into skins, voice entries and fault messages, and
 * that the shipped table keeps the rules the game relies on. The first tests feed small inline
 * tables, one well formed, one with faulty records and one that is not JSON. The others read the
 * real skins.json, found relative to the folder in ZV_TEST_DATA, and check its ids, voices and
 * picture keys. Faults come back as data in the result; logging them and putting a fallback skin
 * in place is left to TakeSkinsOrFallback.
 */
#include "collection/skins/skin_catalogue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

#include "log_capture.h"

namespace zv {
namespace {

using ::testing::ElementsAre;

TEST(SkinCatalogue, ReadsEveryFieldByName) {
    const SkinCatalogue table = ReadSkinCatalogue(std::string(R"([
      {"id": "yun/default", "isAwaken": true, "avatar": "av", "scale43": 0.5, "scale169": 2,
       "positionDelta": [1, 2], "battlePositionOffset": [-3, 4.5], "baseLayers": ["b1", "", "b3"],
       "altBaseLayers": ["a1"], "overlays": {"default": "ovd", "AA+": "ovaap", "D": "ovd2"},
       "altBaseOverrides": {"INF": "alt"}, "overrideIllustrator": "Someone",
       "voices": {"menu": ["m1"], "result": ["r0", "r1"]}},
      {"id": "yun/best", "bestSkin": [{"comment": "c", "onConditions": ["All", "A+"], "applySprites": ["x", "y"]}],
       "shikaLayers": [{"shikaEnums": ["Random", "All"], "applySprites": ["z"]}]}
    ])"));
    // The text after << is evaluated only when the assertion fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(table.faults.empty()) << table.faults.front();
    ASSERT_EQ(table.skins.size(), 2u);
    const Skin& yun = table.skins[0];
    EXPECT_TRUE(yun.isAwaken);
    EXPECT_EQ(yun.avatar, "av");
    EXPECT_FLOAT_EQ(yun.scale43, 0.5f);
    EXPECT_FLOAT_EQ(yun.scale169, 2.0f);
    EXPECT_EQ(yun.battlePositionOffset, glm::vec2(-3.0f, 4.5f));
    EXPECT_EQ(yun.baseLayer1.key, "b1");
    // An empty key in the list keeps its place: the second layer has no valid key, and "b3" still
    // belongs to the third.
    EXPECT_FALSE(yun.baseLayer2.KeyValid());
    EXPECT_EQ(yun.altBaseLayer1.key, "a1");
    EXPECT_EQ(yun.ovDefault.key, "ovd");
    // Grades are spelled in the table as players see them, so "AA+" has to land in the slot of
    // Grade::AAPlus and "INF" in that of Grade::Infinity.
    EXPECT_EQ(yun.overlays[size_t(Grade::AAPlus)].key, "ovaap");
    EXPECT_EQ(yun.overlays[size_t(Grade::D)].key, "ovd2");
    EXPECT_EQ(yun.altBaseOverrides.byGrade[size_t(Grade::Infinity)].key, "alt");
    // No field sets this flag in the JSON. It follows from whether the record has a "bestSkin"
    // list.
    EXPECT_FALSE(yun.useBestSkin);
    const Skin& best = table.skins[1];
    EXPECT_TRUE(best.useBestSkin);
    ASSERT_EQ(best.bestSkin.layers.size(), 1u);
    EXPECT_THAT(best.bestSkin.layers[0].onConditions, ElementsAre(SkinCondition::All, SkinCondition::APlus));
    EXPECT_THAT(best.shikaLayers[0].shikaEnums, ElementsAre(ShikaEnum::Random, ShikaEnum::All));
    // Just the first record has voices, so there is one entry for two skins. The lists do not run
    // in parallel and are joined through SkinID.
    ASSERT_EQ(table.voices.size(), 1u);
    EXPECT_EQ(table.voices[0].SkinID, "yun/default");
    EXPECT_THAT(table.voices[0].VoiceAddrIDResult, ElementsAre("r0", "r1"));
}

// One bad field drops its whole record, and reading goes on with the next. Of eight records six
// are faulty, so two skins remain, and the faults keep the order of the table.
TEST(SkinCatalogue, AFaultyRecordIsReportedAndTheRestKept) {
    const SkinCatalogue table = ReadSkinCatalogue(std::string(R"([
      {"id": "a/ok"},
      {"id": "a/grade", "overlays": {"S": "x"}},
      {"id": "a/scale", "scale43": "big"},
      {"id": "a/layers", "baseLayers": ["1", "2", "3", "4"]},
      {"id": "a/condition", "bestSkin": [{"onConditions": ["Sometimes"]}]},
      {"name": "no id"},
      {"id": "a/voices", "voices": {"menu": "m1"}},
      {"id": "a/last"}
    ])"));
    ASSERT_EQ(table.skins.size(), 2u);
    EXPECT_EQ(table.skins[0].name, "a/ok");
    EXPECT_EQ(table.skins[1].name, "a/last");
    // The record with the wrong voice type leaves neither a skin nor a voice entry behind.
    EXPECT_TRUE(table.voices.empty());
    // A record without an id is named by its position counted from one: it stands at index 5 and
    // is reported as "skin 6".
    EXPECT_THAT(table.faults, ElementsAre("skin 'a/grade': 'overlays': unknown grade 'S'",
                                          "skin 'a/scale': 'scale43' must be a number",
                                          "skin 'a/layers': 'baseLayers' holds at most 3 keys",
                                          "skin 'a/condition': 'onConditions': unknown value 'Sometimes'",
                                          "skin 6: needs an 'id'", "skin 'a/voices': 'menu' must be a list of texts"));
}

// SkinManager refuses an empty list, so a table that cannot be read must still yield one skin. The
// reader stores the fault without the "Skin table: " prefix seen in the log.
TEST(SkinCatalogue, AnUnreadableTableStillGivesAFallbackSkin) {
    zv::testing::LogCapture log;
    SkinCatalogue broken = ReadSkinCatalogue(std::string("{not json"));
    const std::vector<Skin> skins = TakeSkinsOrFallback(broken);
    ASSERT_EQ(skins.size(), 1u);
    EXPECT_EQ(skins[0].name, kFallbackSkinId);
    EXPECT_THAT(log.errors, ElementsAre("Skin table: the skin table is not valid JSON"));
}

TEST(SkinCatalogue, TheShippedTableReadsWhole) {
    const char* root = std::getenv("ZV_TEST_DATA");
    // Building a std::string from a null pointer is undefined, so the variable must be checked
    // before the path is made.
    ASSERT_TRUE(root);
    std::ifstream file(std::string(root) + "/../../assets/catalogue/skins.json", std::ios::binary);
    ASSERT_TRUE(file);
    const SkinCatalogue table = ReadSkinCatalogue(std::string(std::istreambuf_iterator<char>(file), {}));
    EXPECT_TRUE(table.faults.empty()) << table.faults.front();
    ASSERT_GE(table.skins.size(), 2u);
    EXPECT_EQ(table.skins[0].name, kFallbackSkinId);  // the registry's fallback comes first
    std::set<std::string> ids;
    // insert() reports false for an id already in the set, so a duplicate fails here under its own
    // name.
    for (const Skin& skin : table.skins) EXPECT_TRUE(ids.insert(skin.name).second) << skin.name;
    // The skins every player owns, and the one an observatory condition asks for.
    for (const char* id : {"vuderi/update", "yun/default", "zorv/default"}) EXPECT_TRUE(ids.contains(id)) << id;
    for (const VoiceEntry& entry : table.voices) {
        EXPECT_TRUE(ids.contains(entry.SkinID)) << entry.SkinID;
        EXPECT_GE(entry.VoiceAddrIDResult.size(), 5u) << entry.SkinID;  // the new-best line and four clear kinds
    }
}

TEST(SkinCatalogue, TheDrawnSkinsNameOnlyPicturesThatShip) {
    const char* root = std::getenv("ZV_TEST_DATA");
    ASSERT_TRUE(root);
    const std::string assets = std::string(root) + "/../../assets/";
    std::ifstream file(assets + "catalogue/skins.json", std::ios::binary);
    SkinCatalogue table = ReadSkinCatalogue(std::string(std::istreambuf_iterator<char>(file), {}));
    int checked = 0;
    for (Skin& skin : table.skins) {
        // The avatar is a plain key outside Traverse(), so it is added by hand. An empty avatar
        // would look for "files/.png" and fail, while empty layer keys are left out by Traverse()
        // itself.
        std::vector<std::string> keys{skin.avatar};
        for (const SpriteRef* ref : skin.Traverse()) keys.push_back(ref->key);
        for (const std::string& key : keys) {
            // A picture ships as a PNG under files/ or is drawn from its SVG under art/ by the content build.
            const bool ships = std::ifstream(assets + "files/" + key + ".png").good() || std::ifstream(assets + "art/" + key + ".svg").good();
            EXPECT_TRUE(ships) << skin.name << ": " << key;
            ++checked;
        }
    }
    // Without this bound the test would pass on a table that could not be opened, as the loop
    // would have nothing to check. Keys that occur repeatedly are counted each time.
    EXPECT_GT(checked, 30);
}

}  // namespace
}  // namespace zv

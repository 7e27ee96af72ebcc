/*
 * Tests the skin rules that need no scene: naming, scale, overlay choice, preloading, the layer
 * plan and the SkinManager's lookups. A Skin holds sprite keys and handles, PlanSkinPicture picks
 * which of them are drawn for a condition, and SkinManager decides which skin is current and which
 * stay loaded. Results are mostly compared as ordered key lists, since the order of the layers is
 * part of the rule. The manager tests use a save of their own, so nothing carries over between
 * them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "collection/skins/skin_layers.h"
#include "collection/skins/skin_manager.h"
#include "core/save/save_state.h"
#include "core/save/storage_service.h"
#include "fake_assets.h"
#include "log_capture.h"

namespace zv {
namespace {

using ::testing::ElementsAre;
using zv::testing::FakeSprites;
using zv::testing::LogCapture;

Skin Named(std::string name) {
    Skin skin;
    skin.name = std::move(name);
    return skin;
}

// A null pointer in the list shows up as "(none)" instead of crashing the test.
std::vector<std::string> Keys(const std::vector<SpriteRef*>& refs) {
    std::vector<std::string> keys;
    for (const SpriteRef* ref : refs) keys.push_back(ref ? ref->key : "(none)");
    return keys;
}

// The transparent std::less<> lets the map be searched with a string_view without making a string
// first.
class MapTexts final : public SkinTexts {
public:
    explicit MapTexts(std::map<std::string, std::string, std::less<>> words) : words_(std::move(words)) {}
    bool Exists(std::string_view key) const override { return words_.contains(key); }
    std::string Item(std::string_view key) const override {
        const auto found = words_.find(key);
        return found == words_.end() ? std::string() : found->second;
    }

private:
    std::map<std::string, std::string, std::less<>> words_;
};

TEST(Skin, NamesAndKeys) {
    const MapTexts texts({{"character_name_vuderi", "Vuderi"},
                          {"skin_postfix_awaken", "·Awake"},
                          {"skin_name_override_vuderi_update", "Vuderi Update"},
                          {"skin_comment_vuderi_update", "Freshly patched."}});
    Skin plain = Named("vuderi/default");
    plain.isAwaken = true;
    EXPECT_EQ(plain.CharacterID(), "vuderi");
    // Without an override the name is the character's name plus the awaken postfix. An override
    // text, as for the update skin below, takes the place of the name.
    EXPECT_EQ(plain.DisplayName(texts), "Vuderi·Awake");
    EXPECT_EQ(plain.DisplayNameRich(texts), "Vuderi <size=24>·Awake</size>");
    EXPECT_EQ(plain.DisplayComment(texts), "");
    const Skin update = Named("vuderi/update");
    EXPECT_EQ(update.OverrideTKey(), "skin_name_override_vuderi_update");
    EXPECT_EQ(update.DisplayName(texts), "Vuderi Update");
    EXPECT_EQ(update.DisplayComment(texts), "Freshly patched.");
    // An id with no slash is its own character id, and in text keys every slash becomes an
    // underscore.
    EXPECT_EQ(Named("loner").CharacterID(), "loner");
    EXPECT_EQ(Named("a/b/c").CommentTKey(), "skin_comment_a_b_c");
}

TEST(Skin, ScaleFollowsTheScreenShapeBetweenItsBounds) {
    Skin skin;
    skin.scale43 = 1.0f;
    skin.scale169 = 2.0f;
    EXPECT_FLOAT_EQ(skin.GetScale(2.0f), 2.0f);
    EXPECT_FLOAT_EQ(skin.GetScale(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(skin.GetScale(1.5555f), 1.5f);
    EXPECT_FLOAT_EQ(skin.GetScale(1.333f), 1.0f);
}

TEST(Skin, OverlayOfAScoreFallsToTheNearestLowerGrade) {
    Skin skin;
    skin.ovDefault.key = "ov/default";
    EXPECT_EQ(skin.GetOverlayByScore(1010000).key, "ov/default");  // no grade overlay at all
    skin.overlays[size_t(Grade::A)].key = "ov/a";
    skin.overlays[size_t(Grade::InfinityPlus)].key = "ov/infplus";
    struct Case {
        int score;
        const char* overlay;
    };
    // The cases sit on the edges: 1009000 is the first score of the top grade, and 1008999 already
    // falls back to A because no grade between has an overlay. 900000 is the first A, so 899999
    // finds nothing lower and takes the default.
    for (const Case c : {Case{985000, "ov/a"}, Case{1009000, "ov/infplus"}, Case{1008999, "ov/a"},
                         Case{900000, "ov/a"}, Case{899999, "ov/default"}, Case{-5, "ov/default"}}) {
        EXPECT_EQ(skin.GetOverlayByScore(c.score).key, c.overlay) << c.score;
    }
    skin.altBaseOverrides.byGrade[size_t(Grade::AAA)].key = "alt/aaa";
    EXPECT_EQ(skin.altBaseOverrides.GetOverlayByScore(995000)->key, "alt/aaa");
    // AAA starts at 980000, so 979999 is one point short. Overrides have no default, and callers
    // must expect a null pointer.
    EXPECT_EQ(skin.altBaseOverrides.GetOverlayByScore(979999), nullptr);
}

TEST(Skin, TraversalPreloadAndUnload) {
    Skin skin = Named("vuderi/default");
    skin.baseLayer3.key = "b3";
    skin.baseLayer1.key = "b1";
    skin.ovDefault.key = "ovd";
    skin.overlays[size_t(Grade::D)].key = "ovD";
    skin.altBaseOverrides.byGrade[0].key = "alt0";
    // The order follows the slots and not the order of assignment: bases, grade overlays, the
    // default overlay, then overrides. Slots with an empty key are left out.
    EXPECT_THAT(Keys(skin.Traverse()), ElementsAre("b1", "b3", "ovD", "ovd", "alt0"));

    FakeSprites sprites;
    skin.Preload(sprites);
    skin.Preload(sprites);  // once only
    EXPECT_THAT(sprites.loads, ElementsAre("b1", "b3", "ovD", "ovd", "alt0"));
    EXPECT_TRUE(skin.baseLayer1.HandleValid());
    // Unloading drops the handles and the loaded mark, so the next Preload asks for all five
    // again, which makes ten requests in total.
    skin.Unload();
    EXPECT_FALSE(skin.isLoaded);
    EXPECT_FALSE(skin.baseLayer1.HandleValid());
    skin.Preload(sprites);
    EXPECT_EQ(sprites.loads.size(), 10u);

    // A grade-conditioned skin loads its layers, the overrides, its side-event layers, then the overrides again.
    Skin best = Named("yun/best");
    best.useBestSkin = true;
    best.baseLayer1.key = "ignored";
    // The empty key is skipped just as in a plain skin, and baseLayer1 is not visited because
    // useBestSkin is set.
    best.bestSkin.layers = {{"", {SkinCondition::All}, {{"l1", {}}, {"", {}}}}, {"", {SkinCondition::A}, {{"l2", {}}}}};
    best.shikaLayers = {{"", {ShikaEnum::Burn}, {{"s1", {}}}}};
    best.altBaseOverrides.byGrade[3].key = "alt3";
    EXPECT_THAT(Keys(best.Traverse()), ElementsAre("l1", "l2", "alt3", "s1", "alt3"));
}

TEST(SkinLayers, PlainSkinDrawsAtMostFourLayers) {
    Skin skin;
    skin.baseLayer1.key = "b1";
    skin.baseLayer3.key = "b3";
    skin.ovDefault.key = "ovd";
    // The arguments after the skin are the overlay, the alternate flag, the second-base override
    // and the condition. The empty second base leaves no gap in the result.
    EXPECT_THAT(Keys(PlanSkinPicture(skin, &skin.ovDefault, false, nullptr, SkinCondition::Default).layers),
                ElementsAre("b1", "b3", "ovd"));
    // The alternate flag with an empty alternate keeps the first base.
    EXPECT_THAT(Keys(PlanSkinPicture(skin, &skin.ovDefault, true, nullptr, SkinCondition::Default).layers),
                ElementsAre("b1", "b3", "ovd"));
    skin.altBaseLayer1.key = "a1";
    skin.altBaseLayer2.key = "a2";
    skin.baseLayer2.key = "b2";
    // The alternates replace the first two bases, the third stays, and a null overlay adds no
    // layer.
    EXPECT_THAT(Keys(PlanSkinPicture(skin, nullptr, true, nullptr, SkinCondition::Default).layers),
                ElementsAre("a1", "a2", "b3"));
    // A given second-base override wins whatever the flag.
    SpriteRef override{"o2", {}};
    for (const bool alt : {false, true}) {
        EXPECT_EQ(Keys(PlanSkinPicture(skin, nullptr, alt, &override, SkinCondition::Default).layers)[1], "o2");
    }
    // An override that is given but has an empty key counts as none, so the ordinary second base
    // is drawn.
    SpriteRef emptyOverride;
    EXPECT_EQ(Keys(PlanSkinPicture(skin, nullptr, false, &emptyOverride, SkinCondition::Default).layers)[1], "b2");
}

TEST(SkinLayers, GradeConditionedSkinDrawsOnlyMatchingLayers) {
    Skin skin;
    skin.useBestSkin = true;
    skin.baseLayer1.key = "never";
    skin.bestSkin.layers = {{"body", {SkinCondition::All}, {{"body", {}}}},
                            {"smile", {SkinCondition::A, SkinCondition::B}, {{"smile", {}}, {"blush", {}}}},
                            {"calm", {SkinCondition::Default}, {{"calm", {}}}}};
    SpriteRef overlay{"ov", {}};
    // The overlay, the flag and the override are all given here and have no effect: a
    // grade-conditioned skin draws from its own layers.
    EXPECT_THAT(Keys(PlanSkinPicture(skin, &overlay, true, &overlay, SkinCondition::Default).layers),
                ElementsAre("body", "calm"));
    // 905000 is an A. "All" matches any condition, and "smile" needs just one of its two to match,
    // bringing both its sprites; "calm" is for Default and drops out.
    EXPECT_THAT(Keys(PlanSkinPicture(skin, &overlay, false, nullptr, ConditionOfScore(905000)).layers),
                ElementsAre("body", "smile", "blush"));
}

TEST(SkinLayers, ConditionsAndOffsets) {
    EXPECT_EQ(ConditionOfScore(1009000), SkinCondition::InfPlus);
    EXPECT_EQ(ConditionOfScore(0), SkinCondition::D);
    // A score below zero is treated as the lowest grade.
    EXPECT_EQ(ConditionOfScore(-1), SkinCondition::D);
    EXPECT_EQ(ConditionOfScore(980000), SkinCondition::Aaa);
    Skin skin;
    skin.positionDelta = {1, 2};
    skin.battlePositionOffset = {3, 4};
    // The battle offset applies to "RankScenes" with the flag false; the other two combinations
    // give positionDelta.
    EXPECT_EQ(SkinLayerOffset(skin, "RankScenes", false), glm::vec2(3, 4));
    EXPECT_EQ(SkinLayerOffset(skin, "RankScenes", true), glm::vec2(1, 2));
    EXPECT_EQ(SkinLayerOffset(skin, "Menu", false), glm::vec2(1, 2));
}

class SkinManagerTest : public ::testing::Test {
protected:
    SaveState save_;
    StorageService service_{&save_};

    // "vuderi/update" is listed at index 1 and again at index 3, so tests can tell which of the
    // two a lookup or a purge touched.
    static std::vector<Skin> Table() {
        std::vector<Skin> skins;
        for (const char* id : {"vuderi/default", "vuderi/update", "yun/default", "vuderi/update"}) {
            skins.push_back(Named(id));
            skins.back().baseLayer1.key = std::string(id) + "/base";
        }
        skins[3].isAwaken = true;  // marks the later duplicate
        return skins;
    }
};

TEST_F(SkinManagerTest, LookupsFallBackToTheFirstSkin) {
    LogCapture log;
    SkinManager manager(Table());
    EXPECT_EQ(SkinManager::Instance(), &manager);
    // A duplicate is reported once on construction but stays in the list. Lookups by id give the
    // earlier entry, the one that is not awaken.
    EXPECT_THAT(log.errors, ElementsAre("Duplicate skin ID: vuderi/update"));
    EXPECT_FALSE(manager.GetSkin("vuderi/update").isAwaken);
    EXPECT_EQ(&manager.GetSkin("nobody/none"), &manager.Skins().front());
    EXPECT_THAT(log.errors, ElementsAre("Duplicate skin ID: vuderi/update",
                                        "Skin not found: nobody/none, retrun default skin"));
    EXPECT_THROW(SkinManager(std::vector<Skin>()), std::invalid_argument);
}

TEST_F(SkinManagerTest, CurrentIsReadFromTheSaveEachTime) {
    SkinManager manager(Table());
    DictStorage dict = service_.Dict();
    EXPECT_EQ(manager.Current(dict).name, "vuderi/default");
    dict.SetActiveSkin("vuderi", "vuderi/update");
    EXPECT_EQ(manager.Current(dict).name, "vuderi/update");
    dict.SetCurrentCharacter("yun");
    // No active skin was saved for this character, so its "/default" skin is used.
    EXPECT_EQ(manager.Current(dict).name, "yun/default");
}

TEST_F(SkinManagerTest, SkinsOfACharacterHonourUnlocks) {
    SkinManager manager(Table());
    SkinUnlockStorage unlocks = service_.SkinUnlock();
    // On a fresh save nothing counts as unlocked, not even the default skin. Passing true skips
    // the unlock check.
    EXPECT_TRUE(manager.SkinsOfCharacter("vuderi", false, unlocks).empty());
    EXPECT_EQ(manager.SkinsOfCharacter("vuderi", true, unlocks).size(), 3u);
    unlocks.Unlock("vuderi/update");
    const auto open = manager.SkinsOfCharacter("vuderi", false, unlocks);
    ASSERT_EQ(open.size(), 2u);  // both entries of the listed-twice id
    EXPECT_EQ(open[0]->name, "vuderi/update");
}

TEST_F(SkinManagerTest, PurgeKeepsOnlyTheCurrentSkinLoaded) {
    SkinManager manager(Table());
    FakeSprites sprites;
    DictStorage dict = service_.Dict();
    for (Skin& skin : manager.Skins()) skin.Preload(sprites);
    dict.SetActiveSkin("vuderi", "vuderi/update");
    // Purging goes by the one entry that the lookup finds, not by id, so the second entry with the
    // same id is unloaded too.
    manager.PurgeAll(dict);
    EXPECT_FALSE(manager.Skins()[0].isLoaded);
    EXPECT_TRUE(manager.Skins()[1].isLoaded);
    EXPECT_FALSE(manager.Skins()[2].isLoaded);
    EXPECT_FALSE(manager.Skins()[3].isLoaded);  // the duplicate is another skin

    dict.SetCurrentCharacter("yun");
    // The change drops the old skin and preloads the new one, so a caller need not call Preload
    // itself.
    manager.OnCurrentSkinChanged(dict, sprites);
    EXPECT_FALSE(manager.Skins()[1].isLoaded);
    EXPECT_TRUE(manager.Skins()[2].isLoaded);
    EXPECT_TRUE(manager.Skins()[2].baseLayer1.HandleValid());
}

}  // namespace
}  // namespace zv

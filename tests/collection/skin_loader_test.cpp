#include "collection/skins/skin_loader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/clock.h"
#include "collection/skins/skin_layers.h"
#include "collection/skins/skin_manager.h"
#include "core/save/db_lifetime.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/image.h"
#include "fake_assets.h"
#include "log_capture.h"

namespace zv {
namespace {

using zv::testing::FakeClips;
using zv::testing::FakeSprites;
using zv::testing::FakeVoiceOutput;
using zv::testing::LogCapture;
using zv::testing::MakeHandle;

Skin PlainSkin(const std::string& id) {
    Skin skin;
    skin.name = id;
    skin.baseLayer1.key = id + "/body";
    skin.baseLayer2.key = id + "/mask";
    skin.baseLayer3.key = id + "/rim";
    skin.ovDefault.key = id + "/glow";
    skin.overlays[size_t(Grade::AAA)].key = id + "/aaa";
    skin.altBaseOverrides.byGrade[size_t(Grade::InfinityPlus)].key = id + "/crown";
    skin.positionDelta = {10.0f, -4.0f};
    return skin;
}

class SkinLoaderTest : public ::testing::Test {
protected:
    SkinLoaderTest() {
        // The process's save backs the current skin; start each test from the default character.
        DbLifetime::Service().Dict().SetCurrentCharacter("vuderi");
        DbLifetime::Service().Dict().SetActiveSkin("vuderi", "vuderi/default");
        Object& root = world_.CreateObject("Character");
        Object& layerTemplate = root.AddChild("Layer");
        layerTemplate.AddComponent<Image>();
        layerTemplate.GetTransform().SetLocalPosition({100.0f, 50.0f, 0.0f});
        layerTemplate.SetActive(false);
        loader_ = &root.AddComponent<SkinLoader>();
        loader_->UseSprites(&sprites_);
        loader_->UseSkins(&skins_);
        loader_->UseVoices(&voices_);
    }

    std::vector<std::string> Drawn() const {
        std::vector<std::string> keys;
        for (size_t i = 0; i < loader_->LayerCount(); ++i) {
            const Object* layer = loader_->LayerAt(i);
            const Image* image = layer->GetComponent<Image>();
            keys.push_back(layer->ActiveSelf() && image->sprite ? "shown" : "hidden");
        }
        return keys;
    }

    ManualClock clock_;
    World world_{clock_};
    FakeSprites sprites_;
    FakeClips clips_;
    FakeVoiceOutput output_;
    CharactersVoiceManager voices_{clips_, output_};
    SkinManager skins_{std::vector<Skin>{PlainSkin("vuderi/default"), PlainSkin("vuderi/update")}};
    SkinLoader* loader_ = nullptr;
};

TEST_F(SkinLoaderTest, DrawsLayersAfterTheTemplateWithTheSkinsOffset) {
    loader_->LoadCurrentDefault();
    EXPECT_EQ(loader_->loadedSkinId, "vuderi/default");
    ASSERT_EQ(loader_->GetObject().ChildCount(), 5u);  // the template and four layers
    EXPECT_EQ(loader_->GetObject().Child(0), loader_->Layer());
    EXPECT_FALSE(loader_->Layer()->ActiveSelf());
    EXPECT_THAT(Drawn(), ::testing::Each("shown"));
    EXPECT_EQ(loader_->LayerAt(0)->GetTransform().LocalPosition(), glm::vec3(110.0f, 46.0f, 0.0f));
    loader_->SetAspect(1.0f);
    loader_->LoadCurrentDefault();  // a second load replaces the first
    EXPECT_EQ(loader_->GetObject().ChildCount(), 5u);
    EXPECT_FLOAT_EQ(loader_->GetTransform().LocalScale().x, kSkinLoaderScale);
}

TEST_F(SkinLoaderTest, AMissingLayerIsLoggedAndSkipped) {
    LogCapture log;
    sprites_.missing = {"vuderi/default/mask"};
    loader_->LoadCurrentDefault();
    EXPECT_THAT(Drawn(), ::testing::ElementsAre("shown", "hidden", "shown", "shown"));
    EXPECT_THAT(log.warnings, ::testing::ElementsAre(
                                  "Skin vuderi/default: layer 'vuderi/default/mask' has no picture and is left out"));
    world_.Step(0.016);  // the screen goes on
}

TEST_F(SkinLoaderTest, APictureStillLoadingFillsInWhenItArrives) {
    Skin& skin = skins_.GetSkin("vuderi/default");
    auto state = std::make_shared<assets_detail::State<SpritePtr>>();
    state->key = skin.baseLayer1.key;
    skin.baseLayer1.handle = SpriteHandle(state);
    loader_->LoadCurrentDefault();
    EXPECT_THAT(Drawn(), ::testing::ElementsAre("hidden", "shown", "shown", "shown"));
    state->value = std::make_shared<Sprite>();
    state->status = LoadStatus::Ready;
    world_.Step(0.016);
    world_.Step(0.016);
    EXPECT_THAT(Drawn(), ::testing::Each("shown"));
}

TEST_F(SkinLoaderTest, AScoreChoosesTheGradesLayers) {
    DbLifetime::Service().Dict().SetActiveSkin("vuderi", "vuderi/update");
    loader_->LoadCurrentWithScore(1009500, true);
    // INF+ has no overlay of its own: AAA is the nearest lower one; the crown replaces the second base.
    const Skin& skin = skins_.GetSkin("vuderi/update");
    EXPECT_EQ(loader_->loadedSkinId, "vuderi/update");
    EXPECT_EQ(loader_->LayerAt(1)->GetComponent<Image>()->sprite, skin.altBaseOverrides.byGrade[0].handle.Get());
    EXPECT_EQ(loader_->LayerAt(3)->GetComponent<Image>()->sprite, skin.overlays[size_t(Grade::AAA)].handle.Get());
}

TEST_F(SkinLoaderTest, TapsSpeakAtMostOnceASecond) {
    voices_.UnlockVoice = true;
    voices_.DialogueCharacterList = {{"vuderi/default", {"hi"}, {}}};
    loader_->LoadCurrentDefault();
    loader_->SkinOnTrigger();
    loader_->SkinOnTrigger();  // within the second: ignored
    EXPECT_EQ(clips_.loads.size(), 1u);
    clips_.Complete("character/voice/vuderi/default/hi", 2.0);
    voices_.Poll();
    EXPECT_EQ(output_.played.size(), 1u);
    EXPECT_FALSE(voices_.DialogTextSwitch);
    for (int i = 0; i < 70; ++i) world_.Step(1.0 / 60.0);
    loader_->SkinOnTrigger();  // a tap while the line sounds ends it
    EXPECT_EQ(output_.stops, 1);
    EXPECT_TRUE(voices_.DialogTextSwitch);
}

}  // namespace
}  // namespace zv

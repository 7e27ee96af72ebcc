/*
 * Drives a SkinLoader in a small world with fake sprites, clips and voice output, and checks the
 * layers it draws, the dialogue it speaks and the status panel. The current skin comes from the
 * process-wide save, so a test selects a skin by writing there and then calls a load method.
 * Spoken lines take several steps: the loader asks for a clip, the test completes it with a
 * length, voices_.Poll() starts it, and world steps type and close the text. A test that leaves
 * out one of these steps sees the dialogue stand still.
 */
#include "collection/skins/skin_loader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/clock.h"
#include "collection/skins/skin_layers.h"
#include "collection/skins/skin_manager.h"
#include "core/save/db_lifetime.h"
#include "core/save/dict_storage.h"
#include "core/save/save_state.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "fake_assets.h"
#include "log_capture.h"

namespace zv {
namespace {

using zv::testing::FakeClips;
using zv::testing::FakeSprites;
using zv::testing::FakeVoiceOutput;
using zv::testing::LogCapture;
using zv::testing::MakeHandle;

// Each key starts with the skin's id, so a log line or a request shows which skin it came from. A
// plain load draws four layers, the three bases and the default glow; the AAA overlay and the
// crown come in only through a score.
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

// The loader gets its sprites, skins and voices through the Use methods, so these tests need no
// files and no running services. The save is the exception: it is shared by the whole process,
// which is why the constructor sets it back.
class SkinLoaderTest : public ::testing::Test {
protected:
    SkinLoaderTest() {
        // The process's save backs the current skin; start each test from the default character.
        DbLifetime::Service().Dict().SetCurrentCharacter("vuderi");
        DbLifetime::Service().Dict().SetActiveSkin("vuderi", "vuderi/default");
        Object& root = world_.CreateObject("Character");
        // The loader makes its layers from this child. Its position is the starting point for the
        // skin's offset, and it stays inactive so that the template itself is not drawn.
        Object& layerTemplate = root.AddChild("Layer");
        layerTemplate.AddComponent<Image>();
        layerTemplate.GetTransform().SetLocalPosition({100.0f, 50.0f, 0.0f});
        layerTemplate.SetActive(false);
        loader_ = &root.AddComponent<SkinLoader>();
        loader_->UseSprites(&sprites_);
        loader_->UseSkins(&skins_);
        loader_->UseVoices(&voices_);
    }

    // Tells only whether a layer is active and has a sprite, not which sprite it is. Tests that
    // care about the choice compare the sprite pointers.
    std::vector<std::string> Drawn() const {
        std::vector<std::string> keys;
        for (size_t i = 0; i < loader_->LayerCount(); ++i) {
            const Object* layer = loader_->LayerAt(i);
            const Image* image = layer->GetComponent<Image>();
            keys.push_back(layer->ActiveSelf() && image->sprite ? "shown" : "hidden");
        }
        return keys;
    }

    // The declaration order matters: world_ is built on clock_, and voices_ on clips_ and output_.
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
    // The template's (100, 50) plus the skin's offset (10, -4) gives (110, 46).
    EXPECT_EQ(loader_->LayerAt(0)->GetTransform().LocalPosition(), glm::vec3(110.0f, 46.0f, 0.0f));
    loader_->SetAspect(1.0f);
    loader_->LoadCurrentDefault();  // a second load replaces the first
    // Still five children and not nine, so the four layers of the first load were removed or
    // reused.
    EXPECT_EQ(loader_->GetObject().ChildCount(), 5u);
    EXPECT_FLOAT_EQ(loader_->GetTransform().LocalScale().x, kSkinLoaderScale);
}

TEST_F(SkinLoaderTest, AMissingLayerIsLoggedAndSkipped) {
    LogCapture log;
    sprites_.missing = {"vuderi/default/mask"};
    loader_->LoadCurrentDefault();
    // The layer without a picture keeps its place in the list, so the overlay is still at index 3.
    EXPECT_THAT(Drawn(), ::testing::ElementsAre("shown", "hidden", "shown", "shown"));
    EXPECT_THAT(log.warnings, ::testing::ElementsAre(
                                  "Skin vuderi/default: layer 'vuderi/default/mask' has no picture and is left out"));
    world_.Step(0.016);  // the screen goes on
}

TEST_F(SkinLoaderTest, APictureStillLoadingFillsInWhenItArrives) {
    Skin& skin = skins_.GetSkin("vuderi/default");
    // A handle that is already loading is put into the skin before the load, which lets the test
    // decide when the picture arrives.
    auto state = std::make_shared<assets_detail::State<SpritePtr>>();
    state->key = skin.baseLayer1.key;
    skin.baseLayer1.handle = SpriteHandle(state);
    loader_->LoadCurrentDefault();
    EXPECT_THAT(Drawn(), ::testing::ElementsAre("hidden", "shown", "shown", "shown"));
    // The value is stored before the status turns Ready, so that a ready handle has its sprite.
    state->value = std::make_shared<Sprite>();
    state->status = LoadStatus::Ready;
    world_.Step(0.016);
    world_.Step(0.016);
    EXPECT_THAT(Drawn(), ::testing::Each("shown"));
}

TEST_F(SkinLoaderTest, AScoreChoosesTheGradesLayers) {
    DbLifetime::Service().Dict().SetActiveSkin("vuderi", "vuderi/update");
    // The top grade starts at 1009000, so 1009500 falls in it.
    loader_->LoadCurrentWithScore(1009500, true);
    // INF+ has no overlay of its own: AAA is the nearest lower one; the crown replaces the second base.
    const Skin& skin = skins_.GetSkin("vuderi/update");
    EXPECT_EQ(loader_->loadedSkinId, "vuderi/update");
    EXPECT_EQ(loader_->LayerAt(1)->GetComponent<Image>()->sprite, skin.altBaseOverrides.byGrade[0].handle.Get());
    // Index 1 is the second base and index 3 the overlay, after the three bases.
    EXPECT_EQ(loader_->LayerAt(3)->GetComponent<Image>()->sprite, skin.overlays[size_t(Grade::AAA)].handle.Get());
}

// Dialogue keys are built from the skin id, with its slash turned into an underscore, and the
// line's id. Lines such as "clear" have no text here, and an empty text counts as not existing.
class LoaderTexts final : public SkinTexts {
public:
    bool Exists(std::string_view key) const override { return !Item(key).empty(); }
    std::string Item(std::string_view key) const override {
        if (key == "character_name_vuderi") return "Vuderi";
        if (key == "character_dialogue_vuderi_default_hi") return "Hi";
        if (key == "character_dialogue_vuderi_default_best") return "New record";
        if (key == "character_dialogue_vuderi_default_fc") return "Full combo";
        return {};
    }
};

// Adds the text box, the name plate and the voice list, then loads the default skin, so each test
// begins with a character that can speak.
class SkinLoaderDialogueTest : public SkinLoaderTest {
protected:
    SkinLoaderDialogueTest() {
        Object& box = loader_->GetObject().AddChild("DialogBox");
        text_ = &box.AddComponent<Label>();
        Object& plate = loader_->GetObject().AddChild("NamePlate");
        name_ = &plate.AddComponent<Label>();
        loader_->dialogBoxText = Ref<Object>(&box);
        loader_->dialogBoxName = Ref<Object>(&plate);
        loader_->characterText = Ref<Label>(text_);
        loader_->characterName = Ref<Label>(name_);
        loader_->UseTexts(&texts_);
        voices_.UnlockVoice = true;
        // The entry holds the skin id, the lines for a tap and the lines for a result. The result
        // list starts with the record line, followed by the clear kinds 1 to 4, so kind 3 is "fc".
        voices_.DialogueCharacterList = {{"vuderi/default", {"hi"}, {"best", "full", "ap", "fc", "clear"}}};
        loader_->LoadCurrentDefault();
    }
    // voices_ is not part of the world, so it must be polled by hand after each step or a
    // completed clip would never start.
    void Run(double seconds) {
        for (double t = 0.0; t < seconds; t += kFrame) {
            world_.Step(kFrame);
            voices_.Poll();
        }
    }
    static constexpr double kFrame = 1.0 / 60.0;
    LoaderTexts texts_;
    Label* text_ = nullptr;
    Label* name_ = nullptr;
};

TEST_F(SkinLoaderDialogueTest, ATapSpeaksTypesTheLineAndGivesTheLockBack) {
    loader_->SkinOnTrigger();
    // No step lies between the two taps, so the clock has not moved and the second falls within
    // the guard.
    loader_->SkinOnTrigger();  // within the second: ignored
    EXPECT_EQ(clips_.loads.size(), 1u);
    clips_.Complete("character/voice/vuderi/default/hi", 2.0);
    voices_.Poll();
    EXPECT_EQ(output_.played.size(), 1u);
    EXPECT_TRUE(loader_->DialogueOpen());
    // False means that a dialogue holds the lock; it has to be true again once the line closes.
    EXPECT_FALSE(voices_.DialogTextSwitch);
    EXPECT_EQ(name_->Text(), "Vuderi");
    // The untyped rest stands in the label in a fully transparent colour, so the whole line is
    // there from the start.
    EXPECT_EQ(text_->Text(), "<color=#00000000>Hi</color>");  // typing starts
    // The clip lasts 2.0 seconds, so typing takes 1.0 and is over after 1.2. The next run reaches
    // 2.2, past the end of the line.
    Run(1.2);  // typed in half the line's length
    EXPECT_EQ(text_->Text(), "Hi");
    Run(1.0);  // held for the other half, then closed
    EXPECT_FALSE(loader_->DialogueOpen());
    EXPECT_TRUE(voices_.DialogTextSwitch);
    EXPECT_EQ(text_->Text(), "");
}

TEST_F(SkinLoaderDialogueTest, ATapWhileALineRunsEndsIt) {
    loader_->SkinOnTrigger();
    clips_.Complete("character/voice/vuderi/default/hi", 4.0);
    voices_.Poll();
    // 1.1 seconds is past the one-second tap guard but well inside the 4.0-second line, so the
    // next tap meets a line that is still running.
    Run(1.1);
    loader_->SkinOnTrigger();
    EXPECT_EQ(output_.stops, 1);
    EXPECT_FALSE(loader_->DialogueOpen());
    EXPECT_TRUE(voices_.DialogTextSwitch);
    EXPECT_EQ(output_.played.size(), 1u);
}

TEST_F(SkinLoaderDialogueTest, ANewBestSpeaksTheRecordLineThenTheClearLine) {
    loader_->StartRoutine(loader_->ResultVoiceEvent(true, 3));
    Run(1.5);
    EXPECT_TRUE(clips_.loads.empty());  // the screen settles first
    // The request comes between 1.5 and 2.0 seconds after the start.
    Run(0.5);
    ASSERT_EQ(clips_.loads.size(), 1u);
    clips_.Complete("character/voice/vuderi/default/best", 1.0);
    Run(0.1);
    EXPECT_EQ(text_->Text(), "New record");
    // 1.3 seconds after the 1.0-second record clip was completed, that line is over and the clear
    // line has been asked for.
    Run(1.2);
    ASSERT_EQ(clips_.loads.size(), 2u);
    EXPECT_EQ(clips_.loads[1], "character/voice/vuderi/default/fc");
    clips_.Complete("character/voice/vuderi/default/fc", 1.0);
    Run(0.1);
    EXPECT_EQ(text_->Text(), "Full combo");
    Run(7.0);
    EXPECT_EQ(text_->Text(), "");
    EXPECT_TRUE(voices_.DialogTextSwitch);
    EXPECT_EQ(output_.played.size(), 2u);
}

TEST_F(SkinLoaderDialogueTest, ResultMusicDropsUnderTheLineAndComesBack) {
    std::vector<float> volumes;
    loader_->resultMusicVolume = [&volumes](float volume) { volumes.push_back(volume); };
    loader_->StartRoutine(loader_->ResultVoiceEvent(false, 4));
    // The music is already at half volume while the clip is still loading: the drop does not wait
    // for the voice to start.
    Run(2.1);
    ASSERT_FALSE(volumes.empty());
    EXPECT_FLOAT_EQ(volumes.front(), 1.0f);
    EXPECT_FLOAT_EQ(volumes.back(), 0.5f);
    EXPECT_EQ(clips_.loads, std::vector<std::string>{"character/voice/vuderi/default/clear"});
    clips_.Complete("character/voice/vuderi/default/clear", 1.0);
    Run(1.5);
    EXPECT_FLOAT_EQ(volumes.back(), 1.0f);
    // The fade must not overshoot at either end.
    for (float volume : volumes) EXPECT_TRUE(volume >= 0.5f && volume <= 1.0f) << volume;
}

TEST_F(SkinLoaderTest, TheTestLoadMakesTheSkinCurrent) {
    loader_->testKey = "vuderi/update";
    loader_->testCondition = int(SkinCondition::Default);
    loader_->test = true;
    // One step carries out the load and clears the flag, so it does not load again on the
    // following frames. The skin is also written to the save.
    world_.Step(0.016);
    EXPECT_FALSE(loader_->test);
    EXPECT_EQ(loader_->loadedSkinId, "vuderi/update");
    EXPECT_EQ(DbLifetime::Service().Dict().CurrentSkin(), "vuderi/update");
    EXPECT_TRUE(skins_.GetSkin("vuderi/update").isLoaded);
}

TEST_F(SkinLoaderDialogueTest, NoResultVoiceWithoutAKindOrAnEntry) {
    // Kind -1 asks for no line. Three seconds is longer than the pause before a voice is
    // requested, so an empty list shows that no request was made.
    loader_->StartRoutine(loader_->ResultVoiceEvent(false, -1));
    Run(3.0);
    EXPECT_TRUE(clips_.loads.empty());
    voices_.DialogueCharacterList.clear();
    loader_->StartRoutine(loader_->ResultVoiceEvent(false, 2));
    Run(3.0);
    EXPECT_TRUE(clips_.loads.empty());
}

TEST(ShikaStatus, FreshSaveShowsRoundZeroAndFullHp) {
    SaveState save;
    DictStorage dict(save);
    ShikaStatus status = ReadShikaStatus(dict);
    EXPECT_EQ(status.hp, 100);
    EXPECT_EQ(status.round, 0);
    EXPECT_EQ(status.core, 0);
    // The round is shown as the stored number plus one: 2 gives 3, and a fresh save shows 0. The
    // mystery value is shown as stored.
    dict.SetShikaRound(2);
    dict.SetShikaMystery(7);
    status = ReadShikaStatus(dict);
    EXPECT_EQ(status.round, 3);
    EXPECT_EQ(status.mystery, 7);
}

TEST_F(SkinLoaderDialogueTest, ThePanelShowsTheSavedStatus) {
    Object& panel = loader_->GetObject().AddChild("Shika");
    loader_->shikaPanel = Ref<Object>(&panel);
    loader_->shikaRound = Ref<Label>(&panel.AddComponent<Label>());
    // With no round saved the first step hides the panel, and LoadShikaData brings it back once
    // there is one.
    world_.Step(kFrame);
    EXPECT_FALSE(panel.ActiveSelf());
    DbLifetime::Service().Dict().SetShikaRound(4);
    loader_->LoadShikaData();
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_EQ(loader_->shikaRound->Text(), "5");
    // The fixture's constructor does not reset the round, so it has to be put back here or later
    // tests in the process would see the panel.
    DbLifetime::Service().Dict().SetShikaRound(-1);
}

}  // namespace
}  // namespace zv

/*
 * A story scene is opened from the static hand-over values, reads its script from a small
 * translation table, and reports where it would go next. One story is read to its end and one
 * cannot be parsed; the two differ in when they leave and where they lead.
 */
#include "story/player/story_scene.h"

#include "core/save/save_state.h"
#include "core/save/story_storages.h"
#include "engine/scene/object.h"
#include "engine/widgets/label.h"
#include "engine/widgets_fixture.h"
#include "story/player/scripter.h"
#include "story/player/story_hand_over.h"
#include "story/player/story_scene_layout.h"
#include "story/player/story_translation.h"

#include <gtest/gtest.h>

namespace zv::story {
namespace {

class StorySceneTest : public ::testing::Test {
protected:
    void Open(const std::string& key, std::optional<std::string> hijack) {
        // These values are static and outlive a test, so Open sets them anew before the scene is
        // built.
        StoryHandOver::StoryIndex = key;
        StoryHandOver::StoryTitle = "";
        StoryHandOver::hijack = std::move(hijack);
        StoryHandOver::AutoPlayDataMiningStory = false;
        const StorySceneParts parts = BuildStoryScene(*world.canvas, nullptr);
        scripter = parts.scripter;
        StoryScene& scene = parts.scripter->GetObject().AddComponent<StoryScene>();
        // AddComponent has already returned when these are filled in. They are complete only by
        // the first frame, so no frame may run in between.
        scene.scripter = parts.scripter;
        scene.translation = &translation;
        scene.save = &save;
        scene.language = "en";
        scene.goTo = [this](const std::string& target) { visited.push_back(target); };
    }

    testing_support::WidgetWorld world;
    // Scripts are found by language, then by story key. SK-8 has a word where Wait needs a number,
    // so it does not parse.
    StoryTranslation translation{{{"en", {{"SK-7", "NoCharacter\nAddText a notice\n\nWait 0"},
                                          {"SK-8", "Wait soon"}}}}};
    SaveState save;
    Scripter* scripter = nullptr;
    std::vector<std::string> visited;
};

TEST_F(StorySceneTest, ANoticeIsReadAndLeavesByItsRedirect) {
    Open("SK-7", "Scenes/UI");
    world.Frames(60);
    EXPECT_EQ(StoryHandOver::Script, std::optional<std::string>("NoCharacter\nAddText a notice\n\nWait 0"));
    EXPECT_TRUE(visited.empty());
    // Nothing is left until this click: manual mode holds the story at the wait after its text.
    scripter->Click();
    world.Frames(10);
    EXPECT_EQ(visited, std::vector<std::string>{"Scenes/UI"});
    // The redirect is used once and cleared, so that it cannot send a later story the same way.
    EXPECT_FALSE(StoryHandOver::hijack);
}

TEST_F(StorySceneTest, AnUnreadableScriptLeavesAtOnceUnmarked) {
    Open("SK-8", std::nullopt);
    world.Frames(5);
    EXPECT_EQ(visited, std::vector<std::string>{"Scenes/StoryChapter"});
    EXPECT_FALSE(StoryUnlockStorage(save).HasViewed("SK-8"));
}

}  // namespace
}  // namespace zv::story

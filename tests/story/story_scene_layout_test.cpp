/*
 * The built story scene is worked through screen touches, from the first line of a script to its
 * end and then on the auto button. It shows that the scene's parts are wired to one scripter:
 * portraits, taps, the end callback and the button's label.
 */
#include "story/player/story_scene_layout.h"

#include "content/catalogue/level_reward_meta.h"
#include "engine/scene/object.h"
#include "engine/widgets/label.h"
#include "engine/widgets_fixture.h"
#include "story/player/scripter.h"

#include <gtest/gtest.h>

namespace zv::story {
namespace {

TEST(StorySceneLayout, TapsAnywhereMoveTheStoryAndTheAutoButtonSwitchesMode) {
    testing_support::WidgetWorld world;
    StoryCharacterMeta table;
    table.characters.push_back({"mira", 1.0f, "story/mira", "", {}});
    // The text lookup echoes its key, so the label reveals which key was asked for.
    const StorySceneParts parts =
        BuildStoryScene(*world.canvas, [](std::string_view key) { return "text of " + std::string(key); }, &table);
    int ends = 0;
    parts.scripter->onEnd = [&ends] { ++ends; };
    EXPECT_EQ(parts.autoLabel->Text(), "text of ui_button_auto_off");
    parts.scripter->Play("Tachie ON mira calm L\nAddText hello\n\nWait 0", "1-1", "Harbour");
    world.Frames(60);
    EXPECT_EQ(parts.portraitLayer->ChildCount(), 1u);
    EXPECT_EQ(parts.scripter->Player()->Waiting(), true);
    // Press and release fall in different frames, and the point lies away from the auto button.
    // The tap ends the wait after hello, and the story runs out.
    world.Down(1, 1280, 900);
    world.Frame();
    world.Up(1, 1280, 900);
    world.Frames(10);
    EXPECT_EQ(ends, 1);

    // The button still works after the story has ended.
    world.Down(2, 2344, 1344);
    world.Frame();
    world.Up(2, 2344, 1344);
    world.Frames(2);
    EXPECT_TRUE(parts.scripter->AutoMode());
    EXPECT_EQ(parts.autoLabel->Text(), "text of ui_button_auto_on");
}

}  // namespace
}  // namespace zv::story

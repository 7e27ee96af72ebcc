/*
 * Portrait clips are shown one after another on a small widget tree, and the objects they leave
 * under two parents, a plain layer and a mask, are checked. The steps build on each other: each
 * Show or ShowLog starts from the portraits left by the one before, so their order matters.
 * Pictures never arrive, since the loader only notes the key and returns an empty handle;
 * placement, scale and active children are what is tested.
 */
#include "story/player/story_portraits.h"

#include "content/catalogue/level_reward_meta.h"
#include "engine/scene/object.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets_fixture.h"
#include "story/player/story_clips.h"

#include <gtest/gtest.h>

namespace zv::story {
namespace {

class StoryPortraitsTest : public ::testing::Test {
protected:
    StoryPortraitsTest() {
        table.characters.push_back({"mira", 1.0f, "story/mira", "", {{"calm", "story/mira_calm"}}});
        table.characters.push_back({"星枢C4NEW", 0.5f, "story/c4", "story/c4_glow", {}});
        table.log.variants = {{"1-0w", "story/log_a"}, {"1-2w", "story/log_b"}};
        layer = &world.canvas->AddChild("Portraits");
        mask = &world.canvas->AddChild("Mask");
    }

    testing_support::WidgetWorld world;
    StoryCharacterMeta table;
    // Both point at children of the world's canvas, and the fixture does not own them.
    Object* layer = nullptr;
    Object* mask = nullptr;
    std::vector<std::string> loads;
};

TEST_F(StoryPortraitsTest, PortraitsArePlacedReplacedAndCleared) {
    StoryPortraits shown(*layer, *mask, table, [this](const std::string& key) {
        loads.push_back(key);
        return SpriteHandle();
    });
    TachieOnClip mira{"mira", "calm", "L", true, false};
    shown.Show(mira);
    world.Frame();
    ASSERT_EQ(layer->ChildCount(), 1u);
    const Object& first = *layer->Child(0);
    EXPECT_FLOAT_EQ(first.GetComponent<RectTransform>()->anchorMin.x, 0.316f);
    EXPECT_FLOAT_EQ(first.GetTransform().LocalScale().x, 1.735593f);
    EXPECT_TRUE(first.Child(0)->ActiveSelf());   // the face
    EXPECT_FALSE(first.Child(1)->ActiveSelf());  // no overlay
    EXPECT_EQ(loads, (std::vector<std::string>{"story/mira", "story/mira_calm"}));

    // The fourth value is false here, so this portrait joins the first instead of replacing it.
    // The table has no face called "missing", but the portrait is still counted.
    TachieOnClip added{"mira", "missing", "Mid", false, false};
    shown.Show(added);
    world.Frame();
    EXPECT_EQ(shown.Count(), 2u);
    TachieOnClip masked{"星枢C4NEW", "", "R", true, false};
    shown.Show(masked);
    world.Frame();
    // Replacing clears the plain layer too: the count falls from 2 to 1 although the new portrait
    // sits under the mask.
    EXPECT_EQ(shown.Count(), 1u);
    EXPECT_EQ(mask->ChildCount(), 1u);
    // The table's scaling of 0.5 is multiplied in, which gives 2.35.
    EXPECT_FLOAT_EQ(mask->Child(0)->GetTransform().LocalScale().x, 0.5f * 4.7f);

    LogTachieOnClip log;
    log.character = "络";
    // The spaces around "&" must not matter: both named variants have to be found and switched on.
    log.emote = "1-0w & 1-2w";
    log.pos = "r";
    shown.ShowLog(log);
    world.Frame();
    EXPECT_EQ(mask->ChildCount(), 1u);  // the masked layer is left alone
    ASSERT_EQ(layer->ChildCount(), 1u);
    EXPECT_TRUE(layer->Child(0)->Child(0)->ActiveSelf());
    EXPECT_TRUE(layer->Child(0)->Child(1)->ActiveSelf());

    TachieOnClip unknown{"nobody", "x", "L", true, false};
    shown.Show(unknown);
    world.Frame();
    // A name the table lacks adds nothing but still replaces, so the log and the masked portrait
    // both go.
    EXPECT_EQ(shown.Count(), 0u);
    shown.Update();  // failed loads are dropped without harm
}

}  // namespace
}  // namespace zv::story

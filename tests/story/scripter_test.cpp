/*
 * Runs Scripter inside a headless widget world and checks what ends up on the labels and the
 * background. The fixture builds the objects, hands them to the component and replaces its hooks
 * with members that a test reads or sets. Tests call Play and then step frames, since the story
 * advances with the world rather than inside Play.
 */
#include "story/player/scripter.h"

#include "engine/scene/object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets_fixture.h"

#include <gtest/gtest.h>

namespace zv::story {
namespace {

class ScripterTest : public ::testing::Test {
protected:
    ScripterTest() {
        Object& root = world.GetWorld().CreateObject("Story");
        Object& text = root.AddChild("Main Text");
        text.AddComponent<RectTransform>();
        mainText = &text.AddComponent<Label>();
        Object& nameBox = root.AddChild("Character");
        nameBox.AddComponent<RectTransform>();
        nameLabel = &nameBox.AddComponent<Label>();
        Object& backgroundObject = root.AddChild("Background");
        backgroundRect = &backgroundObject.AddComponent<RectTransform>();
        backgroundImage = &backgroundObject.AddComponent<Image>();
        scripter = &root.AddComponent<Scripter>();
        // The widgets are wired by hand before a test calls Play. The world owns these objects,
        // and the fixture's pointers only refer to them.
        scripter->mainText = mainText;
        scripter->nameText = nameLabel;
        scripter->character = &nameBox;
        scripter->background = backgroundImage;
        scripter->backgroundRect = backgroundRect;
        // Read through this, so a test can switch the transition on and off between frames.
        scripter->transitionRunning = [this] { return transition; };
        scripter->onEnd = [this] { ++ends; };
        scripter->onScriptError = [this](const std::string& error) { errors.push_back(error); };
        scripter->random01 = [] { return 0.25f; };  // straight up
    }

    testing_support::WidgetWorld world;
    Label* mainText = nullptr;
    Label* nameLabel = nullptr;
    RectTransform* backgroundRect = nullptr;
    Image* backgroundImage = nullptr;
    Scripter* scripter = nullptr;
    bool transition = false;
    int ends = 0;
    std::vector<std::string> errors;
};

TEST_F(ScripterTest, PlaysAStoryOnTheWidgetsAfterTheTransition) {
    scripter->Play("Character Mira\nAddText hello there\n\nNoCharacter", "1-1", "Harbour");
    // Set before the first frame runs, so the story is held from its start and the label is still
    // empty after 30 frames.
    transition = true;
    world.Frames(30);
    EXPECT_EQ(mainText->Text(), "");
    transition = false;
    world.Frames(60);
    EXPECT_EQ(nameLabel->Text(), "Mira");
    EXPECT_EQ(mainText->Text(), "hello there");
    EXPECT_EQ(ends, 0);  // waiting for a tap
    // Frames run between the taps so that the story can act on the first before the second
    // arrives.
    scripter->Click();
    world.Frames(2);
    scripter->Click();
    world.Frames(10);
    EXPECT_EQ(ends, 1);
    // NoCharacter hides the whole name box instead of only emptying its label.
    EXPECT_FALSE(scripter->GetObject().FindChild("Character")->ActiveSelf());
}

TEST_F(ScripterTest, AnUnreadableScriptIsReportedAndNeverEnds) {
    scripter->Play("Wait soon", "1-1", "");
    world.Frames(30);
    ASSERT_EQ(errors.size(), 1u);
    // The message must name the failing command, so an author can find it.
    EXPECT_NE(errors[0].find("Wait"), std::string::npos);
    EXPECT_EQ(ends, 0);
}

TEST_F(ScripterTest, AMissingPictureDoesNotStrandTheStory) {
    // With auto mode on and no tap given, the story has to reach its end alone. Neither picture
    // exists, so a wait without a way out would show up as ends staying 0.
    scripter->SetAutoMode(true);
    scripter->Play("Background story/none\nTransiteBackground 0.1 story/missing\nBGShakePulse 0.2 1\nWait 0.1",
                   "1-1", "");
    // Taken before a frame runs, so it is the position without shake.
    const glm::vec2 rest = backgroundRect->anchoredPosition;
    world.Frames(20);
    EXPECT_NEAR(backgroundRect->anchoredPosition.x, rest.x, 1e-4f);
    // Frame 20 must fall inside the pulse, so changing the durations in the script moves this
    // check. At strength 1 the offset is 15 units, all of it along y because of the fixed random
    // value.
    EXPECT_NEAR(backgroundRect->anchoredPosition.y, rest.y + 15.0f, 1e-4f);
    world.Frames(60);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(backgroundRect->anchoredPosition, rest);  // the shake ended at rest
    // The transition faded fully back in even though its picture was missing.
    EXPECT_FLOAT_EQ(backgroundImage->color.a, 1.0f);
}

}  // namespace
}  // namespace zv::story

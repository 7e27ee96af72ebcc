/*
 * Checks how a story text is carried from one language's list to another by its position, and
 * which text ChooseScript picks for a story key. Both tests use one small table in which the
 * English list is one entry longer than the Chinese.
 */
#include "story/player/story_translation.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zv::story {
namespace {

StoryTranslation MakeTranslation() {
    return StoryTranslation({
        {"zh", {{"s1_zh", "zh one"}, {"s2_zh", "zh two"}}},
        {"en", {{"s1_en", "en one"}, {"s2_en", "en two"}, {"SK-0", "en notice"}}},
    });
}

TEST(StoryTranslation, TheSameStoryIsFoundByItsPlace) {
    const StoryTranslation translation = MakeTranslation();
    EXPECT_EQ(translation.GetScript({"s2_zh", "zh two"}, "en"), "en two");
    EXPECT_EQ(translation.GetScript({"s1_en", "en one"}, "zh"), "zh one");
    // Only the English list reaches the third place: the Chinese one has none there.
    EXPECT_EQ(translation.GetScript({"SK-0", "en notice"}, "zh"), "en notice");
    // A script found in no list has no place to carry over, so its own text comes back, whereas an
    // unknown language throws.
    EXPECT_EQ(translation.GetScript({"stray", "own text"}, "en"), "own text");
    EXPECT_THROW((void)translation.GetScript({"s1_zh", ""}, "fr"), std::runtime_error);
    EXPECT_EQ(translation.FindScriptBasedIndex("SK-0", "en"), "en notice");
    // This lookup goes by name within one list, and a miss gives an empty string.
    EXPECT_EQ(translation.FindScriptBasedIndex("SK-0", "zh"), "");
}

TEST(StoryTranslation, TheScriptIsChosenByTheStoryKey) {
    const StoryTranslation translation = MakeTranslation();
    const StoryScriptAsset section{"s1_zh", "zh one"};
    const StoryScriptAsset test{"s2_zh", "zh two"};
    // With English chosen, SK-0 takes the entry of that name, 1-1 translates the section (first
    // place, so "en one"), and DM-1 takes the handed-over text. With neither section nor
    // hand-over, the test script is translated instead: second place, "en two".
    const struct {
        const char* key;
        bool hasSection;
        std::optional<std::string> handedOver;
        const char* expected;
    } cases[] = {
        {"SK-0", true, "left", "en notice"},
        {"1-1", true, "left", "en one"},
        {"DM-1", true, "handed", "handed"},
        {"DM-1", false, std::nullopt, "en two"},
    };
    for (const auto& c : cases) {
        const ScriptChoice choice{c.key, c.hasSection ? std::optional(section) : std::nullopt, c.handedOver, test,
                                  "en"};
        EXPECT_EQ(ChooseScript(choice, translation), c.expected) << c.key;
    }
}

}  // namespace
}  // namespace zv::story

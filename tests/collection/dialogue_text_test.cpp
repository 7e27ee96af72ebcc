/*
 * Checks how a dialogue line gets its key, its counts and its typewriter frames, where the hidden
 * rest stays in the text as transparent.
 */
#include "collection/skins/dialogue_text.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(DialogueText, KeysCountsAndTypewriterFrames) {
    EXPECT_EQ(DialogueKey("vuderi/default", "menu_01"), "character_dialogue_vuderi_default_menu_01");
    struct Case {
        const char* line;
        int visible;
        int steps;
    };
    // In "<b>Hi</b>!" three characters are visible, but steps count the tags too: 3 + 2 + 4 + 1 =
    // 10. A lone "<" is plain text.
    for (const Case c : {Case{"Hello", 5, 5}, Case{"<b>Hi</b>!", 3, 10}, Case{"信号", 2, 2}, Case{"a < b", 5, 5},
                         Case{"", 0, 0}}) {
        EXPECT_EQ(VisibleCharacterCount(c.line), c.visible) << c.line;
        EXPECT_EQ(TypewriterSteps(c.line), c.steps) << c.line;
    }
    EXPECT_EQ(TypewriterText("abc", 1), "a<color=#00000000>bc</color>");
    EXPECT_EQ(TypewriterText("abc", 0), "<color=#00000000>abc</color>");
    // Steps fall on whole characters, never inside one.
    EXPECT_EQ(TypewriterText("信号", 1), "信<color=#00000000>号</color>");
    // A step past the end shows the whole line.
    EXPECT_EQ(TypewriterText("ab", 9), "ab<color=#00000000></color>");
}

}  // namespace
}  // namespace zv

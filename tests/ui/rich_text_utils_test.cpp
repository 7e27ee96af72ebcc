/*
 * Checks text helpers that count the characters of marked-up text, cut it after a number of
 * characters without leaving tags open, and format a level with its optional plus mark. The tests
 * are tables of inputs and exact results, with Japanese text to show that characters are counted,
 * not bytes.
 */
#include "ui/common/rich_text_utils.h"

#include <gtest/gtest.h>

namespace zv::ui {
namespace {

TEST(RichTextUtils, CountsOnlyVisibleCharacters) {
    struct Case {
        const char* source;
        int count;
    };
    for (const Case& c : {Case{"", 0}, Case{"a<b>c</b>", 2}, Case{"a>b", 2}, Case{"ab<unclosed", 2},
                          Case{"信号<b>は</b>", 3}}) {
        EXPECT_EQ(RichTextUtils::GetRealCharCount(c.source), c.count) << c.source;
    }
}

TEST(RichTextUtils, CutsKeepTheMarkupBalanced) {
    struct Case {
        const char* source;
        int count;
        const char* cut;
    };
    // In the first case a, b and c use up the count of 3, then the open tags are closed from the
    // inside out, i before b. A tag that would hold no character is left out: a count of 0 gives
    // an empty string, and the empty pair after abc vanishes.
    for (const Case& c : {Case{"<b>ab<i>cd</i>ef</b>gh", 3, "<b>ab<i>c</i></b>"},
                          Case{"<b>x</b><i>y</i>", 1, "<b>x</b>"},
                          Case{"<b>x</b><i>y</i>", 2, "<b>x</b><i>y</i>"},
                          Case{"", 4, ""},
                          Case{"<b>ab</b>", 0, ""},
                          Case{"abc<b></b>", 5, "abc"},
                          Case{"ab<unclosed", 5, "ab"},
                          Case{"a>b", 2, "a>"},
                          Case{"<b>信号は</b>", 2, "<b>信号</b>"}}) {
        EXPECT_EQ(RichTextUtils::SplitWithRealCharCount(c.source, c.count), c.cut) << c.source << " at " << c.count;
    }
}

TEST(LevelText, PlusMarksAndTheBlankOfTwoDigitLevels) {
    EXPECT_EQ(GetLevelRenderStringForTMP(54, 9, true), "9<sup><b><size=54>+</size></b></sup>");
    // The leading blank belongs to two-digit levels with a plus. The store variant and a level
    // without a plus do not get it.
    EXPECT_EQ(GetLevelRenderStringForTMP(54, 12, true), " 12<sup><b><size=54>+</size></b></sup>");
    EXPECT_EQ(GetLevelRenderStringForTMPOnStore(54, 12, true), "12<sup><b><size=54>+</size></b></sup>");
    EXPECT_EQ(GetLevelRenderStringForTMP(37.5f, 3, true), "3<sup><b><size=37.5>+</size></b></sup>");
    EXPECT_EQ(GetLevelRenderStringForTMP(54, 12, false), "12");
}

}  // namespace
}  // namespace zv::ui

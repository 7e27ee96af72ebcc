/*
 * Pins the arithmetic and timing of the small story widgets by passing times in directly, with no
 * scene or host. Typer is given points on a clock, while the button timer, the flash and the voice
 * icon are given the time elapsed since their last update.
 */
#include "story/widgets/design_palette.h"
#include "story/widgets/story_widgets.h"

#include <gtest/gtest.h>

namespace zv::story {
namespace {

TEST(DesignPalette, ColoursFromTheirRgbValues) {
    EXPECT_EQ(RichTextHex(DesignLang::Color::orange), "FF9731FF");
    EXPECT_EQ(RichTextHex(DesignLang::Color::blue), "00CCFFFF");
    EXPECT_EQ(RichTextHex(DesignLang::Color::massive), "EB88FFFF");
    EXPECT_EQ(RichTextHex(DesignLang::Color::received), "85FF5AFF");
    EXPECT_EQ(DesignLang::Color::lost, DesignLang::Color::invaded);
    EXPECT_EQ(DesignLang::Color::zorvane, DesignLang::Color::orange);
    EXPECT_FLOAT_EQ(DesignLang::Color::deepGrey.g, 89.0f / 255.0f);
}

TEST(Typer, TheLastTypedCharactersCarryTheTail) {
    Typer typer;
    typer.textToType = "abcde";
    typer.speed = 0.1f;
    EXPECT_EQ(typer.Update(0.3f), "");  // not typing yet
    typer.Active(1.0f);
    // 0.3 s at 0.1 s a character is three steps: the second last is orange and the last blue. The
    // tail runs on past the end, so step six colours only the e and step seven leaves plain text.
    EXPECT_EQ(typer.Update(1.3f), "a<color=#FF9731FF>b</color><color=#00CCFFFF>c</color>");
    EXPECT_EQ(typer.TextCurrent(), "abc");
    EXPECT_EQ(typer.Update(1.6f), "abcd<color=#FF9731FF>e</color>");
    EXPECT_EQ(typer.Update(1.7f), "abcde");
    EXPECT_EQ(typer.TextCurrent(), "abcde");
    // Halves round to even: 0.25 s is 2.5 steps, so two characters.
    typer.speed = 0.1f;
    typer.Active(0.0f);
    // Activating again does not clear the text; the next Update does the recount.
    EXPECT_EQ(typer.TextCurrent(), "abcde");
    (void)typer.Update(0.25f);
    EXPECT_EQ(typer.TextCurrent(), "ab");
}

TEST(ButtonGroupTimer, QuietAfterTwoSecondsUntilActivated) {
    ButtonGroupTimer group;
    EXPECT_TRUE(group.Update(1.0f));
    EXPECT_TRUE(group.Update(1.0f));
    // Exactly two seconds still counts as active; the first moment beyond it does not.
    EXPECT_FALSE(group.Update(0.01f));
    group.Activate();
    EXPECT_TRUE(group.Interactable());
    EXPECT_TRUE(group.Update(1.5f));
    group.ResetTimer();
    // Without the reset the two updates would add up to three seconds and the group would be
    // quiet.
    EXPECT_TRUE(group.Update(1.5f));
}

TEST(Flashine, AFullFlashFadesInHalfASecond) {
    Flashine flash;
    EXPECT_FALSE(flash.Update(0.1f));
    flash.shine = 1;
    EXPECT_FLOAT_EQ(*flash.Update(0.25f), 0.5f);
    // The fade is two units a second, so this step would reach -0.5 and is held at zero. Once at
    // zero, the next update returns nothing.
    EXPECT_FLOAT_EQ(*flash.Update(0.5f), 0.0f);
    EXPECT_FALSE(flash.Update(0.1f));
}

TEST(RandomVoiceIcon, ScrollsTenTimesASecondAndCopesWithNoBars) {
    float next = 0;
    RandomVoiceIcon icon(3, [&next] { return next += 0.1f; });
    EXPECT_EQ(icon.Heights(), (std::deque<float>{0.1f, 0.2f, 0.3f}));
    (void)icon.Update(0.05f);
    EXPECT_FLOAT_EQ(icon.Heights().front(), 0.1f);
    (void)icon.Update(0.15f);  // two steps
    // 0.05 s and 0.15 s add up to two steps: 0.1 and 0.2 leave the front, 0.4 and 0.5 join the
    // back.
    EXPECT_FLOAT_EQ(icon.Heights().front(), 0.3f);
    EXPECT_FLOAT_EQ(icon.Heights().back(), 0.5f);
    RandomVoiceIcon empty(0, [] { return 0.5f; });
    EXPECT_TRUE(empty.Update(1.0f).empty());
}

TEST(ButterflyMenu, ShownWhileTheTrackIsOpenAndTheRoadIsNot) {
    // The first and third flags must both be true for the menu to show; the second only decides
    // gold.
    EXPECT_FALSE(ButterflyMenu(false, true, true).shown);
    EXPECT_FALSE(ButterflyMenu(true, true, false).shown);
    const ButterflyMenuState gold = ButterflyMenu(true, true, true);
    EXPECT_TRUE(gold.shown);
    EXPECT_TRUE(gold.gold);
    EXPECT_FALSE(ButterflyMenu(true, false, true).gold);
    EXPECT_STREQ(AutoButtonTextKey(true), "ui_button_auto_on");
}

}  // namespace
}  // namespace zv::story

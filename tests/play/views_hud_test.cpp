/*
 * Pins the HUD's display rules as calls from plain numbers to text, colours, layouts and key
 * values, with no scene or clock behind them. Time is an argument, so an animation is checked by
 * sampling it just outside its window, near its edges and in the middle. An empty optional mostly
 * means there is nothing to draw for that input. No test leaves state for another, so their order
 * does not matter.
 */
#include "play/play_settings.h"
#include "play/views/hud_rules.h"
#include "play/views/play_hud.h"

#include <vector>

#include <gtest/gtest.h>

namespace zv {
namespace {

// The cut works on the written digits, so zeros survive it: 10000 becomes "0000", not "0".
TEST(PlayHudRules, ComboShowsFromTwoAndKeepsItsLowestFourDigits) {
    EXPECT_EQ(ComboText(1), std::nullopt);
    EXPECT_EQ(ComboText(2), "2");
    EXPECT_EQ(ComboText(128), "128");
    EXPECT_EQ(ComboText(10000), "0000");
    EXPECT_EQ(ComboText(12345), "2345");
}

// The margin is the score minus a target: 1009500 leaves 500 over 1009000, and 990000 leaves 10000
// over 980000. The last argument is the target for MyBest, so 900000 against 850000 gives 50000.
// Combo has no target and gives no number.
TEST(PlayHudRules, BorderNumberIsTheMarginOverTheModesTarget) {
    EXPECT_EQ(BorderMargin(BottomDisplayMode::Infinity, 1000000, 0), 0);
    EXPECT_EQ(BorderMargin(BottomDisplayMode::Infinity, 999999, 0), -1);  // out of reach: the display hides it
    EXPECT_EQ(BorderMargin(BottomDisplayMode::InfinityPlus, 1009500, 0), 500);
    EXPECT_EQ(BorderMargin(BottomDisplayMode::Aaa, 990000, 0), 10000);
    EXPECT_EQ(BorderMargin(BottomDisplayMode::MyBest, 900000, 850000), 50000);
    EXPECT_EQ(BorderMargin(BottomDisplayMode::Combo, 900000, 0), std::nullopt);
}

// Ten milliseconds either way still counts as OK, and positive means late. From 11 the word is
// followed by a line break, by 26 it carries an exclamation mark, and 101 gives no hint although
// -100 still does.
TEST(PlayHudRules, OffsetHintWordsAndColours) {
    struct Case {
        int ms;
        const char* starts;
    } cases[] = {{0, "OK!"}, {10, "OK!"}, {-10, "OK!"}, {11, "LATE\n"}, {-11, "EARLY\n"}, {26, "LATE!"}, {-100, "EARLY!"}};
    for (const Case& c : cases) {
        const auto look = OffsetHintOf(c.ms);
        ASSERT_TRUE(look) << c.ms;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test; the rest of the text stays free to change.
        EXPECT_EQ(look->text.rfind(c.starts, 0), 0u) << c.ms << ": " << look->text;
    }
    EXPECT_NE(OffsetHintOf(10)->text.find("#FF6B6B"), std::string::npos);  // late within OK is red
    EXPECT_NE(OffsetHintOf(-10)->text.find("#3FCBFF"), std::string::npos);
    EXPECT_EQ(OffsetHintOf(101), std::nullopt);
}

// The first argument runs down: kShineSeconds is the fresh shine with alpha 0.62, and 0 is the
// resting state with alpha 0.25. The two flags choose the resting tint.
TEST(PlayHudRules, ShineFadesAndFollowsTheRun) {
    const Color ap = ShineColor(kShineSeconds, true, true);
    EXPECT_NEAR(ap.a, 0.62f, 1e-6f);
    EXPECT_NEAR(ap.r, 1.0f, 1e-6f);
    const Color apAfter = ShineColor(0.0f, true, true);
    EXPECT_NEAR(apAfter.a, 0.25f, 1e-6f);
    EXPECT_NEAR(apAfter.r, 119 / 255.0f, 1e-6f);
    EXPECT_NEAR(ShineColor(0.0f, true, false).b, 163 / 255.0f, 1e-6f);
    EXPECT_EQ(ShineColor(0.0f, false, false).g, 1.0f);
}

TEST(PlayHudRules, ProgressHintsAndPulse) {
    // With no known total the scale is 0.5 at 1024. With a total it is the share left, 1 - 5/20 =
    // 0.75, and running past the end stops at 0 instead of going negative.
    EXPECT_NEAR(ProgressScale(1024.0, std::nullopt), 0.5f, 1e-6f);
    EXPECT_EQ(ProgressScale(30.0, 20.0), 0.0f);
    EXPECT_NEAR(ProgressScale(5.0, 20.0), 0.75f, 1e-6f);
    // Half way through, the early/late word has lost 0.5 cubed of its strength (0.875 remains) and
    // the offset hint 0.5 squared (0.75 remains).
    EXPECT_NEAR(EarlyLateAlpha(0.5f, 0.6f), 0.6f * 0.875f, 1e-6f);
    EXPECT_NEAR(OffsetHintAlpha(0.5f, 1.0f), 0.75f, 1e-6f);
    // At 120 BPM a beat lasts 0.5 s, so 0.25 s is half a beat.
    EXPECT_NEAR(BeatPulse(0.25f, 120.0f), 0.5f, 1e-5f);
    EXPECT_EQ(BeatPulse(0.0f, 120.0f), 0.0f);
    EXPECT_EQ(ScoreText(486210), "0486210");
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

TEST(PlayHudRules, TheEndOfChartWordFlickersInTurnsAndFlickersOut) {
    const float appear = 0.3f, turn = 0.93f, gone = 4.2f;
    // Flicker steps last 1/30 s. Sampling at half steps lands in the middle of one, so rounding at
    // a boundary cannot flip the result.
    auto at = [&](float t) { return ApFcTextForm(t, appear, turn, gone); };
    EXPECT_EQ(at(0.2f), std::nullopt);
    EXPECT_EQ(at(appear + 0.5f / 30), 0);  // the flash
    EXPECT_EQ(at(appear + 1.5f / 30), std::nullopt);
    EXPECT_EQ(at(appear + 2.5f / 30), 0);
    EXPECT_EQ(at(appear + 4.5f / 30), 1);
    EXPECT_EQ(at(appear + 5.5f / 30), std::nullopt);
    EXPECT_EQ(at(0.8f), 1);
    EXPECT_EQ(at(2.0f), 2);  // the final form after the switch
    EXPECT_EQ(at(gone - 3.5f / 30), std::nullopt);  // flickers out
    EXPECT_EQ(at(gone - 1.5f / 30), 2);
    EXPECT_EQ(at(gone - 0.5f / 30), std::nullopt);
    EXPECT_EQ(at(4.3f), std::nullopt);
}

// Digits stand 2.1 apart with the lowest on the right, so digit k of n sits at ((n - 1) / 2 - k) *
// 2.1. For 10000 on four renderers n is still 5: the places run from 4.2 to -2.1 and the one at
// -4.2 stays empty. A negative number shows nothing.
TEST(PlayHudRules, DigitsAreCentredAndLongNumbersKeepTheirLowestDigits) {
    struct Case {
        int number, renderers;
        std::vector<int> digits;  // least significant first
        std::vector<float> x;
    } cases[] = {
        {0, 8, {0}, {0.0f}},
        {2, 4, {2}, {0.0f}},
        {128, 4, {8, 2, 1}, {2.1f, 0.0f, -2.1f}},
        {10000, 4, {0, 0, 0, 0}, {4.2f, 2.1f, 0.0f, -2.1f}},  // laid out for five digits
        {12345678, 8, {8, 7, 6, 5, 4, 3, 2, 1}, {7.35f, 5.25f, 3.15f, 1.05f, -1.05f, -3.15f, -5.25f, -7.35f}},
        {-1, 8, {}, {}},
    };
    for (const Case& c : cases) {
        const DigitLayout layout = LayoutDigits(c.number, c.renderers);
        // Must stop the test on a mismatch, since the loop below indexes the expected vectors by
        // the layout's own count.
        ASSERT_EQ(layout.shown, static_cast<int>(c.digits.size())) << c.number;
        for (int k = 0; k < layout.shown; ++k) {
            EXPECT_EQ(layout.digits[k], c.digits[static_cast<std::size_t>(k)]) << c.number << " digit " << k;
            EXPECT_NEAR(layout.x[k], c.x[static_cast<std::size_t>(k)], 1e-5f) << c.number << " digit " << k;
        }
    }
}

// The samples lie half a second apart, each half way through its phase. The far key climbs to 0.8,
// loses 30 percent of that in the turn (0.68 at the middle, 0.56 at the end), then fades from
// 0.56, giving 0.28 here.
TEST(PlayHudRules, TheJudgeGroundRisesTurnsAndFalls) {
    EXPECT_EQ(JudgeGroundKeysAt(1.1f), std::nullopt);  // the window opens after the burst
    const auto rise = JudgeGroundKeysAt(1.35f);
    ASSERT_TRUE(rise);
    EXPECT_NEAR(*rise->nearKey, 0.5f * 0.7f * 0.8f, 1e-5f);
    EXPECT_NEAR(*rise->farKey, 0.4f, 1e-5f);
    const auto turn = JudgeGroundKeysAt(1.85f);
    ASSERT_TRUE(turn);
    EXPECT_NEAR(*turn->nearKey, 0.8f * 0.2f, 1e-5f);
    EXPECT_NEAR(*turn->farKey, 0.8f * (1.0f - 0.5f * 0.3f), 1e-5f);
    const auto fall = JudgeGroundKeysAt(2.35f);
    ASSERT_TRUE(fall);
    EXPECT_EQ(fall->nearKey, std::nullopt);  // the near key keeps its last value
    EXPECT_NEAR(*fall->farKey, 0.8f * 0.7f * 0.5f, 1e-5f);
    EXPECT_EQ(JudgeGroundKeysAt(2.7f), std::nullopt);
}

TEST(PlayHudRules, TheDotFlashShrinksItsDotsInsideItsWindowAndHidesWhenClear) {
    EXPECT_EQ(DotFlashAt(1.29f), std::nullopt);
    EXPECT_EQ(DotFlashAt(2.61f), std::nullopt);
    EXPECT_EQ(DotFlashAt(1.3f), std::nullopt);  // its colour starts clear
    // Progress p runs over the 1.3 s window and the zoom is 1 / (0.1 + 4.9p): about 1.69 at p =
    // 0.1 and 0.22 at p = 0.9.
    const auto early = DotFlashAt(1.3f + 0.1f * 1.3f);
    const auto late = DotFlashAt(1.3f + 0.9f * 1.3f);
    ASSERT_TRUE(early && late);
    EXPECT_NEAR(early->zoom, 1.0f / (0.1f + 0.49f), 1e-4f);
    EXPECT_NEAR(late->zoom, 1.0f / (0.1f + 4.41f), 1e-4f);
    EXPECT_GT(early->color.a, 0.0f);
    // A curve with no alpha keeps it off all through.
    EXPECT_EQ(DotFlashAt(1.9f, [](float) { return Color{1, 1, 1, 0.0005f}; }), std::nullopt);
}

// The sheet is a 5 by 5 grid with v counted from the bottom, so frame 0 sits at (0, 0.8) and frame
// 24 at (0.8, 0). rect2 is the following frame, blended in by interpolate.
TEST(PlayHudRules, TheGlowPlaysItsFlipbookInsideItsWindow) {
    EXPECT_EQ(ApFcGlowAt(0.42f), std::nullopt);
    EXPECT_EQ(ApFcGlowAt(1.64f), std::nullopt);
    const auto first = ApFcGlowAt(0.43f);
    ASSERT_TRUE(first);
    EXPECT_NEAR(first->rect1[0], 0.0f, 1e-5f);
    EXPECT_NEAR(first->rect1[1], 0.8f, 1e-5f);
    EXPECT_NEAR(first->rect2[0], 0.2f, 1e-5f);
    EXPECT_NEAR(first->rect1[2], 0.2f, 1e-5f);
    const auto middle = ApFcGlowAt(0.43f + 1.2f * 6.5f / 24.0f);  // between frames 6 and 7
    ASSERT_TRUE(middle);
    EXPECT_NEAR(middle->interpolate, 0.5f, 1e-3f);
    EXPECT_NEAR(middle->rect1[0], 0.2f, 1e-5f);  // frame 6: second column of the second row
    EXPECT_NEAR(middle->rect1[1], 0.6f, 1e-5f);
    const auto last = ApFcGlowAt(1.63f);
    ASSERT_TRUE(last);
    EXPECT_NEAR(last->rect1[0], 0.8f, 1e-5f);
    EXPECT_NEAR(last->rect1[1], 0.0f, 1e-5f);
}

TEST(PlayHudRules, SmallDecorationsAndTheCrackStage) {
    // The printer: a character lights as it appears, shows plain, and lights again as it goes.
    const int n = 2;
    const float b = 0.1f, k = 1.0f;
    EXPECT_TRUE(PrinterChildShown(n + 0, n, 0.05f, b, k));
    EXPECT_FALSE(PrinterChildShown(0, n, 0.05f, b, k));
    EXPECT_FALSE(PrinterChildShown(1, n, 0.05f, b, k));
    EXPECT_TRUE(PrinterChildShown(0, n, 0.5f, b, k));
    EXPECT_FALSE(PrinterChildShown(n + 0, n, 0.5f, b, k));
    EXPECT_TRUE(PrinterChildShown(n + 0, n, 1.05f, b, k));
    EXPECT_FALSE(PrinterChildShown(0, n, 2.0f, b, k));
    EXPECT_FALSE(PrinterChildShown(2 * n, n, 0.05f, b, k));

    // The bound grows by powers of ten: half of ten million gives 10 to the 3.5, cut to 3162.
    // Scores above ten million keep the full bound.
    EXPECT_EQ(ScoreGlitchBound(1), 1);
    EXPECT_EQ(ScoreGlitchBound(5'000'000), 3162);
    EXPECT_EQ(ScoreGlitchBound(10'000'000), 10'000'000);
    EXPECT_EQ(ScoreGlitchBound(20'000'000), 10'000'000);

    // The step subtracts the product of the last two arguments and wraps below zero: 0.1 - 0.2
    // becomes 0.9.
    EXPECT_NEAR(RulerStep(0.1f, 0.2f, 1.0f), 0.9f, 1e-5f);
    EXPECT_NEAR(RulerStep(0.5f, 0.1f, 2.0f), 0.3f, 1e-5f);

    EXPECT_EQ(CVCrack::CanvasOf(0, 3), -1);
    EXPECT_EQ(CVCrack::CanvasOf(1, 3), 0);
    EXPECT_EQ(CVCrack::CanvasOf(5, 3), 2);  // beyond the last canvas it stays on the last
}

}  // namespace
}  // namespace zv

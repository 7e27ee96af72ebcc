#include "play/play_settings.h"
#include "play/views/hud_rules.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(PlayHudRules, ComboShowsFromTwoAndKeepsItsLowestFourDigits) {
    EXPECT_EQ(ComboText(1), std::nullopt);
    EXPECT_EQ(ComboText(2), "2");
    EXPECT_EQ(ComboText(128), "128");
    EXPECT_EQ(ComboText(10000), "0000");
    EXPECT_EQ(ComboText(12345), "2345");
}

TEST(PlayHudRules, BorderNumberIsTheMarginOverTheModesTarget) {
    EXPECT_EQ(BorderMargin(BottomDisplayMode::Infinity, 1000000, 0), 0);
    EXPECT_EQ(BorderMargin(BottomDisplayMode::Infinity, 999999, 0), std::nullopt);
    EXPECT_EQ(BorderMargin(BottomDisplayMode::InfinityPlus, 1009500, 0), 500);
    EXPECT_EQ(BorderMargin(BottomDisplayMode::Aaa, 990000, 0), 10000);
    EXPECT_EQ(BorderMargin(BottomDisplayMode::MyBest, 900000, 850000), 50000);
    EXPECT_EQ(BorderMargin(BottomDisplayMode::Combo, 900000, 0), std::nullopt);
}

TEST(PlayHudRules, OffsetHintWordsAndColours) {
    struct Case {
        int ms;
        const char* starts;
    } cases[] = {{0, "OK!"}, {10, "OK!"}, {-10, "OK!"}, {11, "LATE\n"}, {-11, "EARLY\n"}, {26, "LATE!"}, {-100, "EARLY!"}};
    for (const Case& c : cases) {
        const auto look = OffsetHintOf(c.ms);
        ASSERT_TRUE(look) << c.ms;
        EXPECT_EQ(look->text.rfind(c.starts, 0), 0u) << c.ms << ": " << look->text;
    }
    EXPECT_NE(OffsetHintOf(10)->text.find("#FF6B6B"), std::string::npos);  // late within OK is red
    EXPECT_NE(OffsetHintOf(-10)->text.find("#3FCBFF"), std::string::npos);
    EXPECT_EQ(OffsetHintOf(101), std::nullopt);
}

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
    EXPECT_NEAR(ProgressScale(1024.0, std::nullopt), 0.5f, 1e-6f);
    EXPECT_EQ(ProgressScale(30.0, 20.0), 0.0f);
    EXPECT_NEAR(ProgressScale(5.0, 20.0), 0.75f, 1e-6f);
    EXPECT_NEAR(EarlyLateAlpha(0.5f, 0.6f), 0.6f * 0.875f, 1e-6f);
    EXPECT_NEAR(OffsetHintAlpha(0.5f, 1.0f), 0.75f, 1e-6f);
    EXPECT_NEAR(BeatPulse(0.25f, 120.0f), 0.5f, 1e-5f);
    EXPECT_EQ(BeatPulse(0.0f, 120.0f), 0.0f);
    EXPECT_EQ(ScoreText(486210), "0486210");
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

TEST(PlayHudRules, TheEndOfChartWordFlickersInAndOut) {
    const float appear = 0.3f, gone = 4.2f;
    auto at = [&](float t) { return ApFcTextVisible(t, appear, gone); };
    EXPECT_FALSE(at(0.2f));
    EXPECT_TRUE(at(appear + 0.5f / 30));   // step 0
    EXPECT_FALSE(at(appear + 1.5f / 30));  // step 1
    EXPECT_TRUE(at(appear + 2.5f / 30));
    EXPECT_FALSE(at(appear + 5.5f / 30));
    EXPECT_TRUE(at(appear + 6.5f / 30));
    EXPECT_TRUE(at(2.0f));
    EXPECT_FALSE(at(gone - 3.5f / 30));  // flickers out
    EXPECT_FALSE(at(gone - 0.5f / 30));
    EXPECT_FALSE(at(4.3f));
}

}  // namespace
}  // namespace zv

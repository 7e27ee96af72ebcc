/*
 * Calls small helper functions with fixed inputs and compares exact results, chiefly at the edges:
 * rounding halves, ties, empty spans, missing values and negative times. The tests share no state
 * and need neither a world nor a host. Time zone rules are passed in as a function, so the results
 * do not depend on the machine's own zone.
 */
#include "ui/common/game_extensions.h"

#include <gtest/gtest.h>

#include <array>

namespace zv::ui {
namespace {

TEST(GameExtensions, HexTextsRoundHalvesToEvenAndGrowPastTheRange) {
    EXPECT_EQ(ToRgbaHex({1, 1, 1, 1}), "FFFFFFFF");
    // 0.5 * 255 = 127.5 lies halfway and goes to the even 128, which is 80 in hex.
    EXPECT_EQ(ToRgbaHex({0.5f, 0, 0, 1}), "800000FF");
    // 1.2 * 255 = 306 is 132 in hex. The channel is not held to 255, so the text grows to nine
    // digits.
    EXPECT_EQ(ToRgbaHex({1.2f, 0, 0, 1}), "1320000FF");
    // Only the padding is coloured: 5 - 2 = 3 zeros. The alpha is 0.25 * 255 = 63.75, rounded to
    // 64, or 40 in hex.
    EXPECT_EQ(PadLeftWithColoredCharAsRichTextString("42", {1, 1, 1, 0.25f}, 5, '0'), "<color=#FFFFFF40>000</color>42");
    EXPECT_EQ(PadLeftWithColoredCharAsRichTextString("12345", {1, 1, 1, 1}, 5, '0'), "12345");
    const Color c = ToRgba(0xFF000080u);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.a, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(ToRgb(0x123456).a, 1.0f);
}

TEST(GameExtensions, SlotsAndPositionsConvertBothWays) {
    EXPECT_EQ(Divide01(0, 1), 0.0f);
    EXPECT_EQ(Divide01(1, 1), 1.0f);
    // Five slots have four gaps, so slot 2 lies at 2 / 4.
    EXPECT_FLOAT_EQ(Divide01(2, 5), 0.5f);
    struct Case {
        float num;
        int index;
    };
    // The results fit num * 4 - 0.5, rounded with halves to even and held to 0..3: 0.25 gives 0.5
    // and so 0, 0.5 gives 1.5 and so 2, and 1.0 gives 3.5, rounded to 4 and held at 3.
    for (const Case& c : {Case{0.25f, 0}, Case{0.5f, 2}, Case{0.74f, 2}, Case{1.0f, 3}, Case{-0.1f, 0}}) {
        EXPECT_EQ(ToDivideIndex(c.num, 4), c.index) << c.num;
    }
    EXPECT_TRUE(IsBetween(0.0f, 0.0f, 1.0f));
    EXPECT_FALSE(IsBetween(1.0f, 0.0f, 1.0f));
    EXPECT_FALSE(InRange(0, 1, 0));
    EXPECT_FALSE(InRange(0, 1, 1));
    EXPECT_EQ(Threshold(0.5f, 0.5f, 1, 2), 2);
}

TEST(GameExtensions, MaxAndMinGiveTheSecondOnATie) {
    // Ordered by `key` alone, so that which of two equals came back shows.
    struct Keyed {
        int key;
        char tag;
        bool operator<(const Keyed& other) const { return key < other.key; }
    };
    // std::max and std::min return the first of two equals, so they cannot stand in for these
    // helpers.
    EXPECT_EQ(Max(Keyed{1, 'a'}, Keyed{1, 'b'}).tag, 'b');
    EXPECT_EQ(Min(Keyed{1, 'a'}, Keyed{1, 'b'}).tag, 'b');
    EXPECT_EQ(Max(Keyed{2, 'a'}, Keyed{1, 'b'}).tag, 'a');
    EXPECT_EQ(Min(Keyed{0, 'a'}, Keyed{1, 'b'}).tag, 'a');
    EXPECT_TRUE(IsEqual(std::pair{1, 2}, std::pair{1, 2}));
    EXPECT_FALSE(IsEqual(std::pair{1, 2}, std::pair{2, 1}));
}

TEST(GameExtensions, SearchesPickTheFirstExtremeAndComplementMisses) {
    const std::array<int, 4> values{3, 7, 7, 1};
    EXPECT_EQ(ArgMax(std::span<const int>(values)), 1u);
    EXPECT_EQ(ArgMin(std::span<const int>(values)), 3u);
    EXPECT_THROW((void)ArgMin(std::span<const int>()), std::logic_error);
    const std::array<double, 3> sorted{1, 3, 5};
    struct Case {
        double value;
        int index;
    };
    // A miss returns the bitwise complement of the place where the value would be inserted: 4
    // belongs at index 2, and ~2 is -3. A negative result therefore always means not found.
    for (const Case& c : {Case{3, 1}, Case{4, -3}, Case{0, -1}, Case{6, -4}}) {
        EXPECT_EQ(BinarySearchIndexOf(std::span<const double>(sorted), c.value), c.index) << c.value;
    }
    EXPECT_EQ(BinarySearchIndexOf(std::span<const double>(), 1.0), -1);
    EXPECT_TRUE(IsEquivalentSetTo({"a", "a", "b"}, {"b", "a"}));
    EXPECT_FALSE(IsEquivalentSetTo({"a"}, {"A"}));
    // The third element repeats the key 1, which is refused instead of overwriting the first.
    EXPECT_THROW((void)(CacheList<int, int>(std::vector<int>{1, 2, 1}, [](int x) { return x; })), std::invalid_argument);
}

TEST(GameExtensions, TimeTexts) {
    struct Case {
        double seconds;
        const char* game;
        const char* longForm;
    };
    // The game form never carries minutes into hours, so 3725 seconds read 62:05.00. The long form
    // rounds to whole seconds, turning 5.5 into 6. A negative time is its positive text with a
    // minus in front.
    for (const Case& c : {Case{83.456, "1:23.46", "0:01:23"}, Case{5.5, "0:05.50", "0:00:06"},
                          Case{3725, "62:05.00", "1:02:05"}, Case{-5.5, "-0:05.50", "-0:00:06"},
                          Case{0, "0:00.00", "0:00:00"}, Case{59, "0:59.00", "0:00:59"}}) {
        EXPECT_EQ(ToGameStringRepr(c.seconds), c.game) << c.seconds;
        EXPECT_EQ(ToLongStringRepr(c.seconds), c.longForm) << c.seconds;
    }
}

TEST(GameExtensions, UnixTimeUsesTheOffsetInForceAtTheStamp) {
    // A zone one hour ahead in summer only: the stamp in July must get the summer hour, not January's.
    auto summerTime = [](int64_t utc) -> int64_t { return (utc >= 1782864000 && utc < 1790000000) ? 7200 : 3600; };
    const LocalDateTime july = UnixToDateTime(1783000800.25, summerTime);  // 2026-07-02 14:00:00.250 UTC
    EXPECT_EQ(july, (LocalDateTime{2026, 7, 2, 16, 0, 0, 250}));
    const LocalDateTime epoch = UnixToDateTime(0, summerTime);
    EXPECT_EQ(epoch, (LocalDateTime{1970, 1, 1, 1, 0, 0, 0}));
}

TEST(GameExtensions, OnlyMainStoryAlbumsHaveAStory) {
    for (int type = 0; type <= 7; ++type) EXPECT_EQ(HasStory(type), type == 1 || type == 5) << type;
}

TEST(GameExtensions, ResetListenerLeavesExactlyOneListener) {
    Signal<void()> event;
    LifeToken owner;
    int calls = 0;
    std::function<void()> hit = [&] { ++calls; };
    // Resetting twice with the same function must still give one call per Emit; merely adding
    // would give two.
    ResetListener(event, owner.Watch(), hit);
    ResetListener(event, owner.Watch(), hit);
    event.Emit();
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace zv::ui

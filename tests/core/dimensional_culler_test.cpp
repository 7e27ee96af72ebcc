/*
 * Checks the culler that switches items on while a position lies inside their interval and off
 * otherwise. Items are added by reference and stay owned by the test; each Cull call moves the
 * position and writes to the items that must change. Adding an item or calling SetDirty makes the
 * next Cull rebuild, which rereads the intervals and first switches every item off. The recorded
 * writes let the tests tell these two kinds of step apart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/util/dimensional_culler.h"

namespace zv {
namespace {

// Records every write so that a test can tell a switch from a blanket write.
struct Item {
    // The start belongs to the interval and the end does not.
    Segment dimension;
    bool active = false;
    std::vector<bool> writes;

    [[nodiscard]] Segment Dimension() const { return dimension; }
    [[nodiscard]] bool Active() const { return active; }
    // Logs the call even when the value stays the same, so needless writes show up.
    void SetActive(bool on) {
        active = on;
        writes.push_back(on);
    }
};

// Culling with nothing added must not touch any item or fail.
TEST(DimensionalCullerTest, EmptyCullerDoesNothing) {
    DimensionalCuller<Item> culler;
    culler.Cull(1.0f);
    EXPECT_EQ(culler.ActiveCount(), 0u);
}

TEST(DimensionalCullerTest, SwitchesByTheHalfOpenInterval) {
    DimensionalCuller<Item> culler;
    Item item{{1, 2}};
    culler.Add(item);
    // Add itself writes nothing; the first write waits for Cull.
    EXPECT_TRUE(item.writes.empty());
    culler.Cull(1.0f);
    EXPECT_TRUE(item.active);
    culler.Cull(2.0f);
    EXPECT_FALSE(item.active);
    culler.Cull(1.5f);
    EXPECT_TRUE(item.active);
    culler.Cull(1.7f);  // no change, no write
    // The leading false comes from the rebuild at the first Cull. The rest are the switches at
    // 1.0, 2.0 and 1.5.
    EXPECT_EQ(item.writes, (std::vector<bool>{false, true, false, true}));
}

TEST(DimensionalCullerTest, AddingRebuildsAndRewritesEveryItem) {
    DimensionalCuller<Item> culler;
    Item a{{0, 10}};
    Item far{{50, 60}};
    culler.Add(a);
    culler.Add(far);
    culler.Cull(5.0f);
    a.writes.clear();
    far.writes.clear();
    Item late{{20, 30}};
    culler.Add(late);
    culler.Cull(6.0f);
    // The item was on and stays inside, yet the rebuild turns it off and on again within one Cull.
    EXPECT_EQ(a.writes, (std::vector<bool>{false, true}));
    EXPECT_EQ(far.writes, (std::vector<bool>{false}));
    EXPECT_FALSE(late.active);
    ASSERT_EQ(culler.ActiveCount(), 1u);
    EXPECT_EQ(culler.ActiveCache().front(), &a);
}

TEST(DimensionalCullerTest, ItemAddedTwiceIsSwitchedOnce) {
    DimensionalCuller<Item> culler;
    Item item{{0, 4}};
    culler.Add(item);
    culler.Add(item);
    culler.Cull(1.0f);
    EXPECT_EQ(culler.ActiveCount(), 1u);
    // Each of the two registrations gets its off write at the rebuild, but the item is switched on
    // once and counted once as active.
    EXPECT_EQ(item.writes, (std::vector<bool>{false, false, true}));
    culler.Cull(5.0f);
    EXPECT_EQ(item.writes.back(), false);
    EXPECT_EQ(culler.ActiveCount(), 0u);
    EXPECT_EQ(culler.Count(), 2u);
}

// Remove does not switch the item off, so a caller who wants it inactive must do that itself.
TEST(DimensionalCullerTest, RemovedActiveItemStaysOnAndIsForgotten) {
    DimensionalCuller<Item> culler;
    Item kept{{0, 4}};
    Item removed{{0, 4}};
    culler.Add(kept);
    culler.Add(removed);
    culler.Cull(1.0f);
    removed.writes.clear();
    culler.Remove(removed);
    culler.Cull(9.0f);
    EXPECT_TRUE(removed.active);
    EXPECT_TRUE(removed.writes.empty());
    EXPECT_FALSE(kept.active);
    EXPECT_EQ(std::vector<Item*>(culler.begin(), culler.end()), std::vector<Item*>{&kept});
}

// An interval whose end is not above its start contains no position. The steps test the endpoints
// 1, 3 and 5 as well as places between and outside them.
TEST(DimensionalCullerTest, EmptyOrReversedIntervalsNeverSwitchOn) {
    DimensionalCuller<Item> culler;
    Item empty{{3, 3}};
    Item reversed{{5, 1}};
    culler.Add(empty);
    culler.Add(reversed);
    for (const float p : {0.0f, 1.0f, 3.0f, 4.0f, 5.0f}) culler.Cull(p);
    EXPECT_FALSE(empty.active);
    EXPECT_FALSE(reversed.active);
}

TEST(DimensionalCullerTest, IntervalsAreReadOnlyAtARebuild) {
    DimensionalCuller<Item> culler;
    Item item{{0, 1}};
    culler.Add(item);
    culler.Cull(0.5f);
    // The culler still works with [0, 1), so 10.5 counts as outside until SetDirty makes it read
    // the new interval.
    item.dimension = {10, 11};
    culler.Cull(10.5f);
    EXPECT_FALSE(item.active);
    culler.SetDirty();
    culler.Cull(10.5f);
    EXPECT_TRUE(item.active);
}

// Items owned elsewhere whose activity something else may also change.
TEST(DimensionalCullerTest, WritesOnlyWhatDiffersFromTheItem) {
    DimensionalCuller<Item> culler;
    Item item{{0, 2}};
    culler.Add(item);
    culler.Cull(1.0f);
    item.active = false;  // its owner switched it off
    item.writes.clear();
    // The culler compares with what the item reports, not with what it last wrote.
    culler.Cull(3.0f);  // leaving: reads false, so no write
    EXPECT_TRUE(item.writes.empty());
}

// Switching an item off from outside lasts only until the next Cull that finds the position inside
// its interval.
TEST(DimensionalCullerTest, AnItemInsideIsSwitchedBackOnEveryStep) {
    DimensionalCuller<Item> culler;
    Item item{{0, 2}};
    culler.Add(item);
    culler.Cull(0.5f);
    item.active = false;
    culler.Cull(1.0f);
    EXPECT_TRUE(item.active);
}

// Item shares no base class with this type; the culler takes either, as long as the same three
// members exist.
struct Polymorphic final : IDimensionalCullee {
    bool on = false;
    [[nodiscard]] Segment Dimension() const override { return {0, 1}; }
    [[nodiscard]] bool Active() const override { return on; }
    void SetActive(bool value) override { on = value; }
};

TEST(DimensionalCullerTest, WorksThroughTheInterface) {
    DimensionalCuller<IDimensionalCullee> culler;
    Polymorphic item;
    culler.Add(item);
    // Position 0 is the start of the interval, which is included.
    culler.Cull(0.0f);
    EXPECT_TRUE(item.on);
}

}  // namespace
}  // namespace zv

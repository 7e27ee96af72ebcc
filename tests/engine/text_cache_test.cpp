/*
 * Checks when LayoutCache lays text out again and when it hands back a layout it has. The tests
 * compare the returned shared pointers, equal ones meaning the same layout, and read
 * cache.Layouts(), the number of layouts made so far; each test has its own cache over
 * World().layouter.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "engine/text/layout_cache.h"
#include "allocation_counter.h"
#include "engine/text_world.h"

namespace zv::text {
namespace {

using testing::World;

TextStyle Label() { return TextStyle{.family = World().families.heading, .size = 36.0f, .tracking = 0.2f}; }

TEST(LayoutCache, AStandingLabelIsLaidOutOnceAndAllocatesNothing) {
  LayoutCache cache(World().layouter);
  const TextStyle style = Label();
  const auto first = cache.Get("RATING 信号", style, 400.0f, 60.0f);
  ASSERT_FALSE(first->quads.empty());
  const std::uint64_t made = cache.Layouts();

  long allocations = 0;
  {
    zv::testing_support::AllocationScope scope;
    for (int frame = 0; frame < 100; ++frame) {
      const auto same = cache.Get("RATING 信号", style, 400.0f, 60.0f);
      // Compares pointers with a plain if, so the counted loop runs no assertion code unless it
      // fails.
      if (same != first) ADD_FAILURE() << "laid out again on frame " << frame;
    }
    // Read while the scope is open and checked after it, so the check's own allocations do not
    // count.
    allocations = scope.Count();
  }
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(cache.Layouts(), made);
}

TEST(LayoutCache, TextStyleAndBoxEachMakeANewLayout) {
  LayoutCache cache(World().layouter);
  const TextStyle style = Label();
  const auto base = cache.Get("STORE", style, 300.0f, 96.0f);
  TextStyle centred = style;
  centred.align = HAlign::Centre;
  TextStyle coloured = style;
  coloured.color = {255, 151, 49, 255};
  TextStyle bold = style;
  bold.bold = true;
  const std::vector<std::shared_ptr<const TextLayout>> others = {
      cache.Get("MAIL", style, 300.0f, 96.0f), cache.Get("STORE", centred, 300.0f, 96.0f),
      cache.Get("STORE", coloured, 300.0f, 96.0f), cache.Get("STORE", style, 301.0f, 96.0f),
      cache.Get("STORE", style, 300.0f, 97.0f), cache.Get("STORE", bold, 300.0f, 96.0f)};
  for (const auto& other : others) EXPECT_NE(other, base);
  // The base and six variants, each differing from it in one thing: text, alignment, colour,
  // width, height or weight.
  EXPECT_EQ(cache.Layouts(), 7u);
  EXPECT_EQ(others[2]->quads.front().color, coloured.color);
  EXPECT_EQ(cache.Get("STORE", style, 300.0f, 96.0f), base);
  // Every way of saying "no limit" is the same key.
  const auto open = cache.Get("STORE", style, kUnbounded, 0.0f);
  // NaN is unequal even to itself, so limits have to be brought to one form before keys are
  // compared, or this lookup could not hit.
  EXPECT_EQ(cache.Get("STORE", style, std::nanf(""), -1.0f), open);
}

TEST(LayoutCache, KeepsTheMostRecentlyUsedAndHoldersKeepTheirs) {
  LayoutCache cache(World().layouter, 2);
  const TextStyle style = Label();
  const auto a = cache.Get("A", style, kUnbounded, kUnbounded);
  const auto b = cache.Get("B", style, kUnbounded, kUnbounded);
  EXPECT_EQ(cache.Get("A", style, kUnbounded, kUnbounded), a);  // A is now the most recent
  const auto c = cache.Get("C", style, kUnbounded, kUnbounded);  // B goes
  EXPECT_EQ(cache.Size(), 2u);
  EXPECT_EQ(cache.Get("A", style, kUnbounded, kUnbounded), a);
  const std::uint64_t made = cache.Layouts();
  // B had been pushed out and is laid out anew, which in turn drops C, used less recently than A.
  const auto b2 = cache.Get("B", style, kUnbounded, kUnbounded);
  EXPECT_EQ(cache.Layouts(), made + 1);
  // The evicted layout lives on with its holder, untouched by the reuse of its slot.
  ASSERT_EQ(b->quads.size(), 1u);
  EXPECT_EQ(b->quads[0].u0, b2->quads[0].u0);
  EXPECT_NE(b.get(), b2.get());
}

}  // namespace
}  // namespace zv::text

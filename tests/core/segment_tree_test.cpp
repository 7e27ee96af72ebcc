/*
 * Checks point queries on the segment tree, first with hand-picked edge cases and then against a
 * linear scan of random lists. A query yields the indices of the segments that hold the point,
 * with the begin included and the end left out. The order of the hits is not part of what is
 * checked, so results are sorted before they are compared with an expected list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "core/util/segment_tree.h"

namespace zv {
namespace {

std::vector<int> At(const SegmentTree& tree, float point) {
    std::vector<int> hits;
    for (const int i : tree.PointQuery(point)) hits.push_back(i);
    return hits;
}

std::vector<int> Sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST(SegmentTreeTest, EmptyListHasNoRoot) {
    const SegmentTree tree(std::span<const Segment>{});
    EXPECT_TRUE(tree.Empty());
    EXPECT_TRUE(At(tree, 0.0f).empty());
}

struct PointCase {
    std::vector<Segment> segments;
    float point;
    std::vector<int> expected;
};

// Segments that are empty, reversed or have a NaN end hold no point: {3, 3} at 3 and {6, 2} at 4
// leave only index 1. Infinite ends do work, so -1e30 lies in the segment that begins at minus
// infinity.
TEST(SegmentTreeTest, HalfOpenIntervals) {
    const std::vector<PointCase> cases{
        {{{2, 5}}, 2.0f, {0}},
        {{{2, 5}}, 4.99f, {0}},
        {{{2, 5}}, 5.0f, {}},
        {{{2, 5}}, 1.99f, {}},
        {{{2, 5}}, 6.0f, {}},
        {{{0, 10}, {5, 15}}, 5.0f, {0, 1}},
        {{{0, 10}, {5, 15}}, 10.0f, {1}},
        {{{0, 10}, {5, 15}}, 15.0f, {}},
        {{{0, 10}, {5, 15}}, -1.0f, {}},
        {{{1, 4}, {1, 4}}, 2.0f, {0, 1}},
        {{{3, 3}, {0, 9}}, 3.0f, {1}},
        {{{6, 2}, {0, 9}}, 4.0f, {1}},
        {{{NAN, 2}, {0, 9}, {1, NAN}}, 1.0f, {1}},
        {{{-INFINITY, 0}, {0, INFINITY}}, -1e30f, {0}},
    };
    for (const PointCase& c : cases) {
        const SegmentTree tree(c.segments);
        EXPECT_EQ(Sorted(At(tree, c.point)), c.expected) << "at " << c.point;
    }
}

TEST(SegmentTreeTest, EachWalkStartsOver) {
    const std::vector<Segment> segments{{0, 4}, {1, 2}, {1, 3}};
    const SegmentTree tree(segments);
    // One query object is walked twice. The two walks are compared unsorted, so the order has to
    // repeat as well.
    const auto query = tree.PointQuery(1.5f);
    std::vector<int> first;
    std::vector<int> second;
    for (const int i : query) first.push_back(i);
    for (const int i : query) second.push_back(i);
    EXPECT_EQ(Sorted(first), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(first, second);
}

// Against a plain scan over random lists, with many shared endpoints.
TEST(SegmentTreeTest, AgreesWithAScan) {
    // The fixed seed makes a failing round repeat on the next run.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(0, 40);
    for (int round = 0; round < 200; ++round) {
        std::vector<Segment> segments(1 + round % 37);
        for (Segment& s : segments) {
            // Quarters are exact in a float, so shared endpoints really are equal. Begins run from
            // 0 to 10 and lengths from -1.25 to 8.75, which brings in empty and reversed segments
            // too.
            s.begin = static_cast<float>(coordinate(random)) / 4.0f;
            s.end = s.begin + static_cast<float>(coordinate(random) - 5) / 4.0f;
        }
        const SegmentTree tree(segments);
        // From -1 to 14.75 in quarters, so points land before the first possible begin and exactly
        // on endpoints.
        for (int p = -4; p < 60; ++p) {
            const float point = static_cast<float>(p) / 4.0f;
            std::vector<int> expected;
            for (std::size_t i = 0; i < segments.size(); ++i) {
                if (SegmentHelper::Contains(segments[i], point)) expected.push_back(static_cast<int>(i));
            }
            ASSERT_EQ(Sorted(At(tree, point)), expected) << "round " << round << " at " << point;
        }
    }
}

TEST(SegmentHelperTest, Rules) {
    EXPECT_TRUE(SegmentHelper::Contains(Segment{1, 2}, 1.0f));
    EXPECT_FALSE(SegmentHelper::Contains(Segment{1, 2}, 2.0f));
    EXPECT_TRUE(SegmentHelper::Contains(Segment{1, 4}, Segment{1, 4}));
    EXPECT_FALSE(SegmentHelper::Contains(Segment{1, 4}, Segment{0, 2}));
    // Touching counts as intersecting: these two share only the point 2, although Contains leaves
    // 2 out of the first.
    EXPECT_TRUE(SegmentHelper::Intersects(Segment{1, 2}, Segment{2, 3}));
    EXPECT_FALSE(SegmentHelper::Intersects(Segment{1, 2}, Segment{2.5f, 3}));
}

}  // namespace
}  // namespace zv

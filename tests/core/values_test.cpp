/*
 * Exercises four independent helpers from core/util, with no state shared between the tests. The
 * EnvVar tests build short chains of values on the stack and switch links between their own value
 * and their parent's, then check which value a read returns. The comparer tests compose per-field
 * comparers into one tuple comparer and feed it to std::sort. The sequence tests iterate over
 * enumerated and zipped containers and sort by a key, and the last test builds memory blocks from
 * a sequence or a size.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <list>
#include <string>
#include <tuple>
#include <vector>

#include "core/util/comparers.h"
#include "core/util/env_var.h"
#include "core/util/native_memory.h"
#include "core/util/sequence.h"

namespace zv {
namespace {

// Deferring does not discard the child's own value: Set stores 3 while reads still return the
// parent's 1, and MuxToSelf brings the 3 to light.
TEST(EnvVarTest, DefersToParentAndBack) {
    EnvVar<int> root(nullptr, 1);
    EnvVar<int> child(&root, 2);
    EXPECT_EQ(child.Value(), 2);
    child.MuxToParent();
    EXPECT_EQ(child.Value(), 1);
    EXPECT_TRUE(child.IsMuxToParent());
    child.Set(3);  // stored, still deferring
    EXPECT_EQ(child.Value(), 1);
    child.MuxToSelf();
    EXPECT_EQ(child.Value(), 3);
    // The switches return the variable, so calls chain. SetAndEnable undoes the deferral just made
    // as well as storing 4, which is why the conversion yields 4 and not the root's 1.
    child.MuxToParent().SetAndEnable(4);
    EXPECT_EQ(static_cast<int>(child), 4);
    EXPECT_EQ(&child.Root(), &root);
    EXPECT_EQ(&root.Root(), &root);
}

TEST(EnvVarTest, ChainFollowsUpwardToTheFirstOwnValue) {
    EnvVar<std::string> a(nullptr, "a");
    EnvVar<std::string> b(&a, "b");
    EnvVar<std::string> c(&b, "c");
    // Disable and Clear both make a link give up its own value, so the read climbs from c over b
    // to a.
    c.Disable();
    b.Clear();
    EXPECT_EQ(c.Value(), "a");
    EXPECT_EQ(&c.ActiveAncestor(), &a);
    // The top link has no parent to defer to. Once it is disabled too, no value exists anywhere in
    // the chain and reading throws.
    a.Disable();
    EXPECT_THROW((void)c.Value(), std::logic_error);
}

// A holder that computes its value and refuses to be overwritten, as the play's draw clock does.
class ComputedClock final : public EnvVar<float> {
public:
    ComputedClock() : EnvVar<float>(nullptr, 0.0f) {}
    float now = 0.0f;
    [[nodiscard]] float Value() const override { return now * 2.0f; }
    // Drops the argument, so the reading depends on now alone: SetAndEnable(100.0f) leaves no
    // trace and now = 1.5 reads as 3.0.
    EnvVar& Set(float) override { return *this; }
};

TEST(EnvVarTest, ComputedParentIsReadThroughItsOverride) {
    ComputedClock clock;
    EnvVar<float> child(&clock, 9.0f);
    clock.SetAndEnable(100.0f);
    clock.now = 1.5f;
    EXPECT_EQ(clock.Value(), 3.0f);
    // The child has to call the parent's virtual Value(). Reading the base's stored field would
    // miss the computed 3.0.
    child.MuxToParent();
    EXPECT_EQ(child.Value(), 3.0f);
}

TEST(ComparersTest, PairsCompareFieldByField) {
    // A null comparer selects the default ordering for its field. The first field that differs
    // decides: {1, 5} against {1, 3} falls through to 5 > 3, while {0, 9} against {1, 0} stops at
    // 0 < 1.
    const auto c = TupleComparerFactory::Compose<int, int>(nullptr, nullptr);
    EXPECT_GT(c.Compare({1, 5}, {1, 3}), 0);
    EXPECT_LT(c.Compare({0, 9}, {1, 0}), 0);
    EXPECT_EQ(c.Compare({2, 2}, {2, 2}), 0);
}

TEST(ComparersTest, FieldComparerResultIsPassedThroughAndLaterFieldsAreSkipped) {
    int fourthCalls = 0;
    const auto c = TupleComparerFactory::Compose<int, int, int, std::string>(
        nullptr, nullptr, [](const int&, const int&) { return 5; },
        [&](const std::string&, const std::string&) {
            ++fourthCalls;
            return 0;
        });
    EXPECT_EQ(c.Compare({1, 1, 1, "x"}, {1, 1, 1, "y"}), 5);
    EXPECT_EQ(fourthCalls, 0);
}

TEST(ComparersTest, CaselessStringFieldAndSorting) {
    const Comparison<std::string> caseless = [](const std::string& x, const std::string& y) {
        const auto lower = [](std::string s) {
            // std::tolower is undefined for negative values other than EOF, and a plain char may
            // be negative, hence the step through unsigned char.
            for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            return s;
        };
        return DefaultCompare(lower(x), lower(y));
    };
    const auto c = TupleComparerFactory::Compose<int, std::string>(nullptr, caseless);
    EXPECT_EQ(c.Compare({3, "abc"}, {3, "ABC"}), 0);
    EXPECT_LT(c.Compare({2, "b"}, {3, "a"}), 0);
    std::vector<std::tuple<int, std::string>> items{{2, "b"}, {1, "Z"}, {1, "a"}};
    // The composed comparer also serves as a less-than predicate. Ignoring case puts "a" before
    // "Z"; by character code 'Z' (90) would come before 'a' (97).
    std::sort(items.begin(), items.end(), c);
    EXPECT_EQ(items, (std::vector<std::tuple<int, std::string>>{{1, "a"}, {1, "Z"}, {2, "b"}}));
}

TEST(SequenceTest, EnumeratePairsItemsWithPositions) {
    const std::vector<std::string> empty;
    EXPECT_EQ(std::ranges::distance(F::Enumerate(empty).begin(), F::Enumerate(empty).end()), 0);
    std::vector<std::pair<int, std::string>> seen;
    const std::vector<std::string> items{"a", "b"};
    for (const auto& [index, item] : F::Enumerate(items)) seen.emplace_back(index, item);
    EXPECT_EQ(seen, (std::vector<std::pair<int, std::string>>{{0, "a"}, {1, "b"}}));
}

TEST(SequenceTest, ZipStopsAtTheShortest) {
    const std::vector<int> three{1, 2, 3};
    const std::list<char> five{'a', 'b', 'c', 'd', 'e'};
    const std::vector<float> none;
    int pairs = 0;
    for (const auto& [n, ch] : F::Zip(three, five)) {
        EXPECT_EQ(ch, static_cast<char>('a' + n - 1));
        ++pairs;
    }
    EXPECT_EQ(pairs, 3);
    int any = 0;
    for (const auto& t : F::Zip(three, none)) {
        (void)t;
        ++any;
    }
    EXPECT_EQ(any, 0);
    std::vector<int> sums;
    // The letter adds its position to three times the number: 3 + 0, 6 + 1 and 9 + 2 give 3, 7 and
    // 11.
    for (const auto& [x, ch, y, z] : F::Zip(three, five, three, three)) sums.push_back(x + y + z + (ch - 'a'));
    EXPECT_EQ(sums, (std::vector<int>{3, 7, 11}));
}

TEST(SequenceTest, ZipWritesThroughToTheInput) {
    std::vector<int> a{1, 2};
    const std::vector<int> b{10, 20};
    // The copy made by auto is a copy of the tuple, whose elements refer to the inputs, so x += y
    // changes a itself: 1 + 10 and 2 + 20.
    for (auto [x, y] : F::Zip(a, b)) x += y;
    EXPECT_EQ(a, (std::vector<int>{11, 22}));
}

TEST(SequenceTest, Key2CompOrdersByKeyWithNanFirst) {
    struct Point {
        float z;
    };
    // NaN is unordered under a plain <, which would break the strict weak ordering std::sort
    // requires. Giving NaN a fixed place before the numbers keeps the sort well defined.
    const auto byZ = F::Key2Comp<Point>([](const Point& p) { return p.z; });
    std::vector<Point> points{{3.0f}, {NAN}, {-1.0f}, {3.0f}};
    std::sort(points.begin(), points.end(), byZ);
    EXPECT_TRUE(std::isnan(points[0].z));
    EXPECT_EQ(points[1].z, -1.0f);
    EXPECT_EQ(byZ.Compare(points[2], points[3]), 0);
}

TEST(NativeMemoryTest, BlocksFromSequencesAndSizes) {
    const std::list<float> source{1.0f, 2.5f};
    auto filled = PersistentMemory::New<float>(source);
    ASSERT_EQ(filled.Length(), 2u);
    EXPECT_EQ(filled[1], 2.5f);
    auto sized = TempJobMemory::New<std::pair<int, int>>(3);
    EXPECT_EQ(sized.Length(), 3u);
    sized[2] = {4, 5};
    EXPECT_EQ(sized.Span().back().second, 5);
    // Zero gives an empty block, while a negative count is refused before it can turn into a huge
    // unsigned size.
    EXPECT_EQ(PersistentMemory::New<float>(0).Length(), 0u);
    EXPECT_THROW(PersistentMemory::New<float>(-1), std::length_error);
}

}  // namespace
}  // namespace zv

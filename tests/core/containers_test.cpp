/*
 * Checks the small containers of the core library: grouping with union-find, a per-type singleton,
 * a read-only list view, an indexed set and a least-recently-used cache. Each test runs a short
 * series of calls on a fresh container and compares contents, order or the exception thrown. Order
 * matters in most of them, since removals, links and reads rearrange what later calls see.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/util/enumerable_set.h"
#include "core/util/lru_cache.h"
#include "core/util/readonly_list.h"
#include "core/util/singleton.h"
#include "core/util/union_find_set.h"

namespace zv {
namespace {

// Freeze builds the groups that QueryFrozenSubset returns, and a member gets the same list as its
// root.
TEST(UnionFindSetTest, FrozenGroupListsRootThenMembersInLinkOrder) {
    UnionFindSet<std::string> set;
    set.Union("a", "b");
    set.Union("a", "c");
    set.Freeze();
    EXPECT_EQ(set.QueryFrozenSubset("c"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(set.QueryFrozenSubset("a"), (std::vector<std::string>{"a", "b", "c"}));
}

// The second argument moves under the root of the first and takes none of its former group along.
TEST(UnionFindSetTest, UnionMovesTheElementNotItsRoot) {
    UnionFindSet<int> set;
    set.Union(1, 1);  // no change
    set.Union(1, 2);
    set.Union(3, 2);  // 2 leaves 1's group
    EXPECT_EQ(set.Find(2), 3);
    EXPECT_EQ(set.Find(1), 1);
    set.Freeze();
    EXPECT_EQ(set.QueryFrozenSubset(2), (std::vector<int>{3, 2}));
    EXPECT_THROW((void)set.QueryFrozenSubset(1), std::out_of_range);  // a root with no members has no group
}

// Elements that hang below a moved one keep their link to it, so their root changes too.
TEST(UnionFindSetTest, PathsThroughTheMovedElementMoveWithIt) {
    UnionFindSet<int> set;
    set.Union(1, 2);
    set.Union(2, 4);  // 4 hangs below 1 (2's root)
    set.Union(5, 1);  // 1 moves under 5, and 2 and 4 follow through their paths
    EXPECT_EQ(set.Find(4), 5);
    EXPECT_EQ(set.Find(2), 5);
}

// The links form one path, 0 under 1 under 2 and so on up to 200000. A lookup that recursed once
// per link could exhaust the stack here.
TEST(UnionFindSetTest, LongChainsCompress) {
    UnionFindSet<int> set;
    constexpr int kLength = 200000;
    for (int i = 1; i <= kLength; ++i) set.Union(i, i - 1);  // each root moves under the next element
    EXPECT_EQ(set.Find(0), kLength);
    EXPECT_EQ(set.Find(1), kLength);
    set.Freeze();
    // The elements run from 0 to kLength inclusive, hence the + 1.
    EXPECT_EQ(set.QueryFrozenSubset(0).size(), static_cast<std::size_t>(kLength) + 1);
    EXPECT_EQ(set.QueryFrozenSubset(0).front(), kLength);
}

// Find treats an unknown element as its own root, but that does not give it a group, before or
// after Freeze.
TEST(UnionFindSetTest, UnknownElementsAndEarlyQueries) {
    UnionFindSet<int> set;
    EXPECT_EQ(set.Find(7), 7);
    EXPECT_THROW((void)set.QueryFrozenSubset(7), std::out_of_range);
    set.Freeze();
    EXPECT_THROW((void)set.QueryFrozenSubset(7), std::out_of_range);
}

TEST(SingletonTest, OneInstancePerType) {
    struct Counter {
        int n = 0;
    };
    Singleton<Counter>::Instance().n = 5;
    EXPECT_EQ(&Singleton<Counter>::Instance(), &Singleton<Counter>::Instance());
    EXPECT_EQ(Singleton<Counter>::Instance().n, 5);
}

TEST(ReadonlyListTest, ShowsLaterChangesOfTheList) {
    std::vector<int> list{1, 2};
    // The view refers to the vector instead of copying it, so the vector must outlive the view.
    const ReadonlyListFromListImpl<int> view(list);
    list.push_back(3);
    EXPECT_EQ(view.Count(), 3u);
    EXPECT_EQ(view[2], 3);
    EXPECT_THROW((void)view[3], std::out_of_range);
    EXPECT_EQ(std::vector<int>(view.begin(), view.end()), list);
}

// Copies the items in index order, so that tests can check positions as well as membership.
template <class T>
std::vector<T> Items(const EnumerableSet<T>& set) {
    return {set.begin(), set.end()};
}

TEST(EnumerableSetTest, RemovalMovesTheLastItemIntoTheHole) {
    EnumerableSet<std::string> set;
    EXPECT_TRUE(set.Add("a"));
    EXPECT_TRUE(set.Add("b"));
    EXPECT_TRUE(set.Add("c"));
    EXPECT_FALSE(set.Add("b"));
    EXPECT_TRUE(set.Remove("a"));
    // "c" was last and takes index 0, which "a" left. Removal therefore costs no shifting but does
    // not keep the order.
    EXPECT_EQ(Items(set), (std::vector<std::string>{"c", "b"}));
    EXPECT_EQ(set.IndexOf("c"), 0);
    EXPECT_EQ(set.IndexOf("b"), 1);
    EXPECT_EQ(set.IndexOf("a"), -1);
    EXPECT_FALSE(set.Remove("a"));
}

TEST(EnumerableSetTest, RemovingTheLastOrOnlyItem) {
    EnumerableSet<int> set;
    set.UnionWith(std::vector<int>{1, 2, 3});
    // The last item leaves no hole, so the others keep their places.
    set.RemoveAt(2);
    EXPECT_EQ(Items(set), (std::vector<int>{1, 2}));
    set.Clear();
    set.Add(9);
    set.Remove(9);
    EXPECT_EQ(set.Count(), 0u);
    // Indexes must start again from 0 after the set has been emptied, both by Clear and by Remove.
    set.Add(4);
    EXPECT_EQ(set.IndexOf(4), 0);
}

TEST(EnumerableSetTest, SettingAnIndex) {
    EnumerableSet<int> set;
    set.UnionWith(std::vector<int>{1, 2});
    EXPECT_THROW(set.Set(0, 1), std::logic_error);  // even the item already there
    EXPECT_THROW(set.Set(0, 2), std::logic_error);
    set.Set(0, 5);
    EXPECT_EQ(Items(set), (std::vector<int>{5, 2}));
    EXPECT_FALSE(set.Contains(1));
    EXPECT_EQ(set.IndexOf(5), 0);
    // 8 is not in the set, so it is the index that is refused here.
    EXPECT_THROW(set.Set(7, 8), std::out_of_range);
}

TEST(EnumerableSetTest, SetOperations) {
    EnumerableSet<int> set;
    set.UnionWith(std::vector<int>{1, 2, 3});
    set.SymmetricExceptWith(std::vector<int>{9, 9});  // toggled twice: unchanged
    EXPECT_EQ(Items(set), (std::vector<int>{1, 2, 3}));
    // 2 is present and goes, which moves 3 into its place; 4 is absent and is appended.
    set.SymmetricExceptWith(std::vector<int>{2, 4});
    EXPECT_EQ(Items(set), (std::vector<int>{1, 3, 4}));
    set.ExceptWith(std::vector<int>{1});
    // Removing 1 moves the last item, 4, to the front.
    EXPECT_EQ(Items(set), (std::vector<int>{4, 3}));
    EXPECT_TRUE(set.IsSupersetOf(std::vector<int>{3, 4}));
    EXPECT_FALSE(set.IsSupersetOf(std::vector<int>{3, 5}));
    EXPECT_TRUE(set.Overlaps(std::vector<int>{7, 3}));
    EXPECT_FALSE(set.Overlaps(std::vector<int>{7}));
}

TEST(LRUCacheTest, EvictsTheLeastRecentlyUsed) {
    LRUCache<std::string, int> cache(2);
    cache.Add("a", 1);
    cache.Add("b", 2);
    // Reading counts as use, so "b" is now the oldest entry and gives way to "c".
    EXPECT_EQ(cache.Get("a"), 1);
    cache.Add("c", 3);
    EXPECT_FALSE(cache.Contains("b"));
    EXPECT_EQ(cache.Get("a"), 1);
    EXPECT_EQ(cache.Get("c"), 3);
}

TEST(LRUCacheTest, ReplacingAPresentKeyEvictsNothing) {
    LRUCache<int, bool> cache(2);
    cache.Add(1, false);
    cache.Add(2, true);
    cache.Add(1, true);  // 1 is now the most recent
    EXPECT_EQ(cache.Count(), 2u);
    cache.Add(3, true);  // evicts 2
    // True shows that the second Add replaced the value stored for 1.
    EXPECT_TRUE(cache.Get(1));
    EXPECT_FALSE(cache.Contains(2));
    // A missing key reads as the default value, and asking for it does not insert it.
    EXPECT_FALSE(cache.Get(42));
    EXPECT_FALSE(cache.Contains(42));
}

// The extra parentheses keep the comma between the template arguments from splitting the macro
// argument.
TEST(LRUCacheTest, RefusesAZeroCapacity) { EXPECT_THROW((LRUCache<int, int>(0)), std::invalid_argument); }

}  // namespace
}  // namespace zv

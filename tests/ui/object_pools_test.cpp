/*
 * Exercises two kinds of object pool: named pools that hand out prefilled items and take them back
 * on a timer, and a per-frame pool that reuses children from a pointer that is reset. The fixture
 * steps the world by hand, so timers run on exact frame counts, and collects logged warnings for
 * the tests to search.
 */
#include "ui/common/object_pools.h"

#include "base/clock.h"
#include "base/log.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

namespace zv::ui {
namespace {

struct PoolFixture : ::testing::Test {
    ManualClock clock;
    World world{clock};
    std::vector<std::string> warnings;
    log::SinkHandle sink;

    void SetUp() override {
        // The callback writes to the warnings vector through this. The sink handle is declared
        // after that vector and is therefore destroyed before it.
        sink = log::AddSink([this](const log::Record& record) {
            if (record.level == log::Level::Warning) warnings.emplace_back(record.text);
        });
    }
    void Frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) world.Step(dt);
    }
};

TEST_F(PoolFixture, NamedPoolsFillBeforeTheFirstFrameAndTakeItemsBackOnTheirTimer) {
    Object& root = world.CreateObject("pools");
    auto& manager = root.AddComponent<PoolManager>();
    PoolLeader leader;
    // Two presets make sub-pools 0 and 1, which is why GetItem with index 3 gives null further
    // down.
    leader.presets = {[](Object& o) { o.SetName("a"); }, [](Object& o) { o.SetName("b"); }};
    leader.poolSize = 5;
    leader.timerReturnToPool = 2.0f;
    manager.poolLeaders.push_back(std::move(leader));
    Frames(1);
    Object* container = root.Find("HitLightCone/Pool Container 0");
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->ChildCount(), 5u);

    PoolLeader* pool = manager.GetPoolByName(PoolName::HitLightCone, 0);
    ASSERT_NE(pool, nullptr);
    Object* item = pool->GetItem(true, 0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Parent(), nullptr);
    EXPECT_TRUE(item->ActiveSelf());
    // 25 steps of 0.1 s are 2.5 s, enough to pass the 2 s return timer.
    Frames(25);
    EXPECT_FALSE(item->ActiveSelf());
    EXPECT_EQ(item->Parent(), container) << "back in its container after its 2 s";

    // These five calls empty the sub-pool, so the sixth has to create an item. The size of 6
    // checked next therefore counts items that are handed out as well.
    for (int i = 0; i < 5; ++i) pool->GetItem(false, 0);
    EXPECT_NE(pool->GetItem(false, 0), nullptr) << "an empty sub-pool grows";
    EXPECT_EQ(pool->subPools[0]->itemPool.size(), 6u);
    EXPECT_EQ(pool->GetItem(false, 3), nullptr);

    // One leader is registered, so index 1 is out of range: the last pool is returned and a
    // warning is logged.
    EXPECT_EQ(manager.GetPoolByName(PoolName::HitLightCone, 1), pool);
    EXPECT_NE(std::find(warnings.begin(), warnings.end(),
                        "There are no 1 pools defined for pool name HitLightCone. Returning the last one."),
              warnings.end());
}

TEST_F(PoolFixture, DynamicPoolReusesItsChildrenAndWarnsOnceAboutALeak) {
    Object& root = world.CreateObject("grid");
    auto& pool = root.AddComponent<DynamicPool>();
    pool.prototype = [](Object& o) { o.SetName("line"); };
    for (int i = 0; i < 10; ++i) pool.FetchAndActivate();
    pool.MaintainUnusedAndResetPointer();
    // The pointer is back at the start, so these three calls reuse the first children. The second
    // maintenance call switches the other seven off but keeps them, hence 3 active of 10.
    for (int i = 0; i < 3; ++i) pool.FetchAndActivate();
    pool.MaintainUnusedAndResetPointer();
    int active = 0;
    for (const auto& child : root.Children()) active += child->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(active, 3);
    EXPECT_EQ(root.ChildCount(), 10u);

    // Never reset: growing in more than ten frames past 256 items warns once.
    for (int frame = 0; frame < 20; ++frame) {
        // The pointer starts from 0 here, so 30 fetches a frame pass 256 in the ninth frame, with
        // 270, and end at 600. Many growing frames follow the limit, so a repeated warning would
        // show in the count.
        for (int i = 0; i < 30; ++i) pool.Fetch();
        world.Step(0.016);
    }
    EXPECT_TRUE(pool.HasWarned());
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& w) { return w.find("PA0001") != std::string::npos; }),
              1);
}

TEST_F(PoolFixture, ShrinkDestroysEverythingNotHandedOutThisFrame) {
    Object& root = world.CreateObject("grid");
    auto& pool = root.AddComponent<DynamicPool>();
    for (int i = 0; i < 10; ++i) pool.Fetch();
    pool.ResetPointer();
    for (int i = 0; i < 3; ++i) pool.Fetch();
    // After the reset three of the ten children were handed out again, so seven are destroyed.
    pool.Shrink();
    EXPECT_EQ(root.ChildCount(), 3u);
    pool.Fetch();
    EXPECT_EQ(root.ChildCount(), 4u) << "the pointer stays where it was: the next item is a new one";
}

}  // namespace
}  // namespace zv::ui

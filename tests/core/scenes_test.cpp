#include "base/clock.h"
#include "core/handover/global_static_info.h"
#include "core/handover/screen_handover.h"
#include "core/scenes/data_bus.h"
#include "core/scenes/scene_man.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

class Holder : public Component {};

class ScenesTest : public ::testing::Test {
protected:
    ScenesTest() : world_(clock_) {
        for (const char* name : {"Menu", "UI", "Store", "Collection", "GamePlay"}) {
            world_.Scenes().Define(name, [](Scene& scene) { scene.CreateRoot("root").AddComponent<Holder>(); });
        }
        Object& keeper = world_.CreateObject("Keeper", &world_.Scenes().Persistent());
        info_ = &keeper.AddComponent<Holder>();
        static GlobalStaticInfo* global = nullptr;
        if (!GlobalStaticInfo::Instance()) {
            global = new GlobalStaticInfo;  // lives for the test program, as the game's lives for the process
            global->OnEnable();
        }
        GlobalStaticInfo::Current().BackScenceStack.clear();
        manager_ = &world_.CreateObject("SceneMan").AddComponent<SceneMan>();
        SceneMan::IsOnTransition = false;
    }
    void Frames(int count, double dt = 0.1) {
        for (int i = 0; i < count; ++i) {
            clock_.Advance(dt);
            world_.Step(dt);
        }
    }
    std::string Active() { return world_.Scenes().Active() ? world_.Scenes().Active()->Name() : ""; }

    ManualClock clock_;
    World world_;
    Holder* info_ = nullptr;
    SceneMan* manager_ = nullptr;
};

TEST_F(ScenesTest, WithoutACoverTheTransitionLoadsAndEndsByItself) {
    manager_->IssueTransition("Scenes/Menu", false);
    EXPECT_TRUE(SceneMan::IsOnTransition);
    EXPECT_FALSE(manager_->isTransitionEnded);
    Frames(2);
    EXPECT_EQ(Active(), "Menu");
    Frames(6);  // the half-second wait for no signal
    EXPECT_TRUE(manager_->isTransitionEnded);
    EXPECT_FALSE(SceneMan::IsOnTransition);
}

TEST_F(ScenesTest, TheLoadLockHoldsTheLoadAndTheReadySignalHoldsTheEnd) {
    manager_->sceneLoadLock = true;
    manager_->IssueTransition("Scenes/UI", true);
    Frames(10);
    EXPECT_NE(Active(), "UI");
    manager_->sceneLoadLock = false;
    Frames(3);
    EXPECT_EQ(Active(), "UI");
    Frames(10);
    EXPECT_TRUE(SceneMan::IsOnTransition);  // waits for the new scene to say it is ready
    CommonEvents::IssueSceneManReady();
    Frames(2);
    EXPECT_FALSE(SceneMan::IsOnTransition);
    EXPECT_TRUE(manager_->isTransitionEnded);
}

TEST_F(ScenesTest, StoreFromTheSelectionScreenComesBackThroughTheStack) {
    world_.Scenes().Load("UI");
    handover::StoreManager::SwitchTab = 1;  // a tab was asked for: the way back opens the list panels
    manager_->IssueTransition("Scenes/Store", false);
    Frames(8);
    EXPECT_EQ(Active(), "Store");
    EXPECT_EQ(GlobalStaticInfo::Current().BackScenceStack.back(), "UIIn");
    handover::StoreManager::SwitchTab = handover::StoreManager::kNoTabRequested;
    auto& issuer = world_.CreateObject("Back").AddComponent<SceneChangeIssuer>();
    issuer.BackTo("Scenes/Menu");
    Frames(8);
    EXPECT_EQ(Active(), "UI");
    ASSERT_TRUE(handover::UIManager::startOverridePN);
    EXPECT_EQ(*handover::UIManager::startOverridePN, std::pair(5, 2));
    EXPECT_TRUE(GlobalStaticInfo::Current().BackScenceStack.empty());
    handover::UIManager::startOverridePN.reset();
}

TEST_F(ScenesTest, BackToFromAnotherSceneIsAPlainGoTo) {
    world_.Scenes().Load("Menu");
    GlobalStaticInfo::Current().BackScenceStack = {"UI"};
    auto& issuer = world_.CreateObject("Back").AddComponent<SceneChangeIssuer>();
    issuer.BackTo("Scenes/GamePlay");
    Frames(8);
    EXPECT_EQ(Active(), "GamePlay");
    EXPECT_EQ(GlobalStaticInfo::Current().BackScenceStack.size(), 1u);
}

TEST_F(ScenesTest, DataBusSeatsReadsByTypeAndLeavesOnTheMenuLoad) {
    world_.CreateObject("Bus", &world_.Scenes().Persistent()).AddComponent<DataBus>();
    Frames(1);
    DataBus::Passenger::Resolve later;
    auto scripts = std::make_shared<DataBus::Passenger>(
        "string/DM-*", [&](DataBus::Passenger::Resolve resolve) { later = std::move(resolve); }, nullptr,
        AutoGetOffType::AfterLoadSpecificScene, "Scenes/Menu");
    DataBus::GetOnNewPassenger(scripts);
    EXPECT_THROW(DataBus::GetAll<std::string>("string/DM-*"), std::runtime_error);  // not ready yet
    later({std::string("one"), 7, std::string("two")});
    EXPECT_EQ(DataBus::GetAll<std::string>("string/DM-*"), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(DataBus::GetOne<std::string>("string/DM-*", 1), "two");
    EXPECT_THROW(DataBus::GetOne<std::string>("string/DM-*", 2), std::out_of_range);

    auto reader = std::make_shared<DataBus::Passenger>(
        "int/DM/read",
        [](DataBus::Passenger::Resolve resolve) {
            resolve({std::make_shared<DataBus::PackageVar<int>>(DataBus::PackageVar<int>{1})});
        },
        nullptr, AutoGetOffType::Never);
    DataBus::GetOnNewPassenger(reader);
    bool failed = false;
    DataBus::GetOnNewPassenger(reader, [&] { failed = true; });
    EXPECT_TRUE(failed);
    DataBus::GetOne<std::shared_ptr<DataBus::PackageVar<int>>>("int/DM/read", 0)->Value = 3;
    EXPECT_EQ(DataBus::GetOne<std::shared_ptr<DataBus::PackageVar<int>>>("int/DM/read", 0)->Value, 3);

    world_.Scenes().Load("Menu");
    EXPECT_FALSE(DataBus::IsSeated("string/DM-*"));
    EXPECT_TRUE(DataBus::IsSeated("int/DM/read"));
}

}  // namespace
}  // namespace zv

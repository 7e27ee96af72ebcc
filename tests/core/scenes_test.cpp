/*
 * Runs scene changes frame by frame in a World whose clock moves only when a test steps it. The
 * fixture registers stub scenes by name and adds one manager; tests then start a transition, step
 * frames, and compare the active scene with the manager's flags. Where a cover or a freshly loaded
 * scene would report back, the test sends that signal itself through CommonEvents. The transition
 * flag, the back stack and the handover values are static or shared by the whole process, so they
 * outlive a test and have to be put back between tests.
 */
#include <gtest/gtest.h>

#include "base/clock.h"
#include "core/handover/global_static_info.h"
#include "core/handover/screen_handover.h"
#include "core/scenes/data_bus.h"
#include "core/scenes/scene_man.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"

namespace zv {
namespace {

// Has no behaviour; it only gives the stub scenes' roots and the keeper object a component to
// carry.
class Holder : public Component {};

class ScenesTest : public ::testing::Test {
protected:
    ScenesTest() : world_(clock_) {
        for (const char* name : {"Menu", "UI", "Store", "Collection", "GamePlay"}) {
            world_.Scenes().Define(name, [](Scene& scene) { scene.CreateRoot("root").AddComponent<Holder>(); });
        }
        // Counts how often the in-between scene is built, which is how the low-memory test tells a
        // load through it from a direct one.
        world_.Scenes().Define("LowMemInstrumentation", [this](Scene& scene) {
            ++lowMemoryPasses_;
            scene.CreateRoot("between");
        });
        Object& keeper = world_.CreateObject("Keeper", &world_.Scenes().Persistent());
        info_ = &keeper.AddComponent<Holder>();
        static GlobalStaticInfo* global = nullptr;
        // The first test creates the instance and later tests in the same program find it, so its
        // contents carry over from one test to the next.
        if (!GlobalStaticInfo::Instance()) {
            global = new GlobalStaticInfo;  // lives for the test program, as the game's lives for the process
            global->OnEnable();
        }
        // The shared instance may still hold entries from the previous test, and the tests compare
        // the whole stack.
        GlobalStaticInfo::Current().BackScenceStack.clear();
        manager_ = &world_.CreateObject("SceneMan").AddComponent<SceneMan>();
        // A static flag outlives the manager, so a test that stopped in mid-transition would
        // otherwise leave it true for the next one.
        SceneMan::IsOnTransition = false;
    }
    // Moves the clock before stepping, so that the world sees the new time within the same frame.
    // At the default step, Frames(6) covers 0.6 seconds, just past the half-second wait that
    // several tests depend on.
    void Frames(int count, double dt = 0.1) {
        for (int i = 0; i < count; ++i) {
            clock_.Advance(dt);
            world_.Step(dt);
        }
    }
    // Gives an empty name when no scene is active, so a check that a target is not loaded yet also
    // holds before the first load.
    std::string Active() { return world_.Scenes().Active() ? world_.Scenes().Active()->Name() : ""; }

    // Must stay declared before world_: members are built in declaration order, and the
    // constructor hands this clock to world_.
    ManualClock clock_;
    World world_;
    Holder* info_ = nullptr;
    SceneMan* manager_ = nullptr;
    int lowMemoryPasses_ = 0;
};

// A cover that stands until the trigger "Die", as the game's covers do; the test plays its animations.
Template StandingCover() {
    return Template{
        "Cover", [](Object& root) {
            // Shared by the covers built here. The layer has a single state, so "Die" has no other
            // state to lead to; the trigger stays set and a test can still read it with
            // IsTriggerSet frames later.
            static const auto controller = std::make_shared<const AnimatorController>(
                std::vector<AnimatorParameter>{{"Die", ParameterType::Trigger}},
                std::vector<AnimatorLayer>{AnimatorLayer{.name = "Base", .states = {{"Standing", nullptr, 1.0f, {}}}}});
            root.AddComponent<Animator>(controller);
        }};
}

// The cover is found as the first child of the manager's object; null means that no cover is
// there.
Object* CoverOf(SceneMan& manager) {
    return manager.GetObject().ChildCount() > 0 ? manager.GetObject().Child(0) : nullptr;
}

TEST_F(ScenesTest, WithoutACoverTheTransitionLoadsAndEndsByItself) {
    manager_->IssueTransition("Scenes/Menu", false);
    // Both flags change inside IssueTransition itself, before any frame has run.
    EXPECT_TRUE(SceneMan::IsOnTransition);
    EXPECT_FALSE(manager_->isTransitionEnded);
    Frames(2);
    EXPECT_EQ(Active(), "Menu");
    Frames(6);  // the half-second wait for no signal
    EXPECT_TRUE(manager_->isTransitionEnded);
    EXPECT_FALSE(SceneMan::IsOnTransition);
}

// Passing true as the second argument makes the end wait for the ready signal instead of the
// half-second timeout, so the transition has two separate gates: the lock before the load and the
// signal after it.
TEST_F(ScenesTest, TheLoadLockHoldsTheLoadAndTheReadySignalHoldsTheEnd) {
    manager_->sceneLoadLock = true;
    manager_->IssueTransition("Scenes/UI", true);
    // One full second, longer than the load takes without the lock, so only the lock can be
    // holding it.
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
    // The entry is the scene's name plus a suffix that records the state it was left in, so the
    // way back can restore more than the scene.
    EXPECT_EQ(GlobalStaticInfo::Current().BackScenceStack.back(), "UIIn");
    // This value is static too; it is put back before the return trip so that the request does not
    // reach later transitions.
    handover::StoreManager::SwitchTab = handover::StoreManager::kNoTabRequested;
    // Kept across the loads below, as a back button's issuer is while the player changes screens.
    auto& issuer = world_.CreateObject("Back", &world_.Scenes().Persistent()).AddComponent<SceneChangeIssuer>();
    // The argument is only a fallback. The stack's top entry wins here, so UI is loaded and not
    // Menu.
    issuer.BackTo("Scenes/Menu");
    Frames(8);
    EXPECT_EQ(Active(), "UI");
    ASSERT_TRUE(handover::UIManager::startOverridePN);
    EXPECT_EQ(*handover::UIManager::startOverridePN, std::pair(5, 2));
    EXPECT_TRUE(GlobalStaticInfo::Current().BackScenceStack.empty());
    handover::UIManager::startOverridePN.reset();
}

// Leaving Menu does not consult the stack: the given scene is loaded and the entry "UI" stays
// where it is.
TEST_F(ScenesTest, BackToFromAnotherSceneIsAPlainGoTo) {
    world_.Scenes().Load("Menu");
    GlobalStaticInfo::Current().BackScenceStack = {"UI"};
    // Kept across the loads below, as a back button's issuer is while the player changes screens.
    auto& issuer = world_.CreateObject("Back", &world_.Scenes().Persistent()).AddComponent<SceneChangeIssuer>();
    issuer.BackTo("Scenes/GamePlay");
    Frames(8);
    EXPECT_EQ(Active(), "GamePlay");
    EXPECT_EQ(GlobalStaticInfo::Current().BackScenceStack.size(), 1u);
}

TEST_F(ScenesTest, TheCoverHoldsTheLoadUntilItIsUpAndItsOwnEndSignalEndsTheTransition) {
    manager_->transition = StandingCover();
    manager_->IssueTransition("Scenes/Menu", false);
    Frames(10);
    Object* cover = CoverOf(*manager_);
    ASSERT_NE(cover, nullptr);
    EXPECT_NE(Active(), "Menu");  // the cover has not said it is up
    EXPECT_FALSE(manager_->readyFlag);
    // The same ready signal has a different meaning at this point: with a cover, the first one
    // reports that the screen is hidden and lets the load begin.
    CommonEvents::IssueSceneManReady();
    Frames(2);
    EXPECT_EQ(Active(), "Menu");
    EXPECT_FALSE(manager_->isTransitionEnded);
    EXPECT_FALSE(cover->GetComponent<Animator>()->IsTriggerSet("Die"));  // the new scene gets its half second
    Frames(6);
    EXPECT_TRUE(cover->GetComponent<Animator>()->IsTriggerSet("Die"));
    // The two flags part ways here. IsOnTransition drops once the cover is told to die, while
    // isTransitionEnded waits for the uncover animation to report its end.
    EXPECT_FALSE(SceneMan::IsOnTransition);
    EXPECT_FALSE(manager_->isTransitionEnded);  // until the uncover says so
    CommonEvents::TransitionAnimEnd();
    EXPECT_TRUE(manager_->isTransitionEnded);
}

TEST_F(ScenesTest, TheExtraWaitIsSpentOnceBeforeTheLoad) {
    manager_->extraWaitTime = 1.0f;
    manager_->IssueTransition("Scenes/UI", false);
    // 0.8 seconds is short of the one-second wait; the four frames further down bring it to 1.2
    // and the load has happened.
    Frames(8);
    EXPECT_NE(Active(), "UI");
    Frames(4);
    EXPECT_EQ(Active(), "UI");
    // The field is back at zero, so a later transition does not wait again unless it is set anew.
    EXPECT_EQ(manager_->extraWaitTime, 0.0f);
}

TEST_F(ScenesTest, TheBlackoutLoadsWhileBlackAndEndsAFrameAfterTheLoad) {
    manager_->transition = StandingCover();
    manager_->blackOut = true;
    manager_->IssueTransition("Scenes/Store", false);
    // Held through a Ref because the cover is destroyed during the test; the Ref then tests false,
    // where a raw pointer would dangle.
    const Ref<Object> cover = CoverOf(*manager_);
    ASSERT_TRUE(cover);
    CommonEvents::IssueSceneManReady();
    Frames(7);  // the half second before the blackout
    Object* black = nullptr;
    // The blackout's object is a root of the persistent scene and not a child of the manager, so
    // it is searched for by its component.
    for (Object* root : world_.Scenes().Persistent().Roots()) {
        if (root->GetComponent<Blackouter>()) black = root;
    }
    ASSERT_NE(black, nullptr);
    // The request is used up when the blackout starts, so it applies to one transition.
    EXPECT_FALSE(manager_->blackOut);
    EXPECT_NE(Active(), "Store");
    // Both start as true so that the expectations below can pass only if the loop really saw the
    // load and recorded the flags.
    bool onTransitionAtTheLoad = true;
    bool endedAtTheLoad = true;
    // Steps one frame at a time to read the flags in the very frame of the load. The limit of 20
    // frames keeps a load that never comes from hanging the test.
    for (int i = 0; i < 20 && Active() != "Store"; ++i) {
        Frames(1);
        if (Active() == "Store") {
            onTransitionAtTheLoad = SceneMan::IsOnTransition;
            endedAtTheLoad = manager_->isTransitionEnded;
        }
    }
    ASSERT_EQ(Active(), "Store");
    EXPECT_FALSE(onTransitionAtTheLoad);  // the routine handed over to the blackout before the load
    EXPECT_FALSE(endedAtTheLoad);
    Frames(2);
    EXPECT_FALSE(cover);  // the blackout took the cover away
    EXPECT_TRUE(manager_->isTransitionEnded);
}

TEST_F(ScenesTest, SmallMemoryOrALowMemoryWarningLoadsThroughTheEmptyScene) {
    struct Case {
        int megabytes;
        bool warned;
        int passes;
    };
    // The limit is inclusive: 2048 goes through the empty scene and 2049 does not. The third case
    // has plenty of memory, so only the warning can cause the detour.
    for (const Case c : {Case{2048, false, 1}, Case{2049, false, 0}, Case{4096, true, 1}}) {
        lowMemoryPasses_ = 0;
        // A warning leaves this flag set after the load, so it is cleared before the next case.
        manager_->forceLowMemoryLoad = false;
        SceneMan::systemMemoryMegabytes = c.megabytes;
        if (c.warned) world_.Events().lowMemory.Emit();
        // The target alternates between Menu and UI, so a case never asks for the scene it is
        // already in.
        manager_->IssueTransition(Active() == "Menu" ? "Scenes/UI" : "Scenes/Menu", false);
        const std::string before = Active();
        Frames(12);
        EXPECT_NE(Active(), before) << c.megabytes;
        EXPECT_EQ(lowMemoryPasses_, c.passes) << c.megabytes << (c.warned ? " warned" : "");
        EXPECT_EQ(manager_->forceLowMemoryLoad, c.warned);
    }
    SceneMan::systemMemoryMegabytes = 4096;
}

TEST_F(ScenesTest, FromThePlayToTheMenuTheLoadIsHeldUntilAlmostDone) {
    world_.Scenes().Load("GamePlay");
    manager_->IssueTransition("Scenes/Menu", false);
    // Runs until the transition ends by itself, since the held load has no fixed frame count; four
    // simulated seconds is the limit.
    for (int i = 0; i < 40 && SceneMan::IsOnTransition; ++i) Frames(1);
    EXPECT_EQ(Active(), "Menu");
    EXPECT_FALSE(SceneMan::IsOnTransition);
}

TEST_F(ScenesTest, TheCollectionAndTheStoreRememberWhereTheyWereEntered) {
    // Kept across the loads below, as a back button's issuer is while the player changes screens.
    auto& issuer = world_.CreateObject("Back", &world_.Scenes().Persistent()).AddComponent<SceneChangeIssuer>();
    GlobalStaticInfo& info = GlobalStaticInfo::Current();
    // The selection screen in its re-entrance: the way back opens the album list from its first album.
    world_.Scenes().Load("UI");
    info.carnivalSignal = ECarnivalSignal::Reentrance;
    manager_->IssueTransition("Scenes/Collection", false);
    Frames(8);
    EXPECT_EQ(info.BackScenceStack, (std::vector<std::string>{"UIReentrance"}));
    // Cleared by hand so that finding it set again after the return proves that BackTo restored it
    // from the entry.
    info.carnivalSignal = ECarnivalSignal::None;
    issuer.BackTo("Scenes/Menu");
    Frames(8);
    EXPECT_EQ(Active(), "UI");
    EXPECT_EQ(info.carnivalSignal, ECarnivalSignal::Reentrance);
    ASSERT_TRUE(handover::UIManager::startOverridePN);
    EXPECT_EQ(*handover::UIManager::startOverridePN, std::pair(1, 2));
    EXPECT_EQ(handover::SelectController::currentAlbumIndex, -1);
    handover::UIManager::startOverridePN.reset();
    info.carnivalSignal = ECarnivalSignal::None;

    // From the menu to the store and on to the collection: back twice leads to the menu.
    world_.Scenes().Load("Menu");
    manager_->IssueTransition("Scenes/Store", false);
    Frames(8);
    manager_->IssueTransition("Scenes/Collection", false);
    Frames(8);
    EXPECT_EQ(info.BackScenceStack, (std::vector<std::string>{"Menu", "Store"}));
    issuer.BackTo("Scenes/UI");
    Frames(8);
    EXPECT_EQ(Active(), "Store");
    issuer.BackTo("Scenes/UI");
    Frames(8);
    EXPECT_EQ(Active(), "Menu");
    EXPECT_TRUE(info.BackScenceStack.empty());

    // A store whose top is itself does not pop: it goes to the fallback.
    world_.Scenes().Load("Store");
    // Without this rule the way back from the store would load the store again. The entry is left
    // in place, as the size of the stack shows afterwards.
    info.BackScenceStack = {"Store"};
    issuer.BackTo("Scenes/UI");
    Frames(8);
    EXPECT_EQ(Active(), "UI");
    EXPECT_EQ(info.BackScenceStack, (std::vector<std::string>{"Store"}));

    // A jump clears the stack.
    issuer.NavJump("Scenes/Menu");
    Frames(8);
    EXPECT_EQ(Active(), "Menu");
    EXPECT_TRUE(info.BackScenceStack.empty());
}

TEST_F(ScenesTest, DataBusSeatsReadsByTypeAndLeavesOnTheMenuLoad) {
    world_.CreateObject("Bus", &world_.Scenes().Persistent()).AddComponent<DataBus>();
    Frames(1);
    // Keeps the resolve callback so that the test decides when the data arrives and can look at
    // the seat before that.
    DataBus::Passenger::Resolve later;
    auto scripts = std::make_shared<DataBus::Passenger>(
        "string/DM-*", [&](DataBus::Passenger::Resolve resolve) { later = std::move(resolve); }, nullptr,
        AutoGetOffType::AfterLoadSpecificScene, "Scenes/Menu");
    DataBus::GetOnNewPassenger(scripts);
    EXPECT_THROW(DataBus::GetAll<std::string>("string/DM-*"), std::runtime_error);  // not ready yet
    // The int in the middle does not match the requested type. GetAll skips it, and GetOne counts
    // only matching items: index 1 is "two", although it is third in the list, and index 2 is
    // already out of range.
    later({std::string("one"), 7, std::string("two")});
    EXPECT_EQ(DataBus::GetAll<std::string>("string/DM-*"), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(DataBus::GetOne<std::string>("string/DM-*", 1), "two");
    EXPECT_THROW(DataBus::GetOne<std::string>("string/DM-*", 2), std::out_of_range);

    auto reader = std::make_shared<DataBus::Passenger>(
        "int/DM/read",
        [](DataBus::Passenger::Resolve resolve) {
            // The item is a shared pointer, so a value written through one GetOne is seen by the
            // next; a plain int would be read as a copy.
            resolve({std::make_shared<DataBus::PackageVar<int>>(DataBus::PackageVar<int>{1})});
        },
        nullptr, AutoGetOffType::Never);
    DataBus::GetOnNewPassenger(reader);
    bool failed = false;
    // Boarding an address that is already taken calls the failure callback and does not throw.
    DataBus::GetOnNewPassenger(reader, [&] { failed = true; });
    EXPECT_TRUE(failed);
    DataBus::GetOne<std::shared_ptr<DataBus::PackageVar<int>>>("int/DM/read", 0)->Value = 3;
    EXPECT_EQ(DataBus::GetOne<std::shared_ptr<DataBus::PackageVar<int>>>("int/DM/read", 0)->Value, 3);

    // This load takes off the passenger bound to Menu, while the one marked Never keeps its seat.
    world_.Scenes().Load("Menu");
    EXPECT_FALSE(DataBus::IsSeated("string/DM-*"));
    EXPECT_TRUE(DataBus::IsSeated("int/DM/read"));
}

}  // namespace
}  // namespace zv

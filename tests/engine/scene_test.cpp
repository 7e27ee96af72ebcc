/*
 * Steps a World by hand and checks which component callbacks run, and in what order. Recorder
 * components report to the journal behind gJournal, which the fixture sets up and takes down;
 * tests empty it with Take() and compare what the next action adds. Others check loading, handles
 * to destroyed objects, child lookup and time scaling by their results.
 */
#include "base/clock.h"
#include "base/log.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv {
namespace {

// Points at the running fixture's journal_ and owns nothing; null between tests.
std::vector<std::string>* gJournal = nullptr;

// Writes every callback it gets into the journal as "name:callback".
class Recorder : public Component {
public:
    explicit Recorder(std::string tag, int order = 0) : tag_(std::move(tag)) { SetOrder(order); }
    std::function<void()> onUpdate;
    std::function<void()> onStart;

protected:
    void Note(const char* what) {
        if (gJournal) gJournal->push_back(tag_ + ":" + what);
    }
    void OnCreated() override { Note("created"); }
    void OnEnabled() override { Note("enabled"); }
    void Start() override {
        Note("start");
        if (onStart) onStart();
    }
    void Update() override {
        Note("update");
        // Runs after the line is written, so the line stands even if the hook throws or destroys
        // something. An empty std::function would throw when called, hence the test.
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Note("late"); }
    void OnDisabled() override { Note("disabled"); }
    void OnDestroyed() override { Note("destroyed"); }

private:
    std::string tag_;
};

// Takes part in no phase at all.
class Idle : public Component {};

class SceneTest : public ::testing::Test {
protected:
    SceneTest() : world_(clock_) { gJournal = &journal_; }
    // This body runs before the members are destroyed. journal_ goes first and world_ after it, so
    // clearing the pointer here keeps callbacks raised by the world's own end from writing into a
    // dead vector.
    ~SceneTest() override { gJournal = nullptr; }
    std::vector<std::string> Take() { return std::exchange(journal_, {}); }

    ManualClock clock_;
    World world_;
    std::vector<std::string> journal_;
};

using Lines = std::vector<std::string>;

TEST_F(SceneTest, CreatedAndEnabledRunAtOnceStartWaitsForTheFrame) {
    Object& object = world_.CreateObject("a");
    object.AddComponent<Recorder>("a");
    EXPECT_EQ(Take(), (Lines{"a:created", "a:enabled"}));
    world_.Step(0.016);
    EXPECT_EQ(Take(), (Lines{"a:start", "a:update", "a:late"}));
}

TEST_F(SceneTest, PhaseOrderIsOrderNumberThenCreation) {
    Object& object = world_.CreateObject("x");
    object.AddComponent<Recorder>("late-order", 5);
    object.AddComponent<Recorder>("first", -1);
    object.AddComponent<Recorder>("second", -1);
    Take();
    world_.Step(0.016);
    // Each phase goes through all components before the next one begins. Order -1 comes before 5
    // although the 5 was created first, and the two at -1 keep their creation order.
    EXPECT_EQ(Take(), (Lines{"first:start", "second:start", "late-order:start", "first:update", "second:update",
                             "late-order:update", "first:late", "second:late", "late-order:late"}));
}

TEST_F(SceneTest, SceneIsBuiltWholeBeforeAnyComponentHearsOfIt) {
    world_.Scenes().Define("Scenes/Two", [](Scene& scene) {
        Object& root = scene.CreateRoot("root");
        root.AddComponent<Recorder>("one");
        Object& child = root.AddChild("child");
        child.AddComponent<Recorder>("two");
        gJournal->push_back("built");
    });
    world_.Scenes().Load("Two");
    // The callbacks were held back until the builder returned, hence "built" first; after that the
    // parent's component goes before the child's. Load() does all of it without a frame.
    EXPECT_EQ(Take(), (Lines{"built", "one:created", "one:enabled", "two:created", "two:enabled"}));
    ASSERT_NE(world_.Scenes().Active(), nullptr);
    // Defined as "Scenes/Two" and loaded as "Two": both name the same scene, and the short form is
    // the one kept.
    EXPECT_EQ(world_.Scenes().Active()->Name(), "Two");
}

TEST_F(SceneTest, InactiveObjectsAreCreatedOnFirstActivationAndCostNothing) {
    Object& parent = world_.CreateObject("p");
    parent.SetActive(false);
    Object& child = parent.AddChild("c");
    child.AddComponent<Recorder>("c");
    EXPECT_TRUE(Take().empty());
    world_.Step(0.016);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(world_.LiveComponentCount(Phase::Update), 0u);
    parent.SetActive(true);
    EXPECT_EQ(Take(), (Lines{"c:created", "c:enabled"}));
    world_.Step(0.016);
    EXPECT_EQ(Take(), (Lines{"c:start", "c:update", "c:late"}));
    parent.SetActive(false);
    EXPECT_EQ(Take(), (Lines{"c:disabled"}));
    EXPECT_FALSE(child.ActiveInHierarchy());
    // The child's own flag was not touched; it is inactive only through its parent.
    EXPECT_TRUE(child.ActiveSelf());
}

TEST_F(SceneTest, ComponentsWithoutPhasesLeaveTheListsAfterOneCall) {
    Object& object = world_.CreateObject("idle");
    for (int i = 0; i < 100; ++i) object.AddComponent<Idle>();
    world_.Step(0.016);
    world_.Step(0.016);
    // All 100 components are still alive and enabled; having no callback to run took them off the
    // lists.
    EXPECT_EQ(world_.LiveComponentCount(Phase::Update), 0u);
    EXPECT_EQ(world_.LiveComponentCount(Phase::LateUpdate), 0u);
}

TEST_F(SceneTest, DisabledBeforeStartStartsWhenEnabled) {
    Object& object = world_.CreateObject("a");
    auto& recorder = object.AddComponent<Recorder>("a");
    recorder.SetEnabled(false);
    Take();
    world_.Step(0.016);
    // The owed start is kept while the component is disabled: nothing runs in this frame, and it
    // comes ahead of the update in the frame after enabling.
    EXPECT_EQ(Take(), Lines{});
    recorder.SetEnabled(true);
    world_.Step(0.016);
    EXPECT_EQ(Take(), (Lines{"a:enabled", "a:start", "a:update", "a:late"}));
}

TEST_F(SceneTest, RefTestsFalseOnceDestroyedAndThrowsWhenUsed) {
    Object& object = world_.CreateObject("a");
    Ref<Recorder> recorder = &object.AddComponent<Recorder>("a");
    Ref<Object> handle = &object;
    world_.Step(0.016);
    Take();
    world_.Destroy(object);
    EXPECT_EQ(Take(), (Lines{"a:disabled", "a:destroyed"}));
    EXPECT_FALSE(handle);
    EXPECT_FALSE(recorder);
    // A stale Ref still knows that its target is gone: -> throws instead of following a dead
    // pointer, while TryGet() gives null to callers who want to test.
    EXPECT_THROW((void)recorder->Enabled(), DestroyedError);
    EXPECT_EQ(recorder.TryGet(), nullptr);
    world_.Step(0.016);
    EXPECT_TRUE(Take().empty());
}

TEST_F(SceneTest, DestroyDuringUpdateKeepsTheFrameGoing) {
    Object& a = world_.CreateObject("a");
    Object& b = world_.CreateObject("b");
    auto& first = a.AddComponent<Recorder>("a");
    b.AddComponent<Recorder>("b");
    world_.Step(0.016);
    Take();
    first.onUpdate = [&] { world_.Destroy(b); };
    world_.Step(0.016);
    // b gets its last two callbacks inside a's update and no update of its own, though its turn
    // was still to come; a carries on to its late phase.
    EXPECT_EQ(Take(), (Lines{"a:update", "b:disabled", "b:destroyed", "a:late"}));
}

TEST_F(SceneTest, ExceptionEndsOneCallbackAndIsLoggedWithItsPlace) {
    std::vector<std::string> errors;
    auto sink = log::AddSink([&](const log::Record& record) {
        if (record.level == log::Level::Error) errors.push_back(std::string(record.place));
    });
    log::SetEchoToStderr(false);
    Object& object = world_.CreateObject("thrower");
    auto& bad = object.AddComponent<Recorder>("bad");
    object.AddComponent<Recorder>("good");
    bad.onUpdate = [] { throw std::runtime_error("boom"); };
    Take();
    world_.Step(0.016);
    log::SetEchoToStderr(true);
    // The exception cost bad the rest of one callback only: good is updated after it, and bad
    // still gets its late call.
    EXPECT_EQ(Take(), (Lines{"bad:start", "good:start", "bad:update", "good:update", "bad:late", "good:late"}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("thrower"), std::string::npos);
}

TEST_F(SceneTest, ReplacingLoadDestroysOldSceneButKeepsPersistentObjects) {
    world_.Scenes().Define("A", [](Scene& scene) { scene.CreateRoot("inA").AddComponent<Recorder>("inA"); });
    world_.Scenes().Define("B", [](Scene& scene) { scene.CreateRoot("inB").AddComponent<Recorder>("inB"); });
    world_.Scenes().Load("A");
    Object& keeper = world_.CreateObject("keeper");
    keeper.AddComponent<Recorder>("keeper");
    world_.KeepAcrossLoads(keeper);
    std::vector<std::string> events;
    auto loaded = world_.Scenes().loaded.Connect([&](Scene& s, LoadMode) { events.push_back("load " + s.Name()); });
    auto unloaded = world_.Scenes().unloaded.Connect([&](Scene& s) { events.push_back("unload " + s.Name()); });
    Take();
    world_.Scenes().Load("Scenes/B");
    EXPECT_EQ(events, (Lines{"unload A", "load B"}));
    // No keeper line: it was neither disabled nor destroyed by the load.
    EXPECT_EQ(Take(), (Lines{"inA:disabled", "inA:destroyed", "inB:created", "inB:enabled"}));
    EXPECT_FALSE(keeper.Destroyed());
}

TEST_F(SceneTest, AsyncLoadWaitsForActivation) {
    world_.Scenes().Define("Held", [](Scene& scene) { scene.CreateRoot("r"); });
    auto operation = world_.Scenes().LoadAsync("Held");
    operation->allowSceneActivation = false;
    world_.Step(0.016);
    world_.Step(0.016);
    EXPECT_FALSE(operation->isDone);
    // Held back, the load stops at 0.9; the rest is the activation, which takes place in the first
    // step after it is allowed.
    EXPECT_FLOAT_EQ(operation->progress, 0.9f);
    operation->allowSceneActivation = true;
    world_.Step(0.016);
    EXPECT_TRUE(operation->isDone);
    EXPECT_EQ(world_.Scenes().Active()->Name(), "Held");
}

TEST_F(SceneTest, ChildrenByNameIndexAndPath) {
    Object& root = world_.CreateObject("root");
    Object& panel = root.AddChild("Panel");
    panel.AddChild("Retry");
    Object& back = panel.AddChild("Back");
    EXPECT_EQ(root.Find("Panel/Back"), &back);
    EXPECT_EQ(panel.Child(1), &back);
    // The panel has two children, so index 7 is out of range and gives null, as an unknown path
    // does.
    EXPECT_EQ(panel.Child(7), nullptr);
    EXPECT_EQ(root.Find("Panel/Nope"), nullptr);
    back.SetSiblingIndex(0);
    EXPECT_EQ(panel.Child(0), &back);
    EXPECT_EQ(back.SiblingIndex(), 0);
}

TEST_F(SceneTest, TimeScaleScalesDeltaButNotRealTime) {
    world_.MutableTime().timeScale = 0.5f;
    world_.Step(0.1);
    EXPECT_DOUBLE_EQ(world_.Time().deltaTime, 0.05);
    EXPECT_DOUBLE_EQ(world_.Time().unscaledDeltaTime, 0.1);
    world_.Step(5.0);  // a long frame counts as the longest allowed one for scaled time
    // The cap is applied before the scale: 5.0 s becomes maximumDeltaTime, then half of it.
    EXPECT_DOUBLE_EQ(world_.Time().deltaTime, world_.Time().maximumDeltaTime * 0.5);
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

TEST_F(SceneTest, AnObjectDestroyedBeforeItsComponentsStartIsForgotten) {
    Object& object = world_.CreateObject("brief");
    object.AddComponent<Recorder>("brief");
    world_.Destroy(object);  // created and destroyed in one frame, its start still queued
    Take();
    world_.Step(0.016);
    world_.Step(0.016);
    // Neither start nor update came: the queued start did not reach the destroyed object.
    EXPECT_TRUE(Take().empty());
}

}  // namespace
}  // namespace zv

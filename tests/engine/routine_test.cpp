/*
 * Runs coroutine routines by hand, frame by frame, and checks their effects through a journal of
 * strings. A test starts routines on a Host, moves time with Frame() and compares what Take()
 * returns. Guard adds a line when a coroutine's locals are destroyed, so the order of lines shows
 * when a routine ran, waited, ended or was stopped.
 */
#include "base/clock.h"
#include "base/log.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv {
namespace {

class Host : public Component {};

// Records when it is unwound, as a lock or overlay guard would release.
struct Guard {
    std::vector<std::string>* journal;
    std::string name;
    ~Guard() { journal->push_back(name + " released"); }
};

// Never ends by itself, so the guard's line proves that a stop destroyed its locals. The name is
// passed by value because the coroutine outlives the calling expression, where a reference could
// dangle.
Routine Ticker(std::vector<std::string>* journal, std::string name) {
    Guard guard{journal, name};
    for (int i = 0;; ++i) {
        journal->push_back(name + " " + std::to_string(i));
        co_await NextFrame{};
    }
}

RoutineOf<int> Doubler(std::vector<std::string>* journal, int value) {
    journal->push_back("child runs");
    co_await NextFrame{};
    co_return value * 2;
}

Routine Parent(std::vector<std::string>* journal) {
    journal->push_back("parent before");
    const int result = co_await Doubler(journal, 21);
    journal->push_back("parent got " + std::to_string(result));
}

Routine Failing(std::vector<std::string>* journal) {
    Guard guard{journal, "failing"};
    co_await NextFrame{};
    throw std::runtime_error("bad data");
}

RoutineOf<int> ThrowingChild() {
    co_await NextFrame{};
    throw std::runtime_error("child failed");
    co_return 0;
}

// The child's exception comes out of the co_await in its parent, so an ordinary try block catches
// it.
Routine Catching(std::vector<std::string>* journal) {
    try {
        co_await ThrowingChild();
    } catch (const std::exception& error) {
        journal->push_back(std::string("caught ") + error.what());
    }
}

Routine Sleeper(std::vector<std::string>* journal, double seconds, bool real) {
    if (real) {
        co_await RealSeconds{seconds};
    } else {
        co_await Seconds{seconds};
    }
    journal->push_back("woke");
}

Routine SelfDeactivating(std::vector<std::string>* journal, Object* object) {
    Guard guard{journal, "self"};
    // A coroutine cannot be destroyed while it runs, so this one goes on to its next co_await and
    // is unwound there.
    object->SetActive(false);
    journal->push_back("still running until the next wait");
    co_await NextFrame{};
    journal->push_back("never");
}

class RoutineTest : public ::testing::Test {
protected:
    RoutineTest() : world_(clock_) {}
    void Frame(double dt = 0.1) {
        // Clock and world move by the same dt, so a frame is as long by one as by the other.
        clock_.Advance(dt);
        world_.Step(dt);
    }
    // Leaves the journal empty, so each check sees only the lines since the previous one.
    std::vector<std::string> Take() { return std::exchange(journal_, {}); }

    ManualClock clock_;
    World world_;
    std::vector<std::string> journal_;
    using Lines = std::vector<std::string>;
};

TEST_F(RoutineTest, RunsToFirstWaitWhenStartedThenOncePerFrame) {
    Host& host = world_.CreateObject("h").AddComponent<Host>();
    auto made = Ticker(&journal_, "t");
    EXPECT_TRUE(journal_.empty());  // calling only makes it
    RoutineHandle handle = host.StartRoutine(std::move(made));
    EXPECT_EQ(Take(), Lines{"t 0"});
    Frame();
    Frame();
    EXPECT_EQ(Take(), (Lines{"t 1", "t 2"}));
    EXPECT_TRUE(handle.Running());
    handle.Stop();
    EXPECT_EQ(Take(), Lines{"t released"});
    EXPECT_FALSE(handle.Running());
}

TEST_F(RoutineTest, StopsWithOwnerDestroyedOrDeactivatedButNotDisabled) {
    Object& object = world_.CreateObject("h");
    Host& host = object.AddComponent<Host>();
    host.StartRoutine(Ticker(&journal_, "t"));
    host.SetEnabled(false);
    Frame();
    // Disabling the component does not stop the routine, as the frame still gives "t 1";
    // deactivating the object does, at once, without a frame.
    EXPECT_EQ(Take(), (Lines{"t 0", "t 1"}));
    object.SetActive(false);
    EXPECT_EQ(Take(), Lines{"t released"});
    object.SetActive(true);
    host.SetEnabled(true);
    host.StartRoutine(Ticker(&journal_, "u"));
    world_.Destroy(object);
    EXPECT_EQ(Take(), (Lines{"u 0", "u released"}));
    EXPECT_EQ(world_.Routines().Count(), 0u);
}

TEST_F(RoutineTest, DeactivatingItsOwnObjectStopsAtTheNextWait) {
    Object& object = world_.CreateObject("h");
    Host& host = object.AddComponent<Host>();
    host.StartRoutine(SelfDeactivating(&journal_, &object));
    // Both lines are there before any frame: the routine ran and was released inside StartRoutine.
    EXPECT_EQ(Take(), (Lines{"still running until the next wait", "self released"}));
    Frame();
    EXPECT_TRUE(Take().empty());
}

TEST_F(RoutineTest, NestedRoutineReturnsValueAndStopsWithParent) {
    Host& host = world_.CreateObject("h").AddComponent<Host>();
    host.StartRoutine(Parent(&journal_));
    EXPECT_EQ(Take(), (Lines{"parent before", "child runs"}));
    Frame();
    // The child's 21 * 2 and the parent's next step come in the same frame; the parent does not
    // lose one to the return.
    EXPECT_EQ(Take(), Lines{"parent got 42"});
    EXPECT_EQ(world_.Routines().Count(), 0u);
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineIsLoggedAndReachesTheAwaiter) {
    std::vector<std::string> errors;
    auto sink = log::AddSink([&](const log::Record& r) {
        if (r.level == log::Level::Error) errors.push_back(std::string(r.text));
    });
    log::SetEchoToStderr(false);
    Host& host = world_.CreateObject("h").AddComponent<Host>();
    host.StartRoutine(Failing(&journal_));
    host.StartRoutine(Catching(&journal_));
    Frame();
    // Turned back on before the checks, since a failing ASSERT returns from the test and would
    // leave the echo off for later tests.
    log::SetEchoToStderr(true);
    EXPECT_EQ(Take(), (Lines{"failing released", "caught child failed"}));
    // One error for two exceptions: the one that Catching handles is not logged.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("bad data"), std::string::npos);
}

TEST_F(RoutineTest, ScaledSecondsStopWithTimeScaleRealSecondsDoNot) {
    Host& host = world_.CreateObject("h").AddComponent<Host>();
    world_.MutableTime().timeScale = 0.0f;
    host.StartRoutine(Sleeper(&journal_, 0.25, false));
    host.StartRoutine(Sleeper(&journal_, 0.25, true));
    // Three frames make 0.3 s of real time, past the 0.25 s wait, and 0 s of scaled time, so one
    // sleeper wakes.
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(Take(), Lines{"woke"});
    world_.MutableTime().timeScale = 1.0f;
    // Scaled time starts from 0 here: 0.2 s after two frames is still short of 0.25, and the third
    // brings 0.3.
    Frame();
    Frame();
    EXPECT_TRUE(Take().empty());
    Frame();
    EXPECT_EQ(Take(), Lines{"woke"});
}

Routine WaitFor(std::vector<std::string>* journal, bool* flag) {
    co_await Until([flag] { return *flag; });
    journal->push_back("condition");
    co_await EndOfFrame{};
    journal->push_back("end of frame");
}

TEST_F(RoutineTest, ConditionAndEndOfFrame) {
    Host& host = world_.CreateObject("h").AddComponent<Host>();
    bool flag = false;
    host.StartRoutine(WaitFor(&journal_, &flag));
    Frame();
    EXPECT_TRUE(Take().empty());
    flag = true;
    Frame();
    // The end-of-frame wait is met in the very frame whose condition woke the routine.
    EXPECT_EQ(Take(), (Lines{"condition", "end of frame"}));
}

Routine Awaiter(std::vector<std::string>* journal, RoutineHandle other) {
    co_await other;
    journal->push_back("other ended");
}

TEST_F(RoutineTest, AwaitingAHandleWaitsForItsEnd) {
    Host& host = world_.CreateObject("h").AddComponent<Host>();
    RoutineHandle ticker = host.StartRoutine(Ticker(&journal_, "t"));
    host.StartRoutine(Awaiter(&journal_, ticker));
    Take();
    Frame();
    EXPECT_EQ(Take(), Lines{"t 1"});
    // A stopped routine counts as ended for its awaiter, although it never returned.
    ticker.Stop();
    Frame();
    EXPECT_EQ(Take(), (Lines{"t released", "other ended"}));
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

// The compiler destroys some temporaries of a co_await expression twice; the waits are built so that the forms
// the game uses stay safe. This routine captures a string and a shared pointer through a named lambda.
Routine WaitOnNamedLambda(std::vector<std::string>* journal, std::string name, std::shared_ptr<bool> flag) {
    auto ready = [name, flag] { return *flag && !name.empty(); };
    co_await Until(ready);
    journal->push_back(name + " done");
}

TEST_F(RoutineTest, NamedLambdasWithOwningCapturesAreSafeToAwait) {
    Host& host = world_.CreateObject("h").AddComponent<Host>();
    auto flag = std::make_shared<bool>(false);
    // Forty characters are too many for the usual in-place string buffer, so the captured name
    // owns heap memory and a second destruction would free it twice.
    host.StartRoutine(WaitOnNamedLambda(&journal_, std::string(40, 'x'), flag));
    Frame();
    EXPECT_TRUE(Take().empty());
    *flag = true;
    Frame();
    EXPECT_EQ(Take(), Lines{std::string(40, 'x') + " done"});
}

}  // namespace
}  // namespace zv

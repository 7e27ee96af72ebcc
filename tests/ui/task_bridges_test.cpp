/*
 * Runs BridgeTask and Synchronize as routines of one component and checks when their callbacks
 * fire and what they receive. The tests finish each WorkerTask by hand through its shared state,
 * so timing depends only on StartRoutine and world.Step. A task already done is delivered inside
 * StartRoutine; one finished later is noticed at the next Step.
 */
#include "ui/common/task_bridges.h"

#include "base/clock.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zv::ui {
namespace {

struct Host : Component {};

struct BridgeFixture : ::testing::Test {
    ManualClock clock;
    World world{clock};
    Host* host = nullptr;
    void SetUp() override { host = &world.CreateObject("host").AddComponent<Host>(); }

    // The test keeps one reference to the state and the task holds the other, so value, error and
    // done can still be set after the routine has begun.
    template <class T>
    static WorkerTask<T> Task(std::shared_ptr<typename WorkerTask<T>::State>& state) {
        state = std::make_shared<typename WorkerTask<T>::State>();
        return WorkerTask<T>(state);
    }
};

TEST_F(BridgeFixture, AFinishedTaskIsHandedOverInTheFirstStep) {
    std::shared_ptr<WorkerTask<int>::State> state;
    WorkerTask<int> task = Task<int>(state);
    state->value = 42;
    state->done = true;
    std::vector<int> got;
    host->StartRoutine(BridgeTask<int>(task, [&](TaskResult<int> r) { got.push_back(r.exception ? -1 : r.value); }));
    EXPECT_EQ(got, std::vector<int>{42});
}

TEST_F(BridgeFixture, AFailureAndAFailingCallbackReachTheCallbackWithTheDefault) {
    std::shared_ptr<WorkerTask<int>::State> state;
    WorkerTask<int> task = Task<int>(state);
    std::vector<std::string> got;
    // This callback runs twice for one task. The success call throws, and the exception comes back
    // in a second call whose value is the default: first 7, then 0.
    host->StartRoutine(BridgeTask<int>(task, [&](TaskResult<int> r) {
        if (!r.exception) {
            got.push_back("value " + std::to_string(r.value));
            throw std::runtime_error("callback broke");
        }
        try {
            std::rethrow_exception(r.exception);
        } catch (const std::exception& e) {
            got.push_back(std::string("error ") + e.what() + " " + std::to_string(r.value));
        }
    }));
    world.Step(0.016);
    EXPECT_TRUE(got.empty()) << "still running";
    state->value = 7;
    state->done = true;
    world.Step(0.016);
    EXPECT_EQ(got, (std::vector<std::string>{"value 7", "error callback broke 0"}));

    std::shared_ptr<WorkerTask<void>::State> voidState;
    WorkerTask<void> failing = Task<void>(voidState);
    voidState->error = std::make_exception_ptr(std::runtime_error("lost"));
    voidState->done = true;
    // Starts true so that a callback that never ran would fail the check below.
    bool success = true;
    host->StartRoutine(BridgeTask<void>(failing, [&](TaskResult<bool> r) { success = r.value && !r.exception; }));
    EXPECT_FALSE(success);
}

TEST_F(BridgeFixture, SynchronizeEndsAtTheFirstCheckAfterCompletion) {
    bool ended = false;
    struct Wait {
        static Routine Run(bool* ended) {
            // Completion is signalled before the wait begins, and twice, yet the routine still
            // gives up one step and resumes once.
            co_await Synchronize([](std::function<void()> done) {
                done();
                done();
            });
            *ended = true;
        }
    };
    host->StartRoutine(Wait::Run(&ended));
    EXPECT_FALSE(ended);
    world.Step(0.016);
    EXPECT_TRUE(ended);
}

}  // namespace
}  // namespace zv::ui

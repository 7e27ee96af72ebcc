/*
 * Checks that BackgroundRunner does work on another thread and hands completions back to the
 * thread that calls RunCompleted or Drain, then drives a BugReporter through it while other
 * threads log.
 */
#include "core/logs/background_runner.h"

#include "base/clock.h"
#include "core/logs/bug_reporter.h"
#include "logs_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace zv::logs {
namespace {

TEST(BackgroundRunnerTest, WorkRunsOffTheMainThreadAndCompletionsOnItInOrder) {
    BackgroundRunner runner;
    const std::thread::id main = std::this_thread::get_id();
    std::vector<int> order;
    std::atomic<int> offMain = 0;
    for (int i = 0; i < 50; ++i) {
        // The bool adds 1 for each work run off the main thread. The counter is atomic because the
        // worker changes it, while order needs no lock, since completions run on this thread. The
        // completion copies i, which has moved on by the time it runs.
        runner.Run([&] { offMain += std::this_thread::get_id() != main; },
                   [&, i] {
                       EXPECT_EQ(std::this_thread::get_id(), main);
                       order.push_back(i);
                   });
    }
    runner.Drain();
    EXPECT_EQ(offMain.load(), 50);
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(order[std::size_t(i)], i);
    runner.RunCompleted();  // nothing twice
    EXPECT_EQ(order.size(), 50u);
}

TEST(BackgroundRunnerTest, AFailingWorkStillCompletes) {
    BackgroundRunner runner;
    bool completed = false;
    // An exception leaving a thread's function would end the process, so the runner has to catch
    // it and still queue the completion.
    runner.Run([] { throw std::runtime_error("disk gone"); }, [&] { completed = true; });
    runner.Drain();
    EXPECT_TRUE(completed);
}

TEST(BackgroundRunnerTest, ErrorLogWritesOnTheWorkerWhileThreadsKeepLogging) {
    testing::ScratchFolder folder;
    const ManualCalendar calendar(testing::kMarch7);
    BackgroundRunner runner;
    BugReporter reporter(folder.path, calendar, runner);
    std::atomic<bool> go = false;
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([&, t] {
            while (!go) std::this_thread::yield();
            for (int i = 0; i < 300; ++i) {
                // The numbers 0-299, 1000-1299 and 2000-2299 make every text distinct, so no lines
                // merge and 3 * 300 = 900 can be counted.
                reporter.OnLogMessageReceivedThreaded("line " + std::to_string(t * 1000 + i), "", LogType::Log);
            }
        });
    }
    go = true;
    for (int frame = 0; frame < 200; ++frame) {
        reporter.Update(0.5f);
        runner.RunCompleted();
    }
    for (std::thread& thread : threads) thread.join();
    // A Flush during a running write starts nothing, so one pass may leave messages behind. The
    // loop ends only when a Flush after a Drain finds nothing left to write.
    while (true) {
        runner.Drain();
        reporter.Flush();
        if (!reporter.IsFlushing()) break;
    }
    const std::string text = folder.Read("error.2024-3-7.log");
    std::size_t lines = 0;
    for (const char c : text) lines += c == '\n';
    EXPECT_EQ(lines, 900u);  // every message once: none lost, none twice
}

}  // namespace
}  // namespace zv::logs

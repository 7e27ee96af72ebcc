/*
 * Checks the queue that shows one dialog at a time. Request hands out tickets from 0, Step shows
 * the entry whose ticket is current, and Close hides it after a delay and moves on to the next
 * ticket. Time is moved by hand, so each test decides what falls inside the delay.
 */
#include "ui/dialogs/dialog_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace zv::ui {
namespace {

// A queue with a hand-moved real clock and a record of what was shown and hidden.
struct QueueFixture : ::testing::Test {
    DialogQueue queue;
    std::vector<std::string> events;
    double now = 0.0;

    int Ask(std::string name) {
        // The name is captured by value, because the show action may run many frames after this
        // call.
        return queue.Request([this, name] { events.push_back("show " + name); });
    }
    void Frame(double seconds = 1.0 / 60) {
        now += seconds;
        // Step takes the absolute time, not the time since the last step.
        queue.Step(now);
    }
    void CloseOpen(std::string name, std::function<void()> onEnd = {}) {
        queue.Close(now, [this, name] { events.push_back("hide " + name); }, std::move(onEnd));
    }
};

TEST_F(QueueFixture, ShowsOneAtATimeInTicketOrder) {
    const int first = Ask("a");
    const int second = Ask("b");
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"show a"}));
    EXPECT_TRUE(queue.Open(first));
    EXPECT_FALSE(queue.Open(second));
    CloseOpen("a");
    // 0.25 s is still inside the closing delay; the next step, at 0.55 s, is past it.
    Frame(0.25);
    EXPECT_EQ(events.size(), 1u) << "the hide waits for the closing delay";
    Frame(0.3);  // the delayed hide sets the signal; the open entry takes it in the same step
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"show a", "hide a", "show b"}));
    EXPECT_FALSE(queue.Live(first));
    EXPECT_EQ(queue.CurrentKey(), 1);
}

TEST_F(QueueFixture, TheLockHoldsOnlyEntriesThatHaveNotPassedIt) {
    Ask("a");
    Frame();  // a passes the lock and opens
    Ask("b");
    queue.reentrantLock = 1;
    Frame();
    CloseOpen("a");
    Frame(0.6);
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"show a", "hide a"})) << "b waits for the lock";
    queue.reentrantLock = 0;
    Frame();
    EXPECT_EQ(events.back(), "show b");
}

TEST_F(QueueFixture, CancelAllHidesNothingLateAndLetsTheNextOpenAtOnce) {
    EXPECT_EQ(queue.CancelAll(), 0);
    Ask("a");
    Ask("b");
    Frame();
    bool ended = false;
    CloseOpen("a", [&] { ended = true; });
    // Counts both a, which is closing, and b, which waits. The current ticket jumps to the next
    // one to be handed out, so c fits at once.
    EXPECT_EQ(queue.CancelAll(), 2);
    EXPECT_EQ(queue.CurrentKey(), queue.NextKey());
    Ask("c");
    Frame();
    EXPECT_EQ(events.back(), "show c");
    Frame(0.6);
    EXPECT_TRUE(ended) << "the end action runs whatever happened meanwhile";
    EXPECT_EQ(std::count(events.begin(), events.end(), "hide a"), 0) << "the ticket moved: no late hide";
    EXPECT_FALSE(queue.CloseTriggered());
}

TEST_F(QueueFixture, ASecondCloseBeforeTheHideAdvancesTheTicketsOnce) {
    Ask("a");
    Ask("b");
    Frame();
    int ends = 0;
    CloseOpen("a", [&] { ++ends; });
    Frame(0.1);
    // Falls 0.1 s into the delay. Both end actions run, but the ticket goes from 0 to 1 only;
    // going to 2 would skip b and leave it waiting.
    CloseOpen("a", [&] { ++ends; });
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(std::count(events.begin(), events.end(), "hide a"), 1);
    EXPECT_EQ(queue.CurrentKey(), 1);
    EXPECT_TRUE(queue.Open(1));
}

}  // namespace
}  // namespace zv::ui

/*
 * Drives a BugReporter with a hand-set calendar and a runner that works only on Step, so each test
 * decides what happens before, during and after a write. Messages collect in memory, repeats
 * merged, until Flush or Update queues a job; the job appends them to the file of the day, and its
 * completion lets the next write start. The last test covers the static functions that list and
 * remove dated files.
 */
#include <thread>

#include "base/clock.h"
#include "core/logs/bug_reporter.h"
#include "logs_fixture.h"

namespace zv::logs {
namespace {

using testing::kMarch7;
using testing::ManualRunner;
using testing::ScratchFolder;

class BugReporterTest : public ::testing::Test {
protected:
    ScratchFolder folder_;
    ManualCalendar calendar_{kMarch7, 3600};  // one hour east of UTC: 11:20:30 local
    ManualRunner runner_;
    BugReporter reporter_{folder_.path, calendar_, runner_};

    // Flush only queues the job; Step runs the write and its completion, after which another Flush
    // is accepted. Step returns false when Flush queued nothing, which fails the test here.
    void WriteNow() {
        reporter_.Flush();
        ASSERT_TRUE(runner_.Step());
    }
};

// The three warnings differ below the first line of their stack traces, yet merge: the text and
// that first line decide. The merged line keeps the first time, 11:20:30, although two steps of
// 600 ms bring the clock to 11:20:31. The exceptions share a text but not a first line, so they
// stay apart and print their whole trace.
TEST_F(BugReporterTest, RepeatsMergeWithTheFirstTimeAndCallSitesStayApart) {
    reporter_.OnLogMessageReceivedThreaded("slow frame", "Frame.Tick\nMain", LogType::Warning);
    calendar_.Advance(600);
    reporter_.OnLogMessageReceivedThreaded("slow frame", "Frame.Tick\nOther", LogType::Warning);
    calendar_.Advance(600);
    reporter_.OnLogMessageReceivedThreaded("slow frame", "Frame.Tick", LogType::Warning);
    reporter_.OnLogMessageReceivedThreaded("broken", "Loader.Run\nScene.Load", LogType::Exception);
    reporter_.OnLogMessageReceivedThreaded("broken", "Other.Place", LogType::Exception);
    reporter_.OnLogMessageReceivedThreaded("hello", "", LogType::Log);
    WriteNow();
    EXPECT_EQ(folder_.Read("error.2024-3-7.log"),
              "(x3)[2024-03-07 11:20:30] Warning|slow frame\n"
              "[2024-03-07 11:20:31] Exception|broken|\nLoader.Run\nScene.Load\n"
              "[2024-03-07 11:20:31] Exception|broken|\nOther.Place\n"
              "[2024-03-07 11:20:31] Log|hello\n");
    // Counts restart after a write.
    reporter_.OnLogMessageReceivedThreaded("slow frame", "Frame.Tick", LogType::Warning);
    // The new line has no count in front, so the three repeats already written are not carried
    // over, and it is appended behind the older text.
    WriteNow();
    const std::string text = folder_.Read("error.2024-3-7.log");
    EXPECT_TRUE(text.ends_with("Log|hello\n[2024-03-07 11:20:31] Warning|slow frame\n")) << text;
}

TEST_F(BugReporterTest, WritesAboutASecondAfterAMessageAndNeverWhenQuiet) {
    reporter_.OnLogMessageReceivedThreaded("first", "", LogType::Error);
    // The first message goes out on the first Update, however short the frame. After that write
    // the wait counts: 0.6 s is too early, 0.6 + 0.6 = 1.2 s is enough.
    reporter_.Update(0.1f);
    ASSERT_TRUE(runner_.Step());
    reporter_.OnLogMessageReceivedThreaded("second", "", LogType::Error);
    reporter_.Update(0.6f);
    EXPECT_TRUE(runner_.jobs.empty());
    reporter_.Update(0.6f);
    ASSERT_TRUE(runner_.Step());
    for (int i = 0; i < 1000; ++i) reporter_.Update(0.1f);
    EXPECT_TRUE(runner_.jobs.empty());
    // An error always has a trace part, so an empty trace still leaves an empty line after it.
    EXPECT_EQ(folder_.Read("error.2024-3-7.log"),
              "[2024-03-07 11:20:30] Error|first|\n\n[2024-03-07 11:20:30] Error|second|\n\n");
}

TEST_F(BugReporterTest, MessagesDuringAWriteSurviveIntoTheNext) {
    reporter_.OnLogMessageReceivedThreaded("a", "", LogType::Warning);
    reporter_.Flush();
    // Logged after Flush but before the job has run, and still absent from the first write: Flush
    // itself takes the messages, not the job. This "a" therefore starts a new line instead of
    // raising the count of the one being written.
    reporter_.OnLogMessageReceivedThreaded("a", "", LogType::Warning);
    reporter_.OnLogMessageReceivedThreaded("b", "", LogType::Warning);
    reporter_.Flush();  // one write at a time
    ASSERT_EQ(runner_.jobs.size(), 1u);
    runner_.Step();
    EXPECT_EQ(folder_.Read("error.2024-3-7.log"), "[2024-03-07 11:20:30] Warning|a\n");
    WriteNow();
    EXPECT_EQ(folder_.Read("error.2024-3-7.log"),
              "[2024-03-07 11:20:30] Warning|a\n[2024-03-07 11:20:30] Warning|a\n[2024-03-07 11:20:30] Warning|b\n");
}

TEST_F(BugReporterTest, ALateMessageGoesIntoTheNewDaysFileWithItsOldStamp) {
    calendar_.Set(1709852399900);  // 23:59:59.9 local on the 7th
    reporter_.OnLogMessageReceivedThreaded("late", "", LogType::Log);
    // Moves the clock to 00:00:00.1 on the 8th. The file is chosen by the time of the write, the
    // stamp by the time the message arrived.
    calendar_.Advance(200);
    WriteNow();
    EXPECT_EQ(folder_.Read("error.2024-3-8.log"), "[2024-03-07 23:59:59] Log|late\n");
}

TEST_F(BugReporterTest, AFailedWriteKeepsEverythingForTheNextTry) {
    // A directory at that path cannot be opened as a file, so the write fails until the test
    // removes it.
    std::filesystem::create_directories(folder_.path / "error.2024-3-7.log");  // a folder where the file should be
    reporter_.OnLogMessageReceivedThreaded("kept", "", LogType::Warning);
    reporter_.Flush();
    reporter_.OnLogMessageReceivedThreaded("kept", "", LogType::Warning);  // arrives during the failing write
    runner_.Step();
    EXPECT_FALSE(reporter_.IsFlushing());
    std::filesystem::remove(folder_.path / "error.2024-3-7.log");
    WriteNow();
    const std::string text = folder_.Read("error.2024-3-7.log");
    // The entry handed back merges with the one that arrived meanwhile, giving 1 + 1 = 2. Without
    // a newline in the text, npos + 1 wraps to 0 and the empty result fails the comparison.
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), "(x2)[2024-03-07 11:20:30] Warning|kept\n");
}

TEST_F(BugReporterTest, AFailedWriteGivesEachEntryBackToItsOwnLineOnly) {
    std::filesystem::create_directories(folder_.path / "error.2024-3-7.log");
    reporter_.OnLogMessageReceivedThreaded("kept", "", LogType::Warning);
    reporter_.Flush();
    // Both arrive during the failing write; the empty one must keep its own line when "kept" comes back.
    reporter_.OnLogMessageReceivedThreaded("kept", "", LogType::Warning);
    reporter_.OnLogMessageReceivedThreaded("", "", LogType::Warning);
    runner_.Step();
    std::filesystem::remove(folder_.path / "error.2024-3-7.log");
    WriteNow();
    // The returned entry takes its place ahead of the newer empty message, whose count stays at
    // one.
    EXPECT_EQ(folder_.Read("error.2024-3-7.log"),
              "(x2)[2024-03-07 11:20:30] Warning|kept\n[2024-03-07 11:20:30] Warning|\n");
}

TEST_F(BugReporterTest, TakesTheProcessLogFromManyThreads) {
    reporter_.Subscribe();
    // The echo setting is global to the process: switched off to keep a thousand lines out of the
    // test output, and switched back on for later tests.
    log::SetEchoToStderr(false);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 250; ++i) log::Write(log::Level::Warning, "same text", "Worker.Loop");
            log::Write(log::Level::Error, "thread " + std::to_string(t), "Worker.Run");
        });
    }
    for (std::thread& thread : threads) thread.join();
    log::SetEchoToStderr(true);
    reporter_.Unsubscribe();
    WriteNow();
    const std::string text = folder_.Read("error.2024-3-7.log");
    // 4 threads * 250 equal warnings merge into one line. Which thread logs first varies from run
    // to run, so the lines are searched for and not compared in order.
    EXPECT_NE(text.find("(x1000)[2024-03-07 11:20:30] Warning|same text\n"), std::string::npos) << text;
    for (int t = 0; t < 4; ++t) {
        EXPECT_NE(text.find("Error|thread " + std::to_string(t) + "|\nWorker.Run\n"), std::string::npos);
    }
}

TEST(BugReporterFilesTest, ListsDatedFilesAndRemovesThoseOlderThanAWeek) {
    ScratchFolder folder;
    // Dates count with or without leading zeros. The other names must be passed over: no date, no
    // number, a day that does not exist, an extra suffix and another prefix.
    for (const char* name : {"error.2024-3-7.log", "error.2024-03-01.log", "error.2024-2-29.log", "error.log",
                             "error.x.log", "error.2024-2-30.log", "error.2024-3-7.log.bak", "other.2024-1-1.log"}) {
        ASSERT_FALSE(WriteFileDurably(folder.path / name, "x"));
    }
    std::vector<std::string> listed;
    for (const DatedLogFile& file : BugReporter::GetAllErrorLogFilePath(folder.path)) {
        listed.push_back(file.path.filename().string());
    }
    // Directory iteration has no fixed order, so the names are sorted before the comparison.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"error.2024-03-01.log", "error.2024-2-29.log", "error.2024-3-7.log"}));

    const ManualCalendar calendar(1709852399000, 3600);  // 23:59:59 local on 2024-03-07
    // Age is counted in local calendar days. 2024 is a leap year, so February 29 is seven days
    // before March 7 and stays.
    BugReporter::CheckRemoveLog(folder.path, calendar);
    EXPECT_TRUE(std::filesystem::exists(folder.path / "error.2024-3-7.log"));
    EXPECT_TRUE(std::filesystem::exists(folder.path / "error.2024-03-01.log"));  // six days
    EXPECT_TRUE(std::filesystem::exists(folder.path / "error.2024-2-29.log"));   // exactly seven days
    EXPECT_TRUE(std::filesystem::exists(folder.path / "error.log"));
    // Two seconds later it is March 8 locally: February 29 is now eight days old and goes, while
    // March 1 is exactly seven and stays.
    const ManualCalendar nextDay(1709852399000 + 2000, 3600);
    BugReporter::CheckRemoveLog(folder.path, nextDay);
    EXPECT_FALSE(std::filesystem::exists(folder.path / "error.2024-2-29.log"));
    EXPECT_TRUE(std::filesystem::exists(folder.path / "error.2024-03-01.log"));
    EXPECT_EQ(BugReporter::TodayErrorLogFileName(nextDay), "error.2024-3-8.log");
}

}  // namespace
}  // namespace zv::logs

/*
 * Follows events from UserLog::Add or Append, which write a line to behavior.log at once, to their
 * upload. Flush queues a job on the runner; the job reads the file and posts it as one JSON
 * record, and the reply decides whether the sent lines are removed. The runner and the network are
 * stepped by hand, so a test can append, flush or destroy the log between any two stages.
 */
#include "core/logs/user_log.h"
#include "engine/platform/device_info.h"

#include "base/clock.h"
#include "logs_fixture.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace zv::logs {
namespace {

using testing::kMarch7;
using testing::ManualHttp;
using testing::ManualRunner;
using testing::ScratchFolder;

class UserLogTest : public ::testing::Test {
protected:
    ScratchFolder folder_;
    ManualCalendar calendar_{kMarch7 + 5, 8 * 3600};
    ManualRunner runner_;
    ManualHttp http_;
    UserLog log_{folder_.path, calendar_, "http://127.0.0.1:9000",
                 UserLogPorts{&runner_, &http_, [] { return DeviceInfo{.model = "Model X", .operatingSystem = "Linux", .uniqueIdentifier = "device-1"}; }}};

    [[nodiscard]] std::string File() const { return folder_.Read("behavior.log"); }
    // Step runs the job that reads the file and posts it. The upload then stays open until the
    // test calls http_.Answer, unless there was nothing to send.
    void StartUpload() {
        log_.Flush();
        ASSERT_TRUE(runner_.Step());
    }
};

TEST_F(UserLogTest, EventsAreLocalTenMillisecondLines) {
    UserLog::Add("visit", {"Menu"});
    calendar_.Advance(25);
    UserLog::Add("play", {"s/wintercube/invaded", 1009500, 500, 2, 0});
    // Local milliseconds divided by 10 and rounded down. The start ends in 5 ms and 25 ms later it
    // ends in 30, so the second event is 3 units on, not 2.
    const std::int64_t first = (kMarch7 + 5 + 8 * 3600 * 1000) / 10;
    EXPECT_EQ(File(), fmt::format("{{\"time\":{},\"act\":\"visit\",\"ps\":[\"Menu\"]}}\n"
                                  "{{\"time\":{},\"act\":\"play\",\"ps\":[\"s/wintercube/invaded\",1009500,500,2,0]}}\n",
                                  first, first + 3));
}

TEST_F(UserLogTest, UploadSendsTheSerialRecordAndRemovesOnlyWhatItSent) {
    calendar_.Advance(100);
    log_.Append("share", {});
    calendar_.Advance(-50);  // a clock set back: the earliest event need not be the first line
    log_.Append("coins", {120});
    StartUpload();
    ASSERT_EQ(http_.sent.size(), 1u);
    EXPECT_EQ(http_.sent[0].url, "http://127.0.0.1:9000/api/collect");
    EXPECT_EQ(http_.sent[0].contentType, "text/plain; charset=utf-8");
    const auto serial = nlohmann::ordered_json::parse(http_.sent[0].body);
    // Times are sent relative to the earliest event. "share" lies 105 ms after kMarch7 and "coins"
    // 55 ms, so they become units 10 and 5: startTime takes the 5, and the offsets are 5 and 0 in
    // file order.
    EXPECT_EQ(serial.dump(), fmt::format(R"({{"uid":"device-1","pid":"","model":"Model X","sys":"Linux",)"
                                         R"("startTime":{},"moves":[[5,"share"],[0,"coins",120]]}})",
                                         (kMarch7 + 5 + 50 + 8 * 3600 * 1000) / 10));

    log_.Flush();  // a second upload while the first runs does nothing
    EXPECT_TRUE(runner_.jobs.empty());
    log_.Append("navi", {7});  // appended during the upload: must survive it
    http_.Answer(0, HttpReply{200, "ok", ""});
    EXPECT_FALSE(log_.IsFlushing());
    EXPECT_NE(File().find("\"act\":\"navi\""), std::string::npos);
    EXPECT_EQ(File().find("\"act\":\"share\""), std::string::npos);

    StartUpload();
    // A 204 counts as success just as 200 does, and the file is deleted once no line remains.
    http_.Answer(1, HttpReply{204, "", ""});
    EXPECT_FALSE(std::filesystem::exists(log_.FilePath()));  // nothing else was appended
}

TEST_F(UserLogTest, FailuresKeepEveryLine) {
    log_.Append("share", {});
    const std::string before = File();
    StartUpload();
    http_.Answer(0, HttpReply{500, "busy", ""});
    EXPECT_EQ(File(), before);
    StartUpload();
    // A reply without a status means that no answer came. Like the 500, it keeps the lines and
    // ends the upload, so the next Flush can try again.
    http_.Answer(1, HttpReply{std::nullopt, "", "connection refused"});
    EXPECT_EQ(File(), before);
    EXPECT_FALSE(log_.IsFlushing());

    std::filesystem::remove(log_.FilePath());
    StartUpload();  // a missing file ends the upload at once
    EXPECT_EQ(http_.sent.size(), 2u);
    EXPECT_FALSE(log_.IsFlushing());
}

TEST_F(UserLogTest, ABrokenLineIsLeftOutAndGoesWithTheNextSuccessfulUpload) {
    log_.Append("share", {});
    {
        std::ofstream file(log_.FilePath(), std::ios::app);
        // Three kinds of unusable line: invalid JSON, valid JSON of the wrong shape, and an event
        // with a negative time.
        file << "{\"time\": not json\n" << "[[[[[[[[[[[[[[1]]]]]]]]]]]]]]\n" << "{\"time\":-5,\"act\":\"x\",\"ps\":[]}\n";
    }
    log_.Append("coins", {3});
    StartUpload();
    ASSERT_EQ(http_.sent.size(), 1u);
    const auto serial = nlohmann::ordered_json::parse(http_.sent[0].body);
    EXPECT_EQ(serial["moves"].size(), 2u);
    http_.Answer(0, HttpReply{200, "", ""});
    EXPECT_FALSE(std::filesystem::exists(log_.FilePath()));  // the file no longer grows for ever
}

TEST_F(UserLogTest, OnlyBrokenLinesSendNothingAndStay) {
    ASSERT_FALSE(WriteFileDurably(log_.FilePath(), "garbage\n"));
    StartUpload();
    // With no usable event there is no post, hence no success that could remove the lines.
    EXPECT_TRUE(http_.sent.empty());
    EXPECT_EQ(File(), "garbage\n");
    EXPECT_FALSE(log_.IsFlushing());
}

TEST(UserLogLifetimeTest, RepliesAfterTheLogHasGoneAreHarmless) {
    ScratchFolder folder;
    const ManualCalendar calendar(kMarch7);
    ManualRunner runner;
    ManualHttp http;
    {
        UserLog log(folder.path, calendar, "http://127.0.0.1:9000", UserLogPorts{&runner, &http, nullptr});
        log.Append("share", {});
        log.Flush();
        log.Flush();
        ASSERT_TRUE(runner.Step());
    }
    ASSERT_EQ(http.sent.size(), 1u);
    // The reply callback outlives the log, so it must notice that the log has gone before touching
    // it. The lines stay in the file, even though the server accepted them.
    http.Answer(0, HttpReply{200, "", ""});
    EXPECT_NE(folder.Read("behavior.log"), "<missing>");
}

}  // namespace
}  // namespace zv::logs

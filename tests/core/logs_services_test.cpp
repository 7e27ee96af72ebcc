/*
 * Wires a whole LogServices over a scratch folder and checks that a process-wide log call ends in
 * the daily error file and a UserLog::Add event in behavior.log.
 */
#include "core/logs/log_services.h"

#include "base/clock.h"
#include "engine/net/http_client.h"
#include "engine/platform/settings.h"
#include "logs_fixture.h"

namespace zv::logs {
namespace {

TEST(LogServicesTest, TheProcessLogReachesTheDailyFileAndEventsTheBehaviourFile) {
    testing::ScratchFolder folder;
    const ManualCalendar calendar(testing::kMarch7);
    ManualClock clock;
    net::HttpClient http(clock);
    {
        LogServices services(folder.path, calendar, http, Settings(nlohmann::ordered_json{{"serverUrl", "x"}}),
                             DeviceInfo{.model = "model", .operatingSystem = "os", .uniqueIdentifier = "id"});
        log::SetEchoToStderr(false);
        log::Warning("the disk is nearly full");
        log::SetEchoToStderr(true);
        services.Frame(0.016f);
        UserLog::Add("visit", {"Menu"});
        // Writing happens in the background, so the error file is read only after Drain has
        // finished it.
        services.Drain();
        EXPECT_NE(folder.Read("error.2024-3-7.log").find("Warning|the disk is nearly full"), std::string::npos);
    }
    // Read after the services are destroyed: the event must outlive them on disk.
    EXPECT_NE(folder.Read("behavior.log").find("\"act\":\"visit\""), std::string::npos);
}

}  // namespace
}  // namespace zv::logs

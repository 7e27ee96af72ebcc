// The error log and the behaviour log as the game runs them: made once at start-up with the cache folder, the
// calendar, the HTTP client and the settings, stepped once a frame, drained at exit.
#pragma once

#include <filesystem>
#include <string>

#include "core/logs/background_runner.h"
#include "core/logs/bug_reporter.h"
#include "core/logs/engine_ports.h"
#include "core/logs/log_ports.h"
#include "core/logs/user_log.h"
#include "engine/platform/device_info.h"

namespace zv {
class Calendar;
class Settings;
}  // namespace zv

namespace zv::logs {

class LogServices {
public:
    // Uploads of the behaviour log go to the setting "collectorUrl", or to "serverUrl" when that is absent.
    LogServices(const std::filesystem::path& cacheFolder, const Calendar& calendar, net::HttpClient& http,
                const Settings& settings, DeviceInfo device);
    ~LogServices();
    LogServices(const LogServices&) = delete;
    LogServices& operator=(const LogServices&) = delete;

    // Once a frame on the game thread, with the unscaled frame time in seconds.
    void Frame(float dt);
    // At exit: writes what the error log still holds and waits for the writes.
    void Drain();

    [[nodiscard]] BugReporter& Errors() { return errors_; }
    [[nodiscard]] UserLog& Behaviour() { return behaviour_; }

    static constexpr const char* kCollectorSetting = "collectorUrl";

private:
    BackgroundRunner runner_;
    HttpClientPoster poster_;
    BugReporter errors_;
    UserLog behaviour_;
};

}  // namespace zv::logs

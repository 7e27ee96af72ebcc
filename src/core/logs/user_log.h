// The behaviour log: what the player does, as tagged events appended to "behavior.log" and uploaded in batches to the
// collector. A successful upload removes the uploaded lines; lines appended meanwhile stay for the next one.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zv {
struct DeviceInfo;
class Calendar;
}  // namespace zv

namespace zv::logs {

class AsyncRunner;
class HttpPoster;

// One parameter of an event: a text or an integer.
using MoveParam = std::variant<std::string, std::int64_t>;

struct UserLogPorts {
    AsyncRunner* runner = nullptr;
    HttpPoster* http = nullptr;
    std::function<DeviceInfo()> device;
};

class UserLog {
public:
    // `collectorBaseUrl` is the collector's address (a setting); uploads go to it + kCollectPath.
    UserLog(std::filesystem::path cacheFolder, const Calendar& calendar, std::string collectorBaseUrl,
            UserLogPorts ports);
    ~UserLog();
    UserLog(const UserLog&) = delete;
    UserLog& operator=(const UserLog&) = delete;

    // The first log made serves the class-wide calls.
    [[nodiscard]] static UserLog* Instance();
    // Appends one event through the instance; without one the event is dropped with a warning.
    static void Add(std::string_view act, const std::vector<MoveParam>& ps = {});

    // Appends one line at once, on the caller's thread: {"time": local 10 ms units, "act": ..., "ps": [...]}.
    void Append(std::string_view act, const std::vector<MoveParam>& ps);
    // Starts an upload of every line; does nothing while one is under way. Returns at once.
    void Flush();
    [[nodiscard]] bool IsFlushing() const { return isFlushing_.load(); }
    [[nodiscard]] std::filesystem::path FilePath() const { return folder_ / kFileName; }

    static constexpr const char* kFileName = "behavior.log";
    static constexpr const char* kCollectPath = "/api/collect";

private:
    struct Prepared;
    void Send(const std::shared_ptr<Prepared>& prepared);
    void RemoveUploaded(const std::string& uploaded);

    std::filesystem::path folder_;
    const Calendar& calendar_;
    std::string collectorBaseUrl_;
    UserLogPorts ports_;
    std::atomic<bool> isFlushing_{false};
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // a reply that arrives after the log has gone is harmless
};

}  // namespace zv::logs

// The error log: a daily text file of everything the program logs, so that a player's error report can include it.
// Messages arrive on any thread, repeats are merged, and the collected lines are appended from the main thread at most
// about a second after a message arrived. Old daily files are listed for the report and removed after a week.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/log.h"

namespace zv {
class Calendar;
}

namespace zv::logs {

class AsyncRunner;

enum class LogType { Error, Assert, Warning, Log, Exception };

struct DatedLogFile {
    std::chrono::year_month_day date;
    std::filesystem::path path;
};

class BugReporter {
public:
    // `cacheFolder` is the application's temporary-cache folder. The first reporter made becomes the instance.
    BugReporter(std::filesystem::path cacheFolder, const Calendar& calendar, AsyncRunner& runner);
    ~BugReporter();
    BugReporter(const BugReporter&) = delete;
    BugReporter& operator=(const BugReporter&) = delete;

    [[nodiscard]] static BugReporter* Instance();

    // Listens to the process log: info lines count as "Log", a line's place stands for its stack trace.
    void Subscribe();
    void Unsubscribe() { sink_ = {}; }

    // Any thread, also at once. Only formats one line and files it in memory.
    void OnLogMessageReceivedThreaded(std::string_view condition, std::string_view stackTrace, LogType type);
    // Every frame on the main thread, with the unscaled frame time in seconds.
    void Update(float dt);
    // Starts a write of what was collected; returns at once.
    void Flush();
    [[nodiscard]] bool IsFlushing() const { return isFlushing_.load(); }

    // "error.yyyy-M-d.log" for today's local date.
    [[nodiscard]] static std::string TodayErrorLogFileName(const Calendar& calendar);
    // Files named "error.<date>.log" in the folder, in listing order; other names are ignored.
    [[nodiscard]] static std::vector<DatedLogFile> GetAllErrorLogFilePath(const std::filesystem::path& cacheFolder);
    // Removes the daily files dated more than 7 days before today; one from exactly 7 days ago stays.
    static void CheckRemoveLog(const std::filesystem::path& cacheFolder, const Calendar& calendar);

    static constexpr float kFlushDurationMax = 10.0f;  // seconds between checks on a quiet log
    static constexpr float kFlushDurationBusy = 1.0f;  // after a message arrived
    static constexpr int kKeepDays = 7;

private:
    struct Entry {
        long long sequence;
        std::string key;
        std::string line;
    };
    struct Batch {
        std::vector<Entry> entries;
        std::unordered_map<std::string, int> counts;
    };
    void Finish(Batch batch, bool written, std::string failure);

    std::filesystem::path folder_;
    const Calendar& calendar_;
    AsyncRunner& runner_;
    log::SinkHandle sink_;

    std::mutex lock_;  // guards collected_; held only to file or take entries, never around file access
    Batch collected_;
    std::atomic<long long> logTimestamp_{0};
    std::atomic<float> time_{0.0f};
    std::atomic<float> flushDuration_{kFlushDurationMax};
    std::atomic<bool> isFlushing_{false};
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // a write that ends after the reporter is harmless
};

}  // namespace zv::logs

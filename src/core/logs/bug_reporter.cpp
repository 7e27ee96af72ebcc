/*
 * Messages are filed under a lock in collected_, and Update counts time_ down until Flush swaps
 * that batch out and hands its text to the runner. Finish then runs as the completion: it either
 * restarts the countdown or merges the batch back for another try. isFlushing_ stays set from
 * Flush to Finish, so one write is under way at a time. The static functions at the end name, list
 * and prune the daily files.
 */
#include "core/logs/bug_reporter.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <memory>

#include "base/clock.h"
#include "core/logs/local_time.h"
#include "core/logs/log_ports.h"

namespace zv::logs {
namespace {

BugReporter* gInstance = nullptr;

std::string_view TypeName(LogType type) {
    switch (type) {
        case LogType::Error: return "Error";
        case LogType::Assert: return "Assert";
        case LogType::Warning: return "Warning";
        case LogType::Log: return "Log";
        case LogType::Exception: return "Exception";
    }
    return "Log";
}

// A failed exchange reloads current, so the loop tests the ceiling again against what another
// thread just stored. With a ceiling of 1, a value of 7.5 becomes 1 while 0.3 stays 0.3.
void LowerTo(std::atomic<float>& value, float ceiling) {
    float current = value.load();
    while (current > ceiling && !value.compare_exchange_weak(current, ceiling)) {
    }
}

// Reads "2024-3-7" or "2024-03-07" as a valid calendar date.
std::optional<std::chrono::year_month_day> ReadDate(std::string_view text) {
    int parts[3] = {};
    std::size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        const std::size_t end = i < 2 ? text.find('-', at) : text.size();
        // The npos test comes first because the length is computed from end. An empty part, as in
        // "2024--7", is refused, and so is a year over four characters or a month or day over two.
        if (end == std::string_view::npos || end == at || end - at > (i == 0 ? 4u : 2u)) return std::nullopt;
        const auto [stop, error] = std::from_chars(text.data() + at, text.data() + end, parts[i]);
        // Parsing must consume the whole part, otherwise "3a" would pass as 3.
        if (error != std::errc() || stop != text.data() + end) return std::nullopt;
        at = end + 1;
    }
    const std::chrono::year_month_day date{std::chrono::year(parts[0]), std::chrono::month(unsigned(parts[1])),
                                           std::chrono::day(unsigned(parts[2]))};
    // Well-formed numbers can still name no day: "2024-2-30" is refused here.
    if (!date.ok()) return std::nullopt;
    return date;
}

// The date is the text between the name's two dots, so "error.2024-3-7.log" yields "2024-3-7". A
// name with a third dot, such as "error.2024-3-7.log.bak", has no date.
std::optional<std::chrono::year_month_day> DateOfLogName(const std::string& name) {
    if (!name.starts_with("error")) return std::nullopt;
    const std::size_t first = name.find('.');
    if (first == std::string::npos) return std::nullopt;
    const std::size_t second = name.find('.', first + 1);
    if (second == std::string::npos || name.find('.', second + 1) != std::string::npos) return std::nullopt;
    return ReadDate(std::string_view(name).substr(first + 1, second - first - 1));
}

}  // namespace

BugReporter::BugReporter(std::filesystem::path cacheFolder, const Calendar& calendar, AsyncRunner& runner)
    : folder_(std::move(cacheFolder)), calendar_(calendar), runner_(runner) {
    if (!gInstance) gInstance = this;
}

// The sink goes first because its callback holds this. If this was the instance, another living
// reporter does not take its place; Instance() returns null until a new one is constructed.
BugReporter::~BugReporter() {
    sink_ = {};
    if (gInstance == this) gInstance = nullptr;
}

BugReporter* BugReporter::Instance() {
    return gInstance;
}

void BugReporter::Subscribe() {
    sink_ = log::AddSink([this](const log::Record& record) {
        const LogType type = record.level == log::Level::Error     ? LogType::Error
                             : record.level == log::Level::Warning ? LogType::Warning
                                                                   : LogType::Log;
        OnLogMessageReceivedThreaded(record.text, record.place, type);
    });
}

// Repeats are recognised by the message plus the first line of its trace, so the same text from
// two places makes two entries. The formatting is done before the lock is taken, to keep the lock
// short.
void BugReporter::OnLogMessageReceivedThreaded(std::string_view condition, std::string_view stackTrace, LogType type) {
    // Shortening the interval alone would not affect a countdown already running from a longer
    // one, so the remaining time is lowered as well.
    flushDuration_.store(kFlushDurationBusy);
    LowerTo(time_, kFlushDurationBusy);
    std::string key = fmt::format("{}{}", condition, stackTrace.substr(0, stackTrace.find('\n')));
    const LocalDateTime now = LocalNow(calendar_);
    const bool withTrace = type == LogType::Error || type == LogType::Assert || type == LogType::Exception;
    std::string line =
        fmt::format("[{:04}-{:02}-{:02} {:02}:{:02}:{:02}] {}|{}", int(now.date.year()), unsigned(now.date.month()),
                    unsigned(now.date.day()), now.hour, now.minute, now.second, TypeName(type), condition);
    if (withTrace) line += fmt::format("|\n{}", stackTrace);
    // One lock for the count and the entry, so that a write taking the batch never sees one without the other.
    std::lock_guard guard(lock_);
    if (const auto found = collected_.counts.find(key); found != collected_.counts.end()) {
        // A repeat only raises the count; the line already filed keeps the time of the first
        // occurrence.
        ++found->second;
        return;
    }
    collected_.counts.emplace(key, 1);
    // The sequence number is taken under the lock, so new entries are appended in rising order.
    // The key can be moved because the count map has its own copy.
    collected_.entries.push_back({++logTimestamp_, std::move(key), std::move(line)});
}

void BugReporter::Update(float dt) {
    float duration = flushDuration_.load();
    // The interval grows by half the elapsed time: from 1 second it takes 18 quiet seconds to
    // reach 10. The exchange loop keeps a value that a logging thread stores meanwhile from being
    // overwritten by a stale sum.
    while (!flushDuration_.compare_exchange_weak(duration, std::min(duration + 0.5f * dt, kFlushDurationMax))) {
    }
    // fetch_sub returns the value before the subtraction, hence the second minus. On a quiet log
    // the countdown runs on below zero, so the next message is written at the next Update.
    const float left = time_.fetch_sub(dt) - dt;
    bool anything;
    {
        std::lock_guard guard(lock_);
        anything = !collected_.entries.empty();
    }
    if (left <= 0 && anything) Flush();
}

void BugReporter::Flush() {
    // The exchange both tests and claims the flag; each path from here on must clear it, or no
    // later write would start.
    if (isFlushing_.exchange(true)) return;
    Batch batch;
    {
        // The batch leaves the live collections, so messages that arrive during the write start afresh and are
        // written next time.
        std::lock_guard guard(lock_);
        std::swap(batch, collected_);
    }
    if (batch.entries.empty()) {
        time_.store(flushDuration_.load());
        isFlushing_.store(false);
        return;
    }
    // Entries put back by a failed write can stand behind newer ones, so the order of arrival is
    // restored here.
    std::sort(batch.entries.begin(), batch.entries.end(),
              [](const Entry& a, const Entry& b) { return a.sequence < b.sequence; });
    std::string text;
    for (const Entry& entry : batch.entries) {
        const int count = batch.counts[entry.key];
        if (count > 1) text += fmt::format("(x{})", count);
        text += entry.line;
        text += '\n';
    }
    const std::filesystem::path path = folder_ / TodayErrorLogFileName(calendar_);
    // The captures are shared because std::function needs copyable callables, and because the
    // completion reads what the worker stored. The batch is kept alongside its text so that Finish
    // can put it back.
    auto shared = std::make_shared<Batch>(std::move(batch));
    auto outcome = std::make_shared<std::string>();
    auto written = std::make_shared<bool>(false);
    runner_.Run(
        [path, text = std::move(text), outcome, written] {
            std::error_code error;
            std::filesystem::create_directories(path.parent_path(), error);
            std::ofstream file(path, std::ios::app | std::ios::binary);
            file << text;
            // Without the flush, buffered text could fail to reach the file after the stream's
            // state had been read as good.
            file.flush();
            *written = bool(file);
            if (!*written) *outcome = "cannot append to " + path.string();
        },
        [this, alive = std::weak_ptr<int>(alive_), shared, outcome, written] {
            if (alive.lock()) Finish(std::move(*shared), *written, *outcome);
        });
}

void BugReporter::Finish(Batch batch, bool written, std::string failure) {
    if (!written) {
        // Nothing is lost: the entries go back, merged with what arrived meanwhile, for the next frame's check.
        {
            std::lock_guard guard(lock_);
            for (Entry& entry : batch.entries) {
                // Counts add up across the merge: a failed batch with a message 3 times and a live
                // batch with it 2 times give one entry counted 5 times, under the older line and
                // sequence number.
                const int count = batch.counts[entry.key];
                const auto live = collected_.counts.find(entry.key);
                if (live == collected_.counts.end()) {
                    collected_.counts.emplace(entry.key, count);
                    collected_.entries.push_back(std::move(entry));
                    continue;
                }
                live->second += count;
                for (Entry& newer : collected_.entries) {
                    if (newer.key != entry.key) continue;
                    newer = std::move(entry);  // keeps the first occurrence's time
                    break;
                }
            }
        }
        // The lock is released by now, which matters because the error below can come back through
        // the sink and take lock_ again. time_ is not restarted, so the retry does not wait for a
        // new interval.
        isFlushing_.store(false);
        log::Error("Exception: writing the error log failed: {}", failure);
        return;
    }
    time_.store(flushDuration_.load());
    isFlushing_.store(false);
}

std::string BugReporter::TodayErrorLogFileName(const Calendar& calendar) {
    const LocalDateTime now = LocalNow(calendar);
    return fmt::format("error.{}-{}-{}.log", int(now.date.year()), unsigned(now.date.month()),
                       unsigned(now.date.day()));
}

std::vector<DatedLogFile> BugReporter::GetAllErrorLogFilePath(const std::filesystem::path& cacheFolder) {
    std::vector<DatedLogFile> files;
    std::error_code error;
    // A folder that cannot be opened sets error and gives an empty list.
    for (std::filesystem::directory_iterator it(cacheFolder, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        if (const auto date = DateOfLogName(it->path().filename().string())) files.push_back({*date, it->path()});
    }
    return files;
}

void BugReporter::CheckRemoveLog(const std::filesystem::path& cacheFolder, const Calendar& calendar) {
    const std::chrono::sys_days today{LocalNow(calendar).date};
    for (const DatedLogFile& file : GetAllErrorLogFilePath(cacheFolder)) {
        // Counting in sys_days works across month ends: on 2024-03-10 a file of 2024-03-02 is 8
        // days old and goes, one of 2024-03-03 is 7 and stays.
        if ((today - std::chrono::sys_days{file.date}).count() > kKeepDays) {
            std::error_code error;
            // remove also returns false for a file that is already gone, without setting error, so
            // that case gives no warning.
            if (!std::filesystem::remove(file.path, error) && error) {
                log::Warning("Could not remove the old error log {}: {}", file.path.string(), error.message());
            }
        }
    }
}

}  // namespace zv::logs

/*
 * Owns the worker, the poster and both logs, and drives them by frame. Frame lets the error log
 * start a write and then collects finished work; Drain repeats that without waiting for frames.
 */
#include "core/logs/log_services.h"

#include "engine/platform/device_info.h"
#include "engine/platform/settings.h"

namespace zv::logs {
namespace {

std::string CollectorUrl(const Settings& settings) {
    const std::string collector = settings.GetString(LogServices::kCollectorSetting);
    return collector.empty() ? settings.GetString("serverUrl") : collector;
}

}  // namespace

LogServices::LogServices(const std::filesystem::path& cacheFolder, const Calendar& calendar, net::HttpClient& http,
                         const Settings& settings, DeviceInfo device)
    : poster_(http),
      errors_(cacheFolder, calendar, runner_),
      behaviour_(cacheFolder, calendar, CollectorUrl(settings),
                 UserLogPorts{&runner_, &poster_, [device = std::move(device)] { return device; }}) {
    errors_.Subscribe();
}

LogServices::~LogServices() {
    // Unsubscribing first keeps messages logged during the drain from adding entries.
    errors_.Unsubscribe();
    Drain();
}

void LogServices::Frame(float dt) {
    errors_.Update(dt);
    runner_.RunCompleted();
}

void LogServices::Drain() {
    // At most a few rounds: each write may leave messages that arrived meanwhile for the next.
    constexpr int kRounds = 4;
    for (int round = 0; round < kRounds; ++round) {
        // Completing the earlier write clears the flushing flag; otherwise the Flush below would
        // return without taking anything.
        runner_.Drain();
        errors_.Flush();
        if (!errors_.IsFlushing()) break;
    }
    // The last round may have queued a write that nothing has waited for yet.
    runner_.Drain();
}

}  // namespace zv::logs

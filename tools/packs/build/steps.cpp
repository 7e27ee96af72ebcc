/*
 * Runs the steps that are out of date on several threads. Each worker draws the next index from a
 * shared counter, skips the step if it is current, and otherwise runs it and writes its stamp.
 * Failures are collected and thrown together after the other steps have had their turn. Steps may
 * overlap, so none may rely on another's output from the same call.
 */
#include "packs/build/steps.h"

#include <fmt/format.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "base/durable_file.h"
#include "packs/build/content_error.h"

namespace zv::packs {
namespace {

std::filesystem::path StampPath(const std::filesystem::path& folder, const std::string& name) {
    return folder / (name + ".stamp");
}

// The stamp must equal the fingerprint and every output must exist; what the outputs contain is
// not looked at.
bool UpToDate(const Step& step, const std::filesystem::path& stampFolder) {
    const std::optional<std::string> stamp = ReadWholeFile(StampPath(stampFolder, step.name));
    if (!stamp || *stamp != step.fingerprint) return false;
    for (const auto& output : step.outputs) {
        std::error_code error;
        if (!std::filesystem::exists(output, error)) return false;
    }
    return true;
}

}  // namespace

StepTally RunSteps(const std::vector<Step>& steps, const std::filesystem::path& stampFolder, int jobs,
                   const ProgressSink& progress) {
    std::atomic<std::size_t> next{0};
    std::atomic<int> finished{0};
    // Guards tally and faults, and keeps progress calls from overlapping.
    std::mutex mutex;
    StepTally tally;
    std::vector<ContentFault> faults;
    const auto report = [&](const std::string& line) {
        if (progress) progress(line);
    };
    const auto worker = [&] {
        for (std::size_t i = next++; i < steps.size(); i = next++) {
            const Step& step = steps[i];
            if (UpToDate(step, stampFolder)) {
                std::lock_guard lock(mutex);
                ++tally.upToDate;
                // Counted but not reported: with two of five steps current, the first line printed
                // can be [3/5].
                ++finished;
                continue;
            }
            const auto start = std::chrono::steady_clock::now();
            try {
                // Removed before the run, so a step that fails or is interrupted has no stamp and
                // runs again next time.
                std::filesystem::remove(StampPath(stampFolder, step.name));
                const std::string note = step.run();
                if (auto error = WriteFileDurably(StampPath(stampFolder, step.name), step.fingerprint)) {
                    throw std::runtime_error(*error);
                }
                const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                std::lock_guard lock(mutex);
                ++tally.ran;
                report(fmt::format("[{}/{}] {} ({:.1f} s){}{}", ++finished, steps.size(), step.name, seconds,
                                   note.empty() ? "" : ": ", note));
            } catch (const std::exception& error) {
                std::lock_guard lock(mutex);
                ++finished;
                faults.push_back({step.source, fmt::format("{}: {}", step.name, error.what())});
                report(fmt::format("[{}/{}] {} FAILED: {}", finished.load(), steps.size(), step.name, error.what()));
            }
        }
    };
    // The calling thread works too: 8 jobs and 3 steps give 3 threads, 2 of them started here.
    // Zero jobs still give one.
    const int threads = std::max(1, std::min<int>(jobs, static_cast<int>(steps.size())));
    std::vector<std::jthread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    // Destroying a jthread joins it, so tally and faults can be read without the lock from here
    // on.
    pool.clear();
    if (!faults.empty()) {
        // Steps finish in varying order; sorting by message, which starts with the step name,
        // keeps the report stable.
        std::sort(faults.begin(), faults.end(), [](const auto& a, const auto& b) { return a.message < b.message; });
        throw ContentRefused(std::move(faults));
    }
    return tally;
}

}  // namespace zv::packs

/*
 * Turns each selected track folder into chart files and a refreshed chart list in its track.json.
 * RunChartCommand gathers and sorts the folders, then lets worker threads draw them from a shared
 * counter. A worker runs ChartTrack, which loads the score, obtains the voice delays, calls
 * GenerateCharts and writes the results. A failure comes back as text or as an exception; either
 * way it is printed, the other tracks go on, and the exit code becomes 1.
 */
#include "packs/charts/chart_command.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "base/durable_file.h"
#include "packs/charts/chart_generator.h"
#include "packs/music/attacks.h"
#include "packs/music/render.h"
#include "packs/music/score.h"

namespace zv::packs::charts {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kNoter = "Lattice Wren";

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::vector<VoiceDelay> MeasuredDelays(const music::Score& score, const std::filesystem::path& font) {
    std::vector<VoiceDelay> delays;
    for (const music::VoiceAttack& attack : music::MeasureAttacks(score, font)) {
        delays.push_back({attack.voice, attack.medianDelay, attack.withinWindow, attack.notes});
    }
    return delays;
}

// Writes one track's charts; the fault as text when it cannot.
std::optional<std::string> ChartTrack(const std::filesystem::path& folder, const ChartCommandOptions& options,
                                      const std::filesystem::path& font) {
    const std::string id = folder.filename().string();
    const std::optional<std::string> recordText = ReadWholeFile(folder / "track.json");
    if (!recordText) return fmt::format("{}: cannot read track.json", id);
    // With exceptions turned off, broken JSON gives a discarded value instead of a throw. The
    // ordered type keeps the fields in place when the record is written back.
    Json record = Json::parse(*recordText, nullptr, false);
    if (record.is_discarded() || !record.contains("score")) return fmt::format("{}: track.json has no score", id);
    const std::filesystem::path scorePath = options.assets / "music" / (record["score"].get<std::string>() + ".score");
    const std::optional<std::string> scoreText = ReadWholeFile(scorePath);
    if (!scoreText) return fmt::format("{}: cannot read {}", id, scorePath.string());
    const music::Score score = music::ParseScore(*scoreText, scorePath.string());

    std::vector<VoiceDelay> delays;
    if (options.reuseDelays) {
        // One chart is enough, because GenerateCharts passes the same delays to all charts of a
        // track.
        if (const std::optional<std::string> old = ReadWholeFile(folder / "detected.chart"))
            delays = ReadChartDelays(*old);
    }
    // Also reached when reuse was asked for but the old chart is missing or holds no delays.
    if (delays.empty()) delays = MeasuredDelays(score, font);

    const ChartRequest request{
        .trackId = id, .title = record.value("title", id), .chaotic = id == "wintercube" || id == "timesup"};
    const std::vector<GeneratedChart> charts = GenerateCharts(score, delays, request);
    Json list = Json::array();
    for (const GeneratedChart& chart : charts) {
        const std::string name = std::string(DifficultyName(chart.difficulty));
        // The charts are written before track.json, so a failure here leaves the old list in
        // place.
        if (auto error = WriteFileDurably(folder / (Lower(name) + ".chart"), chart.text))
            return fmt::format("{}: {}", id, *error);
        list.push_back(Json{{"difficulty", name}, {"level", chart.level}, {"isPlus", false}, {"noter", kNoter}});
        fmt::print("{:<24} {:<9} level {:2}  {:4} notes  {:.2f}/s\n", id, name, chart.level, chart.notes,
                   chart.notesPerSecond);
    }
    // Replaces the whole list; fields set by hand on the old entries are not carried over.
    record["charts"] = list;
    if (auto error = WriteFileDurably(folder / "track.json", record.dump(2) + "\n"))
        return fmt::format("{}: {}", id, *error);
    return std::nullopt;
}

}  // namespace

int RunChartCommand(const ChartCommandOptions& options) {
    std::vector<std::filesystem::path> folders;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(options.assets / "tracks", error)) {
        const std::string id = entry.path().filename().string();
        // A folder without a track.json is passed over without a message.
        if (!entry.is_directory() || !std::filesystem::exists(entry.path() / "track.json")) continue;
        if (!options.tracks.empty() &&
            std::find(options.tracks.begin(), options.tracks.end(), id) == options.tracks.end())
            continue;
        folders.push_back(entry.path());
    }
    // If the folder cannot be opened, the loop above runs zero times and the reason is found here.
    if (error) {
        fmt::print(stderr, "cannot list {}: {}\n", (options.assets / "tracks").string(), error.message());
        return 1;
    }
    std::sort(folders.begin(), folders.end());
    const std::filesystem::path font = options.soundFont.empty() ? music::FindSoundFont() : options.soundFont;
    // hardware_concurrency may return 0 when the count is unknown, hence the lower bound of one.
    const unsigned workers =
        options.jobs > 0 ? static_cast<unsigned>(options.jobs) : std::max(1u, std::thread::hardware_concurrency());
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex printing;
    std::vector<std::thread> threads;
    // No more threads than folders; with no folders none start and the result is 0.
    for (unsigned w = 0; w < std::min<std::size_t>(workers, folders.size()); ++w) {
        threads.emplace_back([&] {
            // The atomic increment gives an index to one worker alone, so no track is written by
            // two threads and a slow one holds up only its own worker.
            for (std::size_t i = next++; i < folders.size(); i = next++) {
                std::optional<std::string> fault;
                // An exception leaving a thread's function would end the whole process.
                try {
                    fault = ChartTrack(folders[i], options, font);
                } catch (const std::exception& exception) {
                    fault = fmt::format("{}: {}", folders[i].filename().string(), exception.what());
                }
                if (fault) {
                    // Keeps two workers from mixing their fault lines.
                    const std::lock_guard lock(printing);
                    fmt::print(stderr, "{}\n", *fault);
                    failed = true;
                }
            }
        });
    }
    // The threads hold references to the locals above, so they must end before this function
    // returns.
    for (std::thread& thread : threads) thread.join();
    return failed ? 1 : 0;
}

}  // namespace zv::packs::charts

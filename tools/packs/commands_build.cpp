/*
 * Fills a BuildOptions from the command's options, settles the defaults for job count and sound
 * font, runs Build and turns its outcome into an exit code. Progress, summary and errors all go to
 * standard error.
 */
#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "packs/build/build.h"
#include "packs/build/content_error.h"
#include "packs/commands.h"
#include "packs/music/render.h"

namespace zv::packs {

int RunBuildCommand(const BuildCommandOptions& options) {
    const auto start = std::chrono::steady_clock::now();
    BuildOptions build{.assets = options.assets,
                       .out = options.out,
                       .soundFont = options.soundFont,
                       .jobs = options.jobs,
                       .checkChart = options.checkChart};
    // hardware_concurrency may return 0 when the core count is unknown, so the maximum keeps at
    // least one job: 0 becomes 1, 8 stays 8.
    if (build.jobs <= 0) build.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (build.soundFont.empty()) build.soundFont = music::FindSoundFont();
    // Still empty here means that neither the option nor the search gave a font, so the command
    // stops before any step runs.
    if (build.soundFont.empty()) {
        fmt::print(stderr,
                   "no General MIDI sound font found; install musescore-general-soundfont-small or pass --soundfont\n");
        return 1;
    }
    // When quiet, progress stays unset and the summary is skipped, but errors are still printed.
    if (!options.quiet) build.progress = [](const std::string& line) { fmt::print(stderr, "{}\n", line); };
    try {
        const BuildSummary summary = Build(build);
        if (!options.quiet) {
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            fmt::print(stderr,
                       "content {}: {} assets in {} packs ({} written), {} steps run, {} up to date, {:.1f} s\n",
                       summary.catalogVersion, summary.assets, summary.packs, summary.packsWritten, summary.steps.ran,
                       summary.steps.upToDate, seconds);
        }
        return 0;
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return 1;
    }
}

}  // namespace zv::packs

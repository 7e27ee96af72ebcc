// The expensive steps of a build (renders, syntheses), run in parallel and skipped when their inputs are unchanged
// since the last run.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zv::packs {

struct Step {
    std::string name;                            // unique, also names its stamp file: "music/nwad"
    std::filesystem::path source;                // the source file a failure is blamed on, relative to the assets
    std::string fingerprint;                     // of every input; a change makes the step run again
    std::vector<std::filesystem::path> outputs;  // what it writes; a missing one makes it run again
    std::function<std::string()> run;            // writes the outputs; returns a short note for the progress line
};

struct StepTally {
    int ran = 0;
    int upToDate = 0;
};

// Receives one line per finished step and the faults; called from worker threads, one call at a time.
using ProgressSink = std::function<void(const std::string& line)>;

// Runs the steps on `jobs` threads. A step is up to date when its stamp under `stampFolder` holds its fingerprint and
// its outputs exist. Every step is tried; afterwards the failures are thrown together as ContentRefused, each naming
// the step's source. A failed step leaves no stamp, so it runs again next time.
StepTally RunSteps(const std::vector<Step>& steps, const std::filesystem::path& stampFolder, int jobs,
                   const ProgressSink& progress);

}  // namespace zv::packs

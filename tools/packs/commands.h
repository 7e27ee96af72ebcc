// The subcommands of zorvane-packs that this folder provides, each a plain function over its options.
#pragma once

#include <filesystem>
#include <string>

#include "packs/build/sources.h"

namespace zv::packs {

struct BuildCommandOptions {
    std::filesystem::path assets;
    std::filesystem::path out;
    int jobs = 0;                     // 0: one per core
    std::filesystem::path soundFont;  // empty: the system's General MIDI font
    bool quiet = false;
    ChartCheck checkChart;  // the chart parser's check; empty: charts need only exist and be non-empty
};

struct RenderCommandOptions {
    std::filesystem::path score;
    std::filesystem::path out;
    std::filesystem::path soundFont;
    bool attacks = false;  // also measure how soon each voice is heard after its notes begin
};

// Exit codes: 0 built, 1 the content was refused or a step failed.
int RunBuildCommand(const BuildCommandOptions& options);
int RunRenderCommand(const RenderCommandOptions& options);

}  // namespace zv::packs

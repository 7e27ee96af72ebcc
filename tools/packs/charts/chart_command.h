// `zorvane-packs chart`: measures each track's voices, makes its charts from its score and writes them into
// assets/tracks/ID/DIFFICULTY.chart, listing them with their levels in the track's track.json.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zv::packs::charts {

struct ChartCommandOptions {
    std::filesystem::path assets;
    std::vector<std::string> tracks;  // folder names; empty: every track
    std::filesystem::path soundFont;  // empty: the system's General MIDI font
    int jobs = 0;                     // 0: one per core
    bool reuseDelays = false;         // take the voice delays from the charts already written instead of measuring
};

// Exit code: 0 written, 1 a track failed (each failure is printed with its track).
int RunChartCommand(const ChartCommandOptions& options);

}  // namespace zv::packs::charts

// Writes a chart layout as chart text, in the style of its difficulty: how it counts its ticks (one tempo, or
// restarting at each section through beat shifts made in place or ahead and activated), which names it uses.
#pragma once

#include <string>
#include <vector>

#include "packs/charts/chart_generator.h"
#include "packs/charts/chart_layout.h"

namespace zv::packs::charts {

struct ChartHeader {
    std::string title;
    ChartDifficulty difficulty = ChartDifficulty::Detected;
    double bpm = 120;
    int beatsPerBar = 4;
    double offset = 0;
    std::vector<VoiceDelay> delays;  // the voices it stands on
};

[[nodiscard]] std::string WriteChartText(const ChartHeader& header, const ChartLayout& layout);

}  // namespace zv::packs::charts

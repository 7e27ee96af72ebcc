// The moments of a score that a chart may stand on: one per pulse at which a playable voice starts a note, with
// what sounds there (kick, snare, crash, bass, melody, ...) and how strongly it falls in the bar.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "packs/charts/chart_generator.h"

namespace zv::packs::charts {

struct Moment {
    std::int64_t pulse = 0;
    int section = 0;
    bool kick = false, snare = false, crash = false, hat = false, tom = false, perc = false;
    bool bass = false, melody = false, harmony = false;
    int melodyPitch = 0;
    std::int64_t melodyLength = 0;  // pulses the melody note is held
    int loudness = 0;               // highest velocity of what starts here
    int strength = 0;               // 3 downbeat, 2 beat, 1 half beat, 0 between
    double weight = 0;              // how much a note here is worth to the chart
};

struct MomentAnalysis {
    std::vector<Moment> moments;        // by pulse
    std::vector<std::string> voices;    // the playable voices used
    double offset = 0;                  // seconds: the chart's offset that meets their delays
    std::vector<double> sectionEnergy;  // per form entry, 0..1: how full the section is
    int melodyLow = 60, melodyHigh = 72;
};

[[nodiscard]] MomentAnalysis AnalyseMoments(const music::Score& score, const std::vector<VoiceDelay>& delays);

}  // namespace zv::packs::charts

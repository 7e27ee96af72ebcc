// One tempo segment of a chart: from `changePulse` on, the chart runs at `bpm` with bars of `ppb` pulses.
// Pulses count 5040 per beat, so a segment at b BPM advances b * 84 pulses a second.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "content/chart/p_component.h"

namespace zv {

class Chart;

inline constexpr int PPQ = 5040;                          // pulses per beat
inline constexpr double kPulsesPerSecondAtOneBpm = 84.0;  // 5040 / 60

class BeatShiftEvent final : public PComponent {
public:
    BeatShiftEvent(Chart* chart, int changePulse, double bpm, int ppb, bool hideBars);

    void PreEnable() override;
    void OnDisable() override;
    [[nodiscard]] std::shared_ptr<PComponent> Clone() const override;

    // Arithmetic on pulse counts measured from this segment's start.
    [[nodiscard]] double PulseToTime(std::int64_t pulses) const;
    [[nodiscard]] double PulsesAt(double seconds) const;  // bpm * t * 84, before rounding
    [[nodiscard]] int BarOf(int pulses) const;            // 0 when ppb is 0
    [[nodiscard]] int RemainderOf(int pulses) const;      // the pulse itself when ppb is 0
    [[nodiscard]] static int TotalBeatsOf(int pulses) { return pulses / PPQ; }

    // p / 5040 beats in lowest terms, as (numerator, denominator): 2520 gives (1, 2), -1260 gives (-1, 4).
    [[nodiscard]] static std::pair<int, int> HumanifyPulse(int pulses);

    // Tempo-map order: by pulse, then by creation, so two shifts at one pulse keep the order they were made in.
    friend bool operator<(const BeatShiftEvent& a, const BeatShiftEvent& b) {
        return a.changePulse != b.changePulse ? a.changePulse < b.changePulse : a.vTimeStamp < b.vTimeStamp;
    }

    Chart* chart = nullptr;
    int changePulse = 0;
    double bpm = 120.0;
    int ppb = 4 * PPQ;
    int impulse = 0;              // a pause in pulses before the segment; no chart command sets it
    std::int64_t vTimeStamp = 0;  // creation number, shared by every chart of the process
    bool hideBars = false;
};

}  // namespace zv

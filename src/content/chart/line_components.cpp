/*
 * Works out the pulses at which a chart's bar lines and sixteenth marks stand, and connects two
 * line components to the chart's view port. Both walks take the tempo segments in map order and
 * step through each from its own first pulse to the next segment's, while the last one stops at
 * the pulse of the given end time. Bar pulses come back as a list; the grid writes its result into
 * the corner signs held by the chart's cache. The components ask for their views when enabled and
 * drop them when disabled.
 */
#include "content/chart/line_components.h"

#include <algorithm>
#include <optional>

#include "base/log.h"
#include "content/chart/beat_shift_event.h"
#include "content/chart/chart.h"

namespace zv {
namespace {

constexpr int kGridSteps = 16;        // marks per bar
constexpr int kGridSearchReach = 10;  // pulses either side of a mark in which a note still counts as on it

// The pulse the lines end at; none when the chart has no beat shift. A time too late for 32 bits ends at the
// last pulse, one before the first segment's start ends before every line.
std::optional<std::int64_t> LinesEnd(const MusicTimeZ& time, double maxTime) {
    const std::vector<MusicTimeZ::Segment>& segments = time.BeatShifts();
    if (segments.empty()) return std::nullopt;
    if (const std::optional<int> end = time.TryTimeToPulse(maxTime)) return *end;
    // TryTimeToPulse gives nothing both for a time before the map and for a pulse that does not
    // fit, so the first segment's start tells the two apart.
    return maxTime < segments.front().start ? std::int64_t{INT32_MIN} : std::int64_t{INT32_MAX};
}

}  // namespace

void BarsComponent::OnEnable() {
    if (chart->viewPort != nullptr) arena.Set(chart->viewPort->PlaceBars(*this));
}
void BarsComponent::OnDisable() {
    arena.Reset();
}
std::shared_ptr<PComponent> BarsComponent::Clone() const {
    return std::make_shared<BarsComponent>(*this);
}

void BeatLinesComponent::OnEnable() {
    if (chart->viewPort != nullptr) arena.Set(chart->viewPort->PlaceBeatLines(*this));
}
void BeatLinesComponent::OnDisable() {
    arena.Reset();
}
std::shared_ptr<PComponent> BeatLinesComponent::Clone() const {
    return std::make_shared<BeatLinesComponent>(*this);
}

double LineMaxTime(double clipSeconds) {
    return clipSeconds + kBarLinesAfterAudio;
}

std::vector<int> BarLinePulses(const MusicTimeZ& time, double maxTime) {
    std::vector<int> pulses;
    const std::optional<std::int64_t> end = LinesEnd(time, maxTime);
    if (!end) return pulses;
    const std::vector<MusicTimeZ::Segment>& segments = time.BeatShifts();
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const BeatShiftEvent& shift = *segments[i].event;
        if (shift.hideBars || shift.ppb <= 0) continue;
        const std::int64_t next = i + 1 < segments.size() ? segments[i + 1].event->changePulse : *end;
        // The next segment's first pulse is left to that segment, so a shared boundary gets one
        // line: bars of 20160 pulses from 0 with a shift at 40320 give 0 and 20160 here. The
        // 64-bit counter lets the last step pass INT32_MAX without overflowing.
        for (std::int64_t p = shift.changePulse; p < next; p += shift.ppb) {
            if (pulses.size() == kMostBarLines) {
                log::Warning("bar lines stop after {}: the chart's bars are too many to draw", kMostBarLines);
                return pulses;
            }
            pulses.push_back(static_cast<int>(p));
        }
    }
    return pulses;
}

void MarkBeatLineGrid(Chart& chart, double maxTime) {
    const std::optional<std::int64_t> end = LinesEnd(chart.musicTimeZ, maxTime);
    if (!end) return;
    const std::vector<MusicTimeZ::Segment>& segments = chart.musicTimeZ.BeatShifts();
    std::size_t marks = 0;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const BeatShiftEvent& shift = *segments[i].event;
        const int step = shift.ppb / kGridSteps;
        // With a step of 0, `c` would stay at the segment's start until the mark limit ran out.
        if (step <= 0) continue;
        const std::int64_t next = i + 1 < segments.size() ? segments[i + 1].event->changePulse : *end;
        for (std::int64_t b = 0;; ++b) {
            const std::int64_t c = shift.changePulse + step * b;
            if (c >= next) break;
            if (++marks > kMostGridMarks) {
                log::Warning("the beat-line grid stops after {} marks", kMostGridMarks);
                return;
            }
            // Runs from early to late and stops at the first sign found, so of notes at -7 and +1
            // the one at -7 is marked.
            for (int o = -kGridSearchReach; o <= kGridSearchReach; ++o) {
                ChartCache::CornerSign* sign = chart.chartCache.FindCornerSign(c + o);
                if (sign == nullptr) continue;
                log::Info("CurrentPulse = {}+{}/16*{} = {}, NotePulse = {}, OFFSET = {}", shift.changePulse, shift.ppb,
                          b, c, c + o, -o);
                // `b` counts from the segment's start: 0, 1, 2, 3, 4 give types 4, 1, 2, 1, 4.
                sign->type = (b % 4 == 0) ? 4 : (b % 2 == 1 ? 1 : 2);
                break;
            }
        }
    }
}

}  // namespace zv

// A parsed chart: its clock (tempo segments and speed changes), its component system holding every note, snake,
// beat shift and speed change, the sets of notes and snakes that the judge and the views walk, and the cache of
// notes that sound together. It answers for times and depths with no scene present; views are placed only when
// the play gives it a view port and starts its component system.
#pragma once

#include <set>
#include <string_view>

#include "content/chart/chart_cache.h"
#include "content/chart/music_time.h"
#include "content/chart/p_component.h"

namespace zv {

class NoteEvent;
class SnakeEventGroup;
class ChartViewPort;
enum class EDifficulty;

class Chart {
public:
    // Scene depth units per second of travel at speed 1.
    static constexpr float BASE_SPEED = 90.0f;

    // Empty but for its bar-line component, which always has id 1.
    Chart();
    ~Chart();
    Chart(const Chart&) = delete;
    Chart& operator=(const Chart&) = delete;

    // Scene depth of a pulse: its depth through the speed changes * BASE_SPEED * hiSpeedMultiplier.
    [[nodiscard]] float PulseToZ(int pulses) const;

    double offset = 0.0;   // seconds of audio before chart time 0
    double startAt = 0.0;  // audio position the song starts from at play start
    MusicTimeZ musicTimeZ;
    std::set<NoteEvent*, ByComponentId> noteEvents;    // edge and space notes; snake points are not here
    std::set<SnakeEventGroup*, ByComponentId> snakes;  // in the order their snakes were closed
    PSystem pSystem;
    ChartCache chartCache;

    // The player's scroll-speed factor. The play sets it from its setting before it places the chart's views.
    float hiSpeedMultiplier = 1.0f;
    // Where the components place their views at play start; none places nothing.
    ChartViewPort* viewPort = nullptr;
};

// The one chart of the catalogue that draws no double notes: the Chaotic chart of "s/wintercube".
[[nodiscard]] bool IsDoubleHighlightExempt(std::string_view trackAddress, EDifficulty difficulty);

}  // namespace zv

#include "content/chart/chart.h"

#include "content/catalogue/difficulty.h"
#include "content/chart/line_components.h"
#include "content/chart/note_event.h"
#include "content/chart/snake_event_group.h"

namespace zv {

Chart::Chart() {
    pSystem.AddComponent(std::make_shared<BarsComponent>(this));
}

// Components hold pointers into the sets; the sets go first, then the components.
Chart::~Chart() {
    noteEvents.clear();
    snakes.clear();
}

float Chart::PulseToZ(int pulses) const {
    return musicTimeZ.TimeToZ(musicTimeZ.PulseToTime(pulses)) * BASE_SPEED * hiSpeedMultiplier;
}

bool IsDoubleHighlightExempt(std::string_view trackAddress, EDifficulty difficulty) {
    return trackAddress == "s/wintercube" && difficulty == EDifficulty::Chaotic;
}

}  // namespace zv

// The result's exploration: the chapter the play counted for on its reward bar, drawn at the exploration before
// the play, then filled up to the stored one after the pay-out. Kept apart because the story catalogue's types
// and the widgets' own cannot meet in one file.
#pragma once

#include "engine/routine/routine.h"

#include <string>

namespace zv {
class NewRewardBar;
}

namespace zv::front {

// Draws the bar at `before`; the text of the gain, "+" or "-" (the bar at a boss) and the points. False when the
// catalogue has no such chapter: the bar stays as it was.
bool ShowExploration(NewRewardBar& bar, const std::string& chapterKey, int before, int stored, std::string& delta);
// Fills the bar from `before` to `stored` in 0.9 s, level by level; nothing when the chapter is unknown.
Routine AnimateExploration(NewRewardBar& bar, std::string chapterKey, int before, int stored);

}  // namespace zv::front

// The tour's visits to the course and battle screens in the states a player reaches them in: offered courses,
// a course between tracks and at its end, the lobby of an open season, ban and pick against an opponent, the
// battle result and its settlement, the rankings and the awards. The states are set as the backend and the
// battle server would leave them; no server is asked.
#pragma once

#include <filesystem>
#include <functional>

namespace zv {

class Host;

// Calls `picture(name)` once the screen of each stage has settled.
void VisitModeStages(Host& host, const std::function<void(const std::string& name)>& picture);

}  // namespace zv

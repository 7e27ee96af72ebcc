// Developer entries that play a stage show with its track on the real play scene: they load the track's chart
// and song, make the show's condition true for this play, and open the play. The player's way in is the story's.
#pragma once

#include <string>

namespace zv {
class Scene;
}

namespace zv::shows {

struct ShowEntry {
    const char* scene;    // the developer scene's name
    const char* address;  // the track
};
inline constexpr ShowEntry kShowEntries[] = {
    {"ShowZavarozize", "s/zavarozize"}, {"ShowZOZUV", "s/zozuv"},         {"ShowObservatory", "s/observatory"},
    {"ShowVODEDADAVUZ", "s/vodedadavuz"}, {"ShowWheelOf4Tune", "s/wheelof4tune"}, {"ShowZorvanelanoche", "s/zorvanelanoche"},
};

// Makes the selection and flags under which `address` gets its show.
void PrepareShowPlay(const std::string& address, int difficulty);
void BuildShowLaunch(Scene& scene, const std::string& address);

}  // namespace zv::shows

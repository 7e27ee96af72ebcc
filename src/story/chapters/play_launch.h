// Launching a play from the story: a carrier object that outlives the scene change loads the chart text and the
// song, parses the chart and leaves both for the play scene, holding scene loads back meanwhile. A chart that is
// missing, cannot be loaded or cannot be parsed, or a song that cannot be loaded, never strands the player: the
// lock is let go, the play is not entered and the player lands on the chapter map (or the menu outside a chapter).
#pragma once

#include "content/catalogue/difficulty.h"
#include "engine/scene/component.h"

#include <functional>
#include <optional>
#include <string>

namespace zv {
class World;
}

namespace zv::story {

struct PlayLoad {
    std::string address;
    EDifficulty difficulty = EDifficulty::Detected;
    std::string musicKey;  // empty: the track's own music
    // After the song: wait until the busy overlay is idle.
    bool waitBusy = true;
    // Load the play scene directly and raise the ready flag (a relaunch from the chapter map); otherwise the
    // loader issues the transition once the chart and the song are in place.
    bool hardLoad = false;
    bool clearChallenge = false;
    // Called instead of the default landing when the load fails.
    std::function<void()> onFailed;
};

class PlayLoader : public ComponentOf<PlayLoader> {
public:
    PlayLoad load;
    void Start() override;
    // How the last load ended, for the ones who wait on it.
    inline static int failures = 0;
    inline static int successes = 0;
};

// The stage shows of the story's tracks (the observatory, Zavarozize and the other special tracks) are built
// apart from the story: whoever builds them connects this, and every story launch calls it with the track and
// chart about to play, before the play scene opens, so that it can set `GameControl::stageShow` (or clear it).
// Unconnected: the play runs without a show.
struct StoryStageShows {
    inline static std::function<void(const std::string& address, EDifficulty difficulty)> prepare;
};

// Starts a loader on a new carrier kept across scene loads.
void StartPlayLoad(World& world, PlayLoad load);
// The scene after a failed launch.
[[nodiscard]] const char* LandingAfterFailedLaunch();

}  // namespace zv::story

// Loads one chart and its song for the play scene and leaves them in the play's hand-over: the chart text is
// parsed, the clip is held. A carrier of this kind outlives the screen that starts it when it is kept across scene
// loads. A chart or song that is missing or does not parse ends the load as failed, with the reason logged.
#pragma once

#include <functional>
#include <string>

#include "content/catalogue/difficulty.h"
#include "engine/assets/assets.h"
#include "engine/scene/component.h"

namespace zv::modes {

class PlayLoader final : public ComponentOf<PlayLoader> {
public:
    enum class State { Idle, Loading, Ready, Failed };

    // Starts loading the chart of `difficulty` of the track and its music.
    void Begin(const std::string& trackAddress, EDifficulty difficulty);
    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] const std::string& Error() const { return error_; }

    std::function<void()> onReady;
    std::function<void(const std::string& error)> onFailed;

    [[nodiscard]] const char* TypeName() const override { return "PlayLoader"; }

protected:
    void Update() override;

private:
    void Fail(std::string error);
    State state_ = State::Idle;
    std::string error_;
    BytesHandle chart_;
    ClipHandle music_;
    bool chartDone_ = false;
};

}  // namespace zv::modes

namespace zv {
class World;
}

namespace zv::modes {
// Leaves for a scene through the scene manager's transition when there is one, else loads it at once.
void LeaveFor(World& world, const std::string& scene);
}  // namespace zv::modes

namespace zv {
class Calendar;
}

namespace zv::modes {
// The wall clock of the mode screens: the world's calendar service when it has one (tests), else the system's.
[[nodiscard]] const Calendar& ModeCalendar(World& world);
}  // namespace zv::modes

/*
 * Brings the grid in over a second, then lights the corner cones and starts the song, unless
 * `holdBack` is set.
 */
#include "play/coming_in.h"

#include "engine/routine/routine.h"
#include "play/game_control.h"

namespace zv {

namespace {
constexpr int kIntroConePool = 6;
constexpr int kFadeSteps = 10;
}  // namespace

void ComingIn::Start() {
    if (!holdBack) StartRoutine(Intro());
}

Routine ComingIn::Intro() {
    playStartSfx.Emit();
    for (int i = 1; i <= kFadeSteps; ++i) {
        // Ten waits of 0.1 s; the last step gives 10 / 10, exactly 1.
        co_await Seconds(kIntroSeconds / kFadeSteps);
        gridLineAlphaMultiplier = static_cast<float>(i) / kFadeSteps;
    }
    cornerCones.Emit(kIntroConePool);
    GameStart();
}

void ComingIn::GameStart() {
    if (gameControl) gameControl->GameStart();
}

}  // namespace zv

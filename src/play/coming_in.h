// The play's intro: when it has run, its events play the start sound, light the corner cones and start the song.
// Only this event starts the song.
#pragma once
#include "base/signal.h"
#include "engine/scene/component.h"

namespace zv {

class GameControl;

class ComingIn final : public Component {
public:
    static constexpr double kIntroSeconds = 1.0;

    Ref<GameControl> gameControl;
    float gridLineAlphaMultiplier = 0.0f;  // the background grid fades in with the intro

    Signal<void()> playStartSfx;
    Signal<void(int pool)> cornerCones;

    void GameStart();
    // The tutorial holds the intro back and starts the song itself.
    bool holdBack = false;

    [[nodiscard]] const char* TypeName() const override { return "ComingIn"; }

protected:
    void Start() override;

private:
    Routine Intro();
};

}  // namespace zv

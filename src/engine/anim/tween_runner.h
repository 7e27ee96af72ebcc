// The world's tween runner: steps every tween in the animation phase. It lives on a hidden object that is kept
// across scene loads, made on first use.
#pragma once

#include <memory>
#include <vector>

#include "base/signal.h"
#include "engine/scene/component.h"

namespace zv {

namespace tween_detail {
struct State;
}

class TweenRunner final : public Component {
public:
    // The runner of `world`, made if there is none yet.
    [[nodiscard]] static TweenRunner& Of(World& world);

    void Add(std::shared_ptr<tween_detail::State> state);
    [[nodiscard]] size_t ActiveCount() const;

    // Where a tween stands after `elapsed` seconds: the shaped progress and whether it is over.
    struct Position {
        float shaped;
        bool finished;
    };
    [[nodiscard]] static Position PositionAt(const tween_detail::State& state, double elapsed);
    // Moves a tween by `delta` seconds, calling its callbacks.
    static void Advance(tween_detail::State& state, double delta);
    // The end of a tween as Complete() gives it.
    static void Finish(tween_detail::State& state);

    [[nodiscard]] const char* TypeName() const override { return "TweenRunner"; }

protected:
    void OnDestroyed() override { system_.Disconnect(); }

private:
    void Tick();

    Connection system_;
    std::vector<std::shared_ptr<tween_detail::State>> tweens_;
};

}  // namespace zv

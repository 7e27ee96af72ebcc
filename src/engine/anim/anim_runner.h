// Fire-and-forget tweens of a value from 0 to 1 handed to a callback every frame, run by one shared runner that
// lives across scene loads, so a tween outlives the scene and the caller that started it.
//
//   co_await Anim::QuickAnimation(panel, 0.3f, Ease::OutCubic, [](Ref<Panel> p, float v) { p->SetAlpha(v); });
//
// The first callback (with 0) comes inside the call; each later frame adds the scaled frame time and calls with
// the eased ratio; the tween ends after the call that reached the end. A duration of 0 or less reaches 1 and ends
// at the first frame step. A target that is a handle to a destroyed object ends the tween quietly.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "engine/anim/ease.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace zv {

// What a routine awaits to resume in the frame the tween finished.
class AnimWait {
public:
    AnimWait() : finished_(std::make_shared<bool>(true)) {}
    explicit AnimWait(std::shared_ptr<const bool> finished) : finished_(std::move(finished)) {}
    [[nodiscard]] bool Finished() const { return *finished_; }
    bool await_ready() const noexcept { return *finished_; }
    void await_suspend(std::coroutine_handle<> handle);
    void await_resume() const noexcept {}

private:
    std::shared_ptr<const bool> finished_;
};

class AnimRunner final : public Component {
public:
    // The runner in use: the first one made; later ones remove themselves before their first frame.
    [[nodiscard]] static AnimRunner* Instance();

    struct Quick {
        float duration = 0.0f;
        float t = 0.0f;                    // elapsed seconds
        std::optional<Ease> ease;          // none: the plain clamped ratio
        std::function<bool()> targetGone;  // true once a handle target was destroyed
        std::function<void(float)> progress;
        std::function<void()> finish;
        std::shared_ptr<bool> finished;
        int64_t startFrame = 0;
    };
    void Add(Quick quick);
    [[nodiscard]] size_t RunningCount() const { return quicks_.size() + started_.size(); }

    [[nodiscard]] const char* TypeName() const override { return "AnimRunner"; }

protected:
    void OnCreated() override;
    void Start() override;
    void Update() override;
    void OnDestroyed() override;

private:
    std::vector<Quick> quicks_;
    std::vector<Quick> started_;  // made while the runner steps; they join after the step
    bool stepping_ = false;
};

class Anim {
public:
    // The component that runs the tweens, and other process-wide routines that must outlive their scene.
    static Ref<Component> routineRunnder;

    // The frame's scaled delta time: the only clock of these tweens.
    [[nodiscard]] static float DT();

    template <class T>
    static AnimWait QuickAnimation(T target, float duration, Ease ease,
                                   std::type_identity_t<std::function<void(T, float)>> onProgress,
                                   std::function<void()> onFinish = {}) {
        return Begin(Bind(std::move(target), std::move(onProgress), duration, ease, std::move(onFinish)));
    }

    template <class T>
    static void QuickLinearAnimation(T target, float duration,
                                     std::type_identity_t<std::function<void(T, float)>> onProgress,
                                     std::function<void()> onFinish = {}) {
        (void)Begin(Bind(std::move(target), std::move(onProgress), duration, std::nullopt, std::move(onFinish)));
    }

    // The runner in use; one is made (and the lack logged) when the scene has none.
    [[nodiscard]] static AnimRunner& Runner();

private:
    template <class T>
    static AnimRunner::Quick Bind(T target, std::function<void(T, float)> onProgress, float duration,
                                  std::optional<Ease> ease, std::function<void()> onFinish) {
        AnimRunner::Quick quick;
        quick.duration = duration;
        quick.ease = ease;
        if constexpr (requires { target.TryGet(); }) {
            quick.targetGone = [target] { return !target; };
        }
        quick.progress = [target = std::move(target), onProgress = std::move(onProgress)](float v) {
            if (onProgress) onProgress(target, v);
        };
        quick.finish = std::move(onFinish);
        return quick;
    }
    static AnimWait Begin(AnimRunner::Quick quick);
};

}  // namespace zv

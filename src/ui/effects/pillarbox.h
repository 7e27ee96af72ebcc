// Wide screens: the scenes are laid out for 16:9, so on a wider landscape screen every camera is narrowed to a
// centred 16:9 area, and a side canvas fills the bars with a clock. Cameras that must keep the whole screen carry
// CameraResizeBlocking.
#pragma once

#include "base/signal.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <glm/vec4.hpp>

#include <optional>
#include <string>

namespace zv {
class Camera;
class Canvas;
class Label;
class Scene;
}  // namespace zv

namespace zv::ui {

inline constexpr float kReferenceAspect = 1.7777778f;  // 16:9

// The viewport a camera gets on a screen of (width, height), or none when it keeps its own.
[[nodiscard]] std::optional<glm::vec4> PillarboxViewport(const glm::vec4& current, int width, int height);
// Whether a screen of (width, height) has bars to fill.
[[nodiscard]] bool IsWiderThanReference(int width, int height);

// The one pillarbox service of the process; a second copy destroys itself.
class CameraResolution : public ComponentOf<CameraResolution> {
public:
    [[nodiscard]] static CameraResolution* Instance();

    Ref<Canvas> extraInfoCanvas;

    void GlobalPreCull(Camera& camera);

protected:
    void OnCreated() override;
    void Start() override;
    void OnDestroyed() override;

private:
    Connection preCull_;
    bool registered_ = false;
};

// Marks a camera that keeps its viewport.
class CameraResizeBlocking : public ComponentOf<CameraResizeBlocking> {};

// The side clock: the local time as hours and minutes, written only when it changes.
class ExtraInfo : public ComponentOf<ExtraInfo> {
public:
    Ref<Label> time;
    std::string savedTime;

    // "09:05" for five past nine in the morning.
    [[nodiscard]] static std::string Format(int hour, int minute);

protected:
    void Update() override;
};

// Stretches its object horizontally so that a background laid out for 16:9 spans the real screen.
class GamePlayBGConeSizeFitter : public ComponentOf<GamePlayBGConeSizeFitter> {
public:
    [[nodiscard]] static float ScaleX(int width, int height);

protected:
    void OnEnabled() override;
};

// The service with its side canvas (a clock in the left bar, the station's mark in the right), as a root of
// `scene` that is kept across loads. Returns the service.
CameraResolution& BuildPillarbox(Scene& scene);

}  // namespace zv::ui

// The course's HP gauge in the play: it replaces the normal life display while a course runs, charges in over the
// first seconds, follows the run's HP with a trailing fill while it falls, and marks each shield, intact or
// broken. `ChallengeCoursePlugin` is the play-mode plug-in the course hands the play; it makes the gauge.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/render/color.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "play/play_mode_plugin.h"

namespace zv {
class CanvasGroup;
class Image;
class Label;
class Object;
class RectTransform;
}  // namespace zv

namespace zv::challenge {

inline constexpr float kChargeWait = 1.5f;
inline constexpr float kChargeTime = 1.5f;
inline constexpr float kBreakTime = 0.6f;
inline constexpr float kGaugeWidth = 640.0f;  // canvas units, as wide as the life bar it stands in for

// The HP number on the gauge: ten-thousandths cut, but any HP above 0 shows at least 1.
[[nodiscard]] std::string GaugeNumber(int hp);
// "T R A C K  n  <size=27>/ 4</size>"
[[nodiscard]] std::string TrackLine(int finishedTracks);
// Where a shield marker sits along the gauge, 0 (empty) to 1 (full).
[[nodiscard]] float ShieldFraction(int border, int maxHp);

// The trailing fill that catches up with the HP while it falls.
struct GaugeDrop {
    float currentFill = 0.0f;
    float speed = 0.0f;
    float colorProgress = 0.0f;
    bool dropping = false;

    void Step(float target, float deltaTime);
    // Red through to dark as the drop runs.
    [[nodiscard]] Color Tint() const;
};

class GameplayChallengePlugin final : public ComponentOf<GameplayChallengePlugin> {
public:
    std::vector<Ref<Object>> hideObjects;
    std::vector<Ref<Object>> activateObjects;
    Ref<Image> gaugeImage;
    Ref<Image> gaugeDropImage;
    Ref<Object> borderRoot;
    Ref<Label> trackNoText;
    Ref<Label> gaugeText;
    Ref<RectTransform> gaugeContainerTransform;  // the HP figure, riding along the fill
    Ref<CanvasGroup> canvasGroup;

    GaugeDrop drop;
    float gaugeTargetFill = 0.0f;
    std::map<int, Ref<Image>> borderImageDict;
    bool _isUsing = false;
    bool _isChargeAnimationFinished = false;

    void Init();
    void OnBorderBreakAnimation(int borderPositionHp);

    [[nodiscard]] const char* TypeName() const override { return "GameplayChallengePlugin"; }

protected:
    void Update() override;

private:
    void Draw(float deltaTime);
    float chargeClock_ = 0.0f;
    struct Breaking {
        Ref<Image> flash;
        int border = 0;
        float time = 0.0f;
    };
    std::vector<Breaking> breaking_;
};

// Builds the gauge on the play's canvas when the play starts and passes shield breaks to it.
class ChallengeCoursePlugin final : public PlayModePlugin {
public:
    void Init(GameControl& game) override;
    void OnBorderBreakAnimation(int border) override;
    [[nodiscard]] GameplayChallengePlugin* Gauge() const { return gauge_.TryGet(); }

private:
    Ref<GameplayChallengePlugin> gauge_;
};

}  // namespace zv::challenge

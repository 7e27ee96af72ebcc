// The battle indicator in the play: on both sides of the field a split bar of the player's and the opponent's
// reachable scores, a box riding with the split, and the projected difference. `BattlePlayPlugin` is the play-mode
// plug-in the ban and pick hands the play; it makes the indicator, sends the player's live score and leaves the
// match on a pause press.
#pragma once

#include <array>
#include <vector>

#include "base/signal.h"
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

namespace zv::battle {

class BattleServices;

inline constexpr float kIntroWait = 1.5f;
inline constexpr float kIntroGrow = 1.5f;
inline constexpr float kFlashHalf = 0.1f;

class GameplayBattlePlugin final : public ComponentOf<GameplayBattlePlugin> {
public:
    struct Side {
        Ref<Image> barA;  // the player's share
        Ref<Image> barB;  // the opponent's
        Ref<RectTransform> box;
        Ref<Image> shine;
        Ref<Label> text;
    };
    std::vector<Ref<Object>> hideSceneObjects;
    std::vector<Ref<Object>> activateSceneObjects;
    std::array<Side, 2> sides;  // left, right
    Ref<CanvasGroup> LifeBarCanvasGroup;
    Ref<GameControl> _gameControl;
    BattleServices* services = nullptr;

    bool _isInit = false;
    bool _isAnimationFinished = false;
    int mistakeCount = 0;
    bool flashOnRecord = false;
    double displayScoreDiff = 0.0;
    int targetScoreDiff = 0;
    float boxTravel = 560.0f;  // canvas units from the empty to the full split

    void Init();
    void RefreshScore();
    void UpdateView(float deltaTime);

    [[nodiscard]] const char* TypeName() const override { return "GameplayBattlePlugin"; }

protected:
    void Update() override;

private:
    float intro_ = 0.0f;
    float flash_ = -1.0f;
};

class BattlePlayPlugin final : public PlayModePlugin {
public:
    void Init(GameControl& game) override;
    void DisconnectAndLeave() override;
    // Only while a battle is played: a later play that finds this plug-in still handed over pauses as usual.
    [[nodiscard]] bool IsBattle() const override;
    [[nodiscard]] GameplayBattlePlugin* Indicator() const { return indicator_.TryGet(); }

private:
    Ref<GameplayBattlePlugin> indicator_;
    Ref<GameControl> game_;
    Connection scores_;
};

[[nodiscard]] PlayModePlugin& BattlePlugin();

}  // namespace zv::battle

// The judge in the play scene: builds the play's judging when it starts, and in the late phase of every frame
// pumps the frame's touch events through it, then hands combo and score to the controller.
#pragma once
#include "engine/input/input_system.h"
#include "engine/scene/component.h"
#include "play/judge/judge_session.h"

#include <memory>
#include <vector>

namespace zv {

class GameControl;
class Camera;

class JudgeSystemWrap final : public Component, public JudgeClocks {
public:
    JudgeSystemWrap();
    ~JudgeSystemWrap() override;

    Ref<GameControl> gameControl;
    Ref<Camera> mainCamera;

    // Builds judging over the controller's chart; the tutorial calls Stop and then this again on a new chart.
    void StartJudging();
    void StopJudging();

    [[nodiscard]] JudgeSession* Session() { return session_.get(); }
    [[nodiscard]] const JudgeSession* Session() const { return session_.get(); }

    [[nodiscard]] float JudgeTime() const override;
    [[nodiscard]] double InputNow() const override;

    // Connected to every judging made here, also a restarted one.
    std::function<void(JudgeSession&)> onSessionMade;

    [[nodiscard]] const char* TypeName() const override { return "JudgeSystemWrap"; }

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroyed() override;

private:
    std::unique_ptr<JudgeSession> session_;
    InputChannel channel_;
    std::vector<TouchEvent> frameEvents_;
};

}  // namespace zv

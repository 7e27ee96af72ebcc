// The pause panel: resume after a lead-in, or retry or leave, recording the play time of the abandoned play.
// Each leaving action runs once per opening.
#pragma once
#include "engine/scene/component.h"

namespace zv {

class GameControl;
class Button;

class PausingPanel final : public Component {
public:
    static constexpr double kResumeLead = 3.0;  // seconds, divided by the time scale

    Ref<GameControl> gameControl;
    Ref<Button> retryButton;
    Ref<Button> backButton;
    Ref<Button> resumeButton;

    void ResumeAudio();
    void RetryHit();
    void BackHit();
    void RecordPlaytime();

    [[nodiscard]] bool IsHit() const { return isHit_; }
    [[nodiscard]] const char* TypeName() const override { return "PausingPanel"; }

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void Leave(const char* scene);
    bool isHit_ = false;
};

}  // namespace zv

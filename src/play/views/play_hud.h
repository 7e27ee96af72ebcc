// The play's display on a screen canvas, kept clear of the notes' path: title and level, life bar and score
// above the frame, the combo at the frame's top, the judgement word and offset hint under it, the pause
// buttons in the two top corners and the song's progress along the bottom edge.
#pragma once

#include "engine/render/color.h"
#include "engine/scene/component.h"
#include "play/play_settings.h"
#include "play/judge/judge_result.h"

#include <optional>
#include <string>

namespace zv {

class Button;
class Image;
class Label;
class Object;
struct JudgeEvents;

class PlayHud : public ComponentOf<PlayHud> {
public:
    // Builds the canvas under this object.
    void Build(const std::string& title, const std::string& level, const Color& levelColor);

    // Every frame (frame seconds); the numbers are written only when they change.
    void Step(float dt);
    void SetScore(int score);
    void SetLife(float fraction);
    void SetCombo(int combo, bool isFc, bool isAp);
    void SetProgress(float scale);
    void ShowJudgement(EJudgeResult result, std::optional<int> offsetMs);
    // The end-of-chart word: full combo, or all perfect.
    void ShowApFc(bool isFc);
    // Hears one judging: the judgement word of every note, the run's colours and the end-of-chart word.
    void Listen(JudgeEvents& events);

    Button* pauseLeft = nullptr;
    Button* pauseRight = nullptr;
    BottomDisplayMode bottomMode = BottomDisplayMode::Combo;

private:
    Label* scoreLabel_ = nullptr;
    Label* comboLabel_ = nullptr;
    Label* comboWord_ = nullptr;
    Label* judgementLabel_ = nullptr;
    Label* offsetLabel_ = nullptr;
    Label* apfcLabel_ = nullptr;
    std::optional<float> apfcTime_;
    bool apfcIsFc_ = false;
    Image* lifeFill_ = nullptr;
    Image* progressFill_ = nullptr;
    int score_ = -1;
    int combo_ = -1;
    bool isFc_ = true;
    bool isAp_ = true;
    float shineSecond_ = 0.0f;
    float judgementProgress_ = 1.0f;
    float offsetProgress_ = 1.0f;
};

}  // namespace zv

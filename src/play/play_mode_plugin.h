// How a play mode (a challenge course, an online battle, a story set-piece) joins a play without the play knowing
// it: the mode hands the controller a plugin before the play scene opens; app/ wires the modes.
#pragma once
#include "play/judge/judge_result.h"

namespace zv {

class GameControl;

class PlayModePlugin {
public:
    virtual ~PlayModePlugin() = default;
    // When the controller is enabled.
    virtual void Init(GameControl& game) = 0;
    // A set-piece that decides the end itself: failing and ending are its word.
    [[nodiscard]] virtual bool DecidesEnd() const { return false; }
    [[nodiscard]] virtual bool CanDie() const { return false; }
    [[nodiscard]] virtual bool IsEnded() const { return false; }
    virtual void OnJudge(EJudgeResult, int /*direction*/) {}
    virtual void OnBorderBreakAnimation(int /*border*/) {}
    // An online battle: a pause press leaves the match instead of pausing.
    virtual void DisconnectAndLeave() {}
    [[nodiscard]] virtual bool IsBattle() const { return false; }
};

// The stage-show timeline the story adds to a play: which show runs and its time; None without one.
enum class TrackMark { None = 0, Obs = 1, Aby = 2, Pln = 3, W4t = 4, ZOZUV = 5, Lox = 6 };

class StageShowPort {
public:
    virtual ~StageShowPort() = default;
    [[nodiscard]] virtual TrackMark CurrentSong() const = 0;
    [[nodiscard]] virtual float CurrentTime() const = 0;
};

}  // namespace zv

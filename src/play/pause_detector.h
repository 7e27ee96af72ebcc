// The two-button pause: a play pauses only when both pause buttons are pressed within a short time, one after
// the other, so a stray touch never stops a song.
#pragma once

namespace zv {

class PauseDetector {
public:
    static constexpr float kPairWindow = 0.3f;  // seconds between the two presses

    // One press of button `my` (0 or 1) at `now` seconds of scene time. True when this press completes a pair.
    bool Press(int my, float now);

private:
    float lastClick_ = -1.0f;
    int count_ = 0;
    int last_ = -1;
};

// Whether the one-time guide to the pause panel starts now: it presses both pause buttons itself, so it never
// runs where a press does something else (an online battle leaves the match) or nothing (the calibration track
// refuses to pause); there it stays unread.
struct PauseGuideCheck {
    bool pausingAllowed = false;
    bool logicallyPlaying = false;
    bool read = false;
    bool activatedThisPlay = false;
    bool battle = false;
    bool calibration = false;
};
[[nodiscard]] bool ShouldStartPauseGuide(const PauseGuideCheck& check);

// The rolling score display: closes half the gap a frame at 60 frames a second and snaps within one point.
[[nodiscard]] float RollScore(float shown, int target, float frameDelta);

}  // namespace zv

// When a play ends: the frame's check for failure and for the song's end, with the latch that starts the end
// of play once whatever happens after.
#pragma once

namespace zv {

struct EndCheck {
    int life = 0;               // already clamped for this frame
    bool battle = false;        // an online battle: life 0 only marks the play not cleared
    bool specialLifebar = false;
    bool lifeIgnored = false;   // a show that lets life run out without failing
    bool logicallyPlaying = false;
    bool sourcePlaying = false;
    bool sourceHasClip = true;
    bool loadingBackground = false;
};

enum class EndAction {
    None,
    Fail,         // not cleared: fade the song out and end
    End,          // the song ended: end of play
    EndUncleared, // the song never had a clip: end, but neither cleared nor a battle won
};

class PlayEndLatch {
public:
    // The action for this frame; Fail, End and EndUncleared come at most once per play, together or not.
    EndAction Check(const EndCheck& frame);
    [[nodiscard]] bool Started() const { return silenceWindfury_; }
    // A show's own end: the end of play starts now unless it already did.
    bool Latch();
    // In a battle: life reached 0 at some point.
    [[nodiscard]] bool BattleLost() const { return battleLost_; }

private:
    bool silenceWindfury_ = false;
    bool battleLost_ = false;
};

}  // namespace zv

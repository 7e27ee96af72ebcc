// The one background music outside the play: it fades toward a target volume in real time, pauses itself when
// silent and resumes when asked to play again; screens that must be quiet block it while they are on.
#pragma once

#include "engine/scene/component.h"

#include <string_view>

namespace zv {

namespace audio {
class AudioSource;
}

// The fade of one frame. Frozen while a scene transition runs or the music is not playing.
struct MusicFade {
    float volume;
    bool pause = false;
    bool resume = false;
};
[[nodiscard]] MusicFade FadeMusic(float volume, float targetVolume, float volumeRate, float realDt,
                                  bool transitionEnded, bool playing, bool started);

// Counts the enabled blockers; each call gives the music's target after it.
class BGMBlocking {
public:
    static float Block();  // target 0 when the first blocker comes
    // When the last goes: silent on the challenge and ranked-battle scenes, else playing.
    static float Unblock(std::string_view activeScene);
    [[nodiscard]] static int Reentrant() { return reentrant; }

    static int reentrant;
};

class BGMManaging : public ComponentOf<BGMManaging> {
public:
    static BGMManaging* instance;

    float targetVolume = 1.0f;
    float volumeRate = 3.0f;  // per second of real time
    audio::AudioSource* source = nullptr;
    // Whether a scene transition has ended; none: always.
    bool (*transitionEnded)() = nullptr;

    // Starts the music once; later calls do nothing.
    void Init();
    [[nodiscard]] bool Started() const { return init_; }

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void Update() override;

private:
    bool init_ = false;
    bool paused_ = false;
};

}  // namespace zv

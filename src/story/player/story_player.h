// Plays a story's clips on a frame clock: types text, waits for taps in manual mode, and drives the stage.
#pragma once

#include "story/player/script_parser.h"
#include "story/player/story_clips.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv::story {

class StoryStage;

struct PlayerTuning {
    float globalSpeedMultiplier = 1;     // scales the clip clock
    float baseCharacterAppearSpeed = 0.05f;  // seconds per typed character below the first knee
    float knee1 = 0.3f;                  // shortest typing time of a block, seconds
    float knee2 = 0.6f;                  // typing time where the logarithmic compression starts, seconds
    float autoCharacterWaitTime = 0.08f;  // auto-mode reading time per character, seconds
    float autoCharacterExtraWait = 0.4f;  // auto-mode reading time per block, seconds
    float clearTime = 0.2f;              // fade-out of the text, seconds
};

// Seconds to type a block of `units` UTF-16 units at speed `speed`.
[[nodiscard]] float TypingLength(int units, float speed, const PlayerTuning& tuning);
// Anchor x of a portrait for its position word.
[[nodiscard]] float PortraitAnchorX(std::string_view position);

struct BacklogEntry {
    std::string speaker;
    std::string text;
};
// The read part of the story, from the first clip to `currentClip` included, one entry per speaker's run.
[[nodiscard]] std::vector<BacklogEntry> Backlog(const std::vector<Clip>& clips, int currentClip);

class StoryPlayer {
public:
    explicit StoryPlayer(StoryStage& stage, PlayerTuning tuning = {});

    // Reads the script. On an error nothing is played and the error text is kept; the caller leaves the story
    // without marking it viewed.
    bool Load(std::string_view script, ParseOptions options = {});
    [[nodiscard]] const std::optional<std::string>& LoadError() const { return loadError_; }
    [[nodiscard]] const std::optional<std::string>& InitialBackground() const { return initialBackground_; }

    // After the scene transition has ended: the first clip completes on the next update.
    void Begin() { forceReadFirst_ = true; }
    // A tap on the full-screen area. Taps during a transition are dropped.
    void Tap(bool transitionRunning);
    // Taps must be delivered before this in the frame.
    void Update(float frameSeconds, bool transitionRunning);
    // A tap counts for one frame only.
    void LateUpdate();
    // The music fade runs on fixed steps.
    void FixedStep(float stepSeconds);

    bool autoMode = false;

    [[nodiscard]] const std::vector<Clip>& Clips() const { return clips_; }
    [[nodiscard]] int CurrentClip() const { return currentClip_; }
    [[nodiscard]] bool Waiting() const { return waiting_; }
    [[nodiscard]] bool Finished() const { return currentClip_ >= static_cast<int>(clips_.size()); }
    [[nodiscard]] bool MusicFading() const { return fade_.has_value(); }
    [[nodiscard]] float Length(const Clip& clip) const;

private:
    struct Fade {
        float startVolume = 0;
        float duration = 0;
        float left = 0;
    };

    void Seek(const Clip& clip, float position);
    // False while the clip cannot finish yet (a picture still loading).
    [[nodiscard]] bool CanFinish(const Clip& clip) const;
    void Finish(const Clip& clip);

    StoryStage& stage_;
    PlayerTuning tuning_;
    std::vector<Clip> clips_;
    std::optional<std::string> initialBackground_;
    std::optional<std::string> loadError_;
    int currentClip_ = 0;
    float currentClipTime_ = 0;
    bool waiting_ = false;
    bool skipNext_ = false;
    bool forceReadFirst_ = false;
    int choicesOfferedFor_ = -1;  // the clip whose choice dialog is queued, so it is queued once
    std::optional<Fade> fade_;
};

}  // namespace zv::story

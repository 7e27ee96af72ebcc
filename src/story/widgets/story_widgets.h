// The small helpers around the story player: the typing effect with its coloured tail, the button group that
// goes quiet when left alone, the flash fade, the fake voice level and the butterfly chapter's menu image rule.
#pragma once

#include "engine/render/color.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zv::story {

// The auto button's label key.
[[nodiscard]] const char* AutoButtonTextKey(bool autoMode);

class Typer {
public:
    Typer();

    std::string textToType;
    float speed = 0.05f;  // seconds per character
    std::vector<Color> colors;  // the last typed characters take colors[k - 1], colors[k - 2]...; colors[0] unused

    // Starts typing; `now` is seconds since the scene was loaded.
    void Active(float now);
    // The text to show at `now`.
    [[nodiscard]] std::string Update(float now);
    [[nodiscard]] const std::string& TextCurrent() const { return textCurrent_; }
    [[nodiscard]] bool IsTyping() const { return isTyping_; }

private:
    std::string textCurrent_;
    int textShownLength_ = 0;
    bool isTyping_ = false;
    float startTime_ = 0;
};

// A group of buttons that stops taking taps after `inactiveTimeout` seconds untouched.
class ButtonGroupTimer {
public:
    float inactiveTimeout = 2;

    // Returns whether the group takes taps after this frame.
    bool Update(float frameSeconds);
    void Activate();
    void ResetTimer() { timer_ = 0; }
    [[nodiscard]] bool Interactable() const { return interactable_; }

private:
    float timer_ = 0;
    bool interactable_ = true;
};

// A flash the scene raises to 1; it fades out over `shineTime` seconds.
class Flashine {
public:
    float shine = 0;
    float shineTime = 0.5f;
    // The image's new alpha, or none when the flash is spent and the image is left alone.
    [[nodiscard]] std::optional<float> Update(float frameSeconds);
};

// Bars of a made-up voice level scrolling toward the first bar.
class RandomVoiceIcon {
public:
    RandomVoiceIcon(int bars, std::function<float()> random01);
    float updateRate = 10;  // steps per second
    // The bars' heights, oldest value on the first bar.
    [[nodiscard]] const std::deque<float>& Update(float frameSeconds);
    [[nodiscard]] const std::deque<float>& Heights() const { return data_; }

private:
    std::function<float()> random01_;
    std::deque<float> data_;
    float timer_ = 0;
};

struct ButterflyMenuState {
    bool shown = false;
    bool gold = false;
};
// The butterfly chapter's menu image: shown while its track is unlocked and a later section is still locked.
[[nodiscard]] ButterflyMenuState ButterflyMenu(bool pupaTrackUnlocked, bool p2Viewed, bool anyOfP3ToP5Locked);

}  // namespace zv::story

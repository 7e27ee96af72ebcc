/*
 * Helpers that compute what the story screen shows and leave the drawing to the caller. Those that
 * move are stepped by Update, Typer with an absolute time and the others with the frame's length,
 * so Typer can skip frames without drifting.
 */
#include "story/widgets/story_widgets.h"

#include "story/player/script_reader.h"
#include "story/widgets/design_palette.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <limits>

namespace zv::story {

std::string RichTextHex(const Color& color) {
    // Half a channel, 0.5, gives 127.5, which rounds to the even 128 and prints as 80. Values must
    // lie in 0 to 1, as a larger one could print three digits.
    const auto channel = [](float value) { return static_cast<int>(std::nearbyint(value * 255.0f)); };
    return fmt::format("{:02X}{:02X}{:02X}{:02X}", channel(color.r), channel(color.g), channel(color.b),
                       channel(color.a));
}

const char* AutoButtonTextKey(bool autoMode) { return autoMode ? "ui_button_auto_on" : "ui_button_auto_off"; }

Typer::Typer() : colors{kWhite, DesignLang::Color::orange, DesignLang::Color::blue} {}

void Typer::Active(float now) {
    textShownLength_ = 0;
    isTyping_ = true;
    startTime_ = now;
}

std::string Typer::Update(float now) {
    const std::u32string text = DecodeScript(textToType);
    const int length = static_cast<int>(text.size());
    std::string shown;
    if (isTyping_ && speed > 0) {
        // nearbyint rounds halves to even in the default rounding mode.
        const double steps = std::nearbyint(static_cast<double>(now - startTime_) / speed);
        // n may run past the text so that the coloured tail can leave it: with three colours, all
        // the text is plain from n = length + 2. Clamping before the cast also keeps a very long
        // wait within int.
        const int n = static_cast<int>(std::clamp(steps, -1.0, static_cast<double>(length) + 64.0));
        textShownLength_ = n;
        const int k = static_cast<int>(colors.size());
        const int plain = std::clamp(n - k + 1, 0, length);
        shown = EncodeUtf8(std::u32string_view(text).substr(0, static_cast<std::size_t>(plain)));
        // With three colours and n = 5, characters 0 to 2 are plain, character 3 takes colors[1]
        // and character 4, the newest, colors[2]. Positions outside the text are skipped.
        for (int j = k - 1; j >= 1; --j) {
            const int index = n - j;
            if (index < 0 || index >= length) continue;
            shown += "<color=#" + RichTextHex(colors[static_cast<std::size_t>(k - j)]) + ">" +
                     EncodeUtf8(std::u32string_view(text).substr(static_cast<std::size_t>(index), 1)) + "</color>";
        }
    } else {
        textShownLength_ = 0;
    }
    // Kept without colour tags, and cut by code points, so a multi-byte character is never split.
    textCurrent_ = EncodeUtf8(std::u32string_view(text).substr(
        0, static_cast<std::size_t>(std::clamp(textShownLength_, 0, length))));
    return shown;
}

bool ButtonGroupTimer::Update(float frameSeconds) {
    if (!interactable_) return false;
    timer_ += frameSeconds;
    if (timer_ > inactiveTimeout) interactable_ = false;
    return interactable_;
}

void ButtonGroupTimer::Activate() {
    timer_ = 0;
    interactable_ = true;
}

std::optional<float> Flashine::Update(float frameSeconds) {
    // The step that reaches 0 still returns 0, so the image gets its last alpha; the next call
    // returns none.
    if (!(shine > std::numeric_limits<float>::denorm_min())) return std::nullopt;
    shine = std::clamp(shine - (shineTime > 0 ? frameSeconds / shineTime : 1.0f), 0.0f, 1.0f);
    return shine;
}

RandomVoiceIcon::RandomVoiceIcon(int bars, std::function<float()> random01) : random01_(std::move(random01)) {
    for (int i = 0; i < bars; ++i) data_.push_back(random01_());
}

const std::deque<float>& RandomVoiceIcon::Update(float frameSeconds) {
    timer_ += frameSeconds * updateRate;
    // A long frame makes several steps: 0.25 seconds at rate 10 moves the bars twice and keeps 0.5
    // for later.
    while (timer_ >= 1) {
        timer_ -= 1;
        if (data_.empty()) continue;
        data_.pop_front();
        data_.push_back(random01_());
    }
    return data_;
}

ButterflyMenuState ButterflyMenu(bool pupaTrackUnlocked, bool p2Viewed, bool anyOfP3ToP5Locked) {
    if (!pupaTrackUnlocked || !anyOfP3ToP5Locked) return {};
    return {true, p2Viewed};
}

}  // namespace zv::story

/*
 * Turns clip time into label text for two kinds of timeline clip. An asset copies its settings,
 * resolves the target name to a label and moves the copy into a behaviour, which passes it the
 * clip-local time each frame. The whole text is rebuilt on each call with no stored progress, so
 * the printer's text depends on the time alone.
 */
#include "play/shows/text_clips.h"

#include "engine/anim/director.h"
#include "engine/scene/object.h"
#include "engine/widgets/label.h"
#include "ui/common/ui_text.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <random>

namespace zv::shows {

std::string TextPrinterPlayable::TextAt(double t) const {
    std::string s = head;
    double start = 0.0;
    for (const Insn& insn : insns) {
        // A piece starting exactly at t has printed nothing yet. Past this test a piece of zero
        // time takes the full-body branch, so the division below never sees zero.
        if (!(t > start)) break;
        if (t >= start + insn.time) {
            s += insn.body;
        } else {
            const double f = (t - start) / insn.time;
            // Rounds down: 4 bytes over 0.5 s, at 0.3 s into the piece, give f = 0.6 and 2 bytes.
            s += insn.body.substr(0, static_cast<std::size_t>(std::floor(f * double(insn.body.size()))));
        }
        start += insn.time;
    }
    s += tail;
    // A rate of 0.5 hides the cursor for the first half second and shows it for the next; zero or
    // less turns it off.
    if (cursorBlinkRate > 0.0f && static_cast<long long>(std::floor(t / cursorBlinkRate)) % 2 != 0) s += cursor;
    return s;
}

void TextPrinterPlayable::ProcessFrame(double t) const {
    if (Label* label = target.TryGet()) label->SetText(TextAt(t));
}

int AudioFixTextPlayable::Percent(double t, double duration) {
    // The tiny addend leaves ordinary durations unchanged but makes 0 / 0 come out as 0, not NaN.
    return static_cast<int>(std::floor(t / (duration + std::numeric_limits<double>::denorm_min()) * 100.0));
}

std::string AudioFixTextPlayable::Digits(double r) {
    const std::string written = fmt::format("{:.4f}", r);
    const std::size_t point = written.find('.');
    // 0.99996 rounds to 1.0000 and gives 0000, as do NaN and infinity, which have no point.
    return point == std::string::npos ? std::string("0000") : written.substr(point + 1, 4);
}

std::string AudioFixTextPlayable::TextAt(double t, double duration) const {
    double r = 0.0;
    if (random) {
        r = random();
    } else {
        static std::mt19937 engine{std::random_device{}()};
        r = std::uniform_real_distribution<double>(0.0, 1.0)(engine);
    }
    const std::string_view key = "intro_text_audio_system_damaged_is_fixing";
    const std::string pattern = lookup ? lookup(key) : ui::UiText(key);
    fmt::dynamic_format_arg_store<fmt::format_context> args;
    args.push_back(Percent(t, duration));
    args.push_back(Digits(r));
    // The pattern is known only at run time; one whose placeholders cannot be filled is shown
    // unformatted.
    try {
        return fmt::vformat(pattern, args);
    } catch (const fmt::format_error&) {
        return pattern;
    }
}

void AudioFixTextPlayable::ProcessFrame(double t, double duration) const {
    if (Label* label = target.TryGet()) label->SetText(TextAt(t, duration));
}

namespace {

Label* FindLabel(Director& director, const std::string& name) {
    if (name.empty()) return nullptr;
    Object* object = director.Resolve(name);
    return object != nullptr ? object->GetComponent<Label>() : nullptr;
}

class PrinterBehaviour final : public TimelineBehaviour {
public:
    explicit PrinterBehaviour(TextPrinterPlayable impl) : impl_(std::move(impl)) {}
    void ProcessFrame(const TimelineFrame& frame) override { impl_.ProcessFrame(frame.localTime); }

private:
    TextPrinterPlayable impl_;
};

class AudioFixBehaviour final : public TimelineBehaviour {
public:
    explicit AudioFixBehaviour(AudioFixTextPlayable impl) : impl_(std::move(impl)) {}
    void ProcessFrame(const TimelineFrame& frame) override { impl_.ProcessFrame(frame.localTime, frame.duration); }

private:
    AudioFixTextPlayable impl_;
};

}  // namespace

std::unique_ptr<TimelineBehaviour> TextPrinterAsset::CreatePlayable(Director& director) const {
    TextPrinterPlayable copy = impl;
    // Replaces any target held in `impl`; a name that finds no label gives null, and the frames
    // then write nothing.
    copy.target = FindLabel(director, target);
    return std::make_unique<PrinterBehaviour>(std::move(copy));
}

std::unique_ptr<TimelineBehaviour> AudioFixTextAsset::CreatePlayable(Director& director) const {
    AudioFixTextPlayable copy = impl;
    copy.target = FindLabel(director, target);
    return std::make_unique<AudioFixBehaviour>(std::move(copy));
}

}  // namespace zv::shows

// Two clip kinds of the engine's timeline that rewrite a text in every frame they are active: a typewriter that
// prints scripted pieces with a blinking cursor, and the repair line of the audio system with flickering digits.
#pragma once

#include "engine/anim/timeline.h"
#include "engine/scene/ref.h"

#include <functional>
#include <string>
#include <vector>

namespace zv {
class Label;
}

namespace zv::shows {

struct TextPrinterPlayable {
    struct Insn {
        std::string body;
        float time = 0.5f;  // seconds the piece takes to print
    };
    Ref<Label> target;
    std::string head;
    std::string tail;
    std::vector<Insn> insns;
    std::string cursor = "_";
    float cursorBlinkRate = 0.5f;

    // The text at clip-local time t.
    [[nodiscard]] std::string TextAt(double t) const;
    void ProcessFrame(double t) const;
};

struct AudioFixTextPlayable {
    Ref<Label> target;
    // A uniform number in [0, 1) drawn every frame; the lookup of the text key (the interface texts when empty).
    std::function<double()> random;
    std::function<std::string(std::string_view)> lookup;

    // The percentage at clip-local time t of a clip of duration d; 100 only at t = d.
    [[nodiscard]] static int Percent(double t, double duration);
    // The four digits after the point of r written with four decimals.
    [[nodiscard]] static std::string Digits(double r);
    [[nodiscard]] std::string TextAt(double t, double duration) const;
    void ProcessFrame(double t, double duration) const;
};

// The clip assets: each makes its behaviour as a copy of `impl`, with the text object that `target` names among
// the director's scene references (or child paths).
class TextPrinterAsset final : public TimelineClipAsset {
public:
    std::string target;
    TextPrinterPlayable impl;
    [[nodiscard]] std::unique_ptr<TimelineBehaviour> CreatePlayable(Director& director) const override;
};

class AudioFixTextAsset final : public TimelineClipAsset {
public:
    std::string target;
    AudioFixTextPlayable impl;
    [[nodiscard]] std::unique_ptr<TimelineBehaviour> CreatePlayable(Director& director) const override;
};

}  // namespace zv::shows

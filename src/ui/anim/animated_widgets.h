// Small widgets that animate one value each: a radial fill that sweeps back and forth, a formatted number and a
// typewriter text (each driven through one float, applied in the late phase), a badge background whose fill sweeps
// in and fades, a music volume tied to a canvas group's alpha, and scroll views, scrollbars and sliders kept at
// one shared position.
#pragma once

#include "base/signal.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zv {
class CanvasGroup;
class Image;
class Label;
class Scrollbar;
class ScrollView;
class Slider;
namespace audio {
class AudioSource;
}
}  // namespace zv

namespace zv::ui {

class ScriptableAnimator;

class AnimatableClockFill : public ComponentOf<AnimatableClockFill> {
public:
    bool clockwiseFirst = false;
    float cycle = 0.0f;
    Ref<Image> image;  // the radial fill; none: the object's own image
    void Run(float x);

protected:
    void LateUpdate() override { Run(cycle); }
};

class AnimatableNumberFormatter : public ComponentOf<AnimatableNumberFormatter> {
public:
    std::string formatter = "{N}";
    float number = 0.0f;
    void Run(float x);

protected:
    void LateUpdate() override { Run(number); }
};

class AnimatableTextPrinter : public ComponentOf<AnimatableTextPrinter> {
public:
    std::string head, body, tail;
    float shownTextLength = 0.0f;
    void Run(float x);
    // head + the first n UTF-16 units of body (never splitting a character) + tail.
    [[nodiscard]] static std::string Printed(const std::string& head, const std::string& body,
                                             const std::string& tail, float x);

protected:
    void LateUpdate() override { Run(shownTextLength); }
};

class BadgesBackgroundAnimator : public Component {
public:
    enum class State { Start = 0, End = 1 };
    Ref<Image> filler;
    Ref<ScriptableAnimator> animator;
    // The filler's look at progress p of a move.
    static void Paint(Image& filler, float p);

protected:
    void Start() override;

private:
    Routine StartUp();
    Routine Switch();
};

class BGMFader : public Component {
public:
    Ref<CanvasGroup> keeppace;
    std::shared_ptr<audio::AudioSource> source;

protected:
    void Update() override;
};

class SlidableSyncer : public Component {
public:
    std::vector<Ref<ScrollView>> scrollRectsHorizontal;
    std::vector<Ref<ScrollView>> scrollRectsVertical;
    std::vector<Ref<Scrollbar>> scrollbars;
    std::vector<Ref<Slider>> sliders;
    Signal<void(float)> slidableSynced;

    // Every member but the sender takes v.
    void Sync(const void* sender, float v);
    void Report(const void* sender, float v);

protected:
    void Start() override;

private:
    bool syncing_ = false;
};

}  // namespace zv::ui

/*
 * Turns single numbers into what widgets show. The fill, number and text widgets reapply their
 * value in each LateUpdate, so an animator only has to write a field. The badge background instead
 * drives Paint through a ScriptableAnimator and starts further moves from its end handler. The
 * syncer listens to its scroll views, bars and sliders, and passes a change in one on to the
 * others.
 */
#include "ui/anim/animated_widgets.h"

#include "base/text_format.h"
#include "core/handover/global_static_info.h"
#include "engine/audio/audio_source.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/scrollbar.h"
#include "engine/widgets/slider.h"
#include "ui/anim/scriptable_animator.h"

#include <algorithm>
#include <cmath>

namespace zv::ui {

void AnimatableClockFill::Run(float x) {
    Image* target = image ? image.TryGet() : GetObject().GetComponent<Image>();
    if (!target) return;
    x = std::max(x, 0.0f);
    // The direction flips at each whole x, where the fill is either empty or full, so the flip
    // itself causes no jump.
    const int parity = int(std::fmod(std::floor(x), 2.0f));
    target->fillMethod = FillMethod::Radial360;
    target->type = ImageType::Filled;
    target->fillClockwise = parity == (clockwiseFirst ? 1 : 0);
    // The fill rises over one unit and falls over the next: x = 0.25 gives 0.25, x = 1 gives 1 and
    // x = 1.25 gives 0.75.
    const float m = x - 2.0f * std::floor(x / 2.0f);
    target->fillAmount = 1.0f - std::fabs(m - 1.0f);
}

void AnimatableNumberFormatter::Run(float x) {
    if (Label* label = GetObject().GetComponent<Label>()) label->SetText(FormatText(formatter, double(x)));
}

std::string AnimatableTextPrinter::Printed(const std::string& head, const std::string& body, const std::string& tail,
                                           float x) {
    const auto n = static_cast<size_t>(std::max(x, 0.0f));
    size_t units = 0, bytes = 0;
    while (bytes < body.size()) {
        const auto lead = static_cast<unsigned char>(body[bytes]);
        // The lead byte tells the length of the UTF-8 character. Four-byte characters count as two
        // UTF-16 units, so with x = 1 such a character is held back, and it appears whole at x =
        // 2.
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const size_t width = length == 4 ? 2 : 1;
        if (units + width > n) break;
        units += width;
        bytes += length;
    }
    // The min covers a body that ends in the middle of a character.
    return head + body.substr(0, std::min(bytes, body.size())) + tail;
}

void AnimatableTextPrinter::Run(float x) {
    if (Label* label = GetObject().GetComponent<Label>()) label->SetText(Printed(head, body, tail, x));
}

void BadgesBackgroundAnimator::Paint(Image& image, float p) {
    if (p <= 0.5f) {
        // u runs from -1 to 0, so the sweep starts fast and slows: p = 0.25 gives u = -0.5 and a
        // fill of 0.875.
        const float u = 2.0f * p - 1.0f;
        image.fillAmount = u * u * u + 1.0f;  // out-cubic from 0 to 1 over the first half
        image.color = Color{1, 1, 1, 1};
    } else {
        image.fillAmount = 1.0f;
        // The full image fades over the second half: p = 0.75 gives alpha 0.5.
        image.color = Color{1, 1, 1, 1.0f - (p - 0.5f) * 2.0f};
    }
}

void BadgesBackgroundAnimator::Start() { StartRoutine(StartUp()); }

Routine BadgesBackgroundAnimator::StartUp() {
    ScriptableAnimator* target = animator.TryGet();
    if (!target) co_return;
    Ref<Image> fill = filler;
    // The property comes before the states, since RegisterState wants one value for each property
    // already registered.
    target->RegisterProperty<float>(
        [fill](const float& p) {
            if (Image* image = fill.TryGet()) Paint(*image, p);
        },
        [](const float& a, const float& b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); });
    target->RegisterState(int(State::Start), {0.0f});
    target->RegisterState(int(State::End), {1.0f});
    target->RegisterOnAnimationEnd([this](int from, int to) {
        // Only the move from Start to End leads to Switch; the way back does not.
        if (from == 0 && to == 1) StartRoutine(Switch());
    });
    // Were End set at once, the animator could take it as its first state and make no move.
    co_await NextFrame{};
    target->currentState = int(State::End);
}

Routine BadgesBackgroundAnimator::Switch() {
    ScriptableAnimator* target = animator.TryGet();
    if (!target) co_return;
    target->currentState = int(State::Start);
    co_await NextFrame{};
    // The Ref is read again because the animator may have gone during the wait.
    if (ScriptableAnimator* again = animator.TryGet()) again->currentState = int(State::End);
}

void BGMFader::Update() {
    const CanvasGroup* group = keeppace.TryGet();
    if (!group || !source) return;
    const GlobalStaticInfo* info = GlobalStaticInfo::Instance();
    // Without the shared info the alpha alone sets the volume; alpha 0.5 with a volume of 0.8
    // gives 0.4.
    source->SetVolume(group->alpha * (info ? info->globalResultBGMVolume : 1.0f));
}

void SlidableSyncer::Start() {
    for (const Ref<ScrollView>& view : scrollRectsHorizontal) {
        if (ScrollView* v = view.TryGet()) {
            v->onValueChanged.Connect(Watch(), [this, v](glm::vec2 p) { Report(v, p.x); });
        }
    }
    for (const Ref<ScrollView>& view : scrollRectsVertical) {
        if (ScrollView* v = view.TryGet()) {
            v->onValueChanged.Connect(Watch(), [this, v](glm::vec2 p) { Report(v, p.y); });
        }
    }
    for (const Ref<Scrollbar>& bar : scrollbars) {
        if (Scrollbar* b = bar.TryGet()) b->onValueChanged.Connect(Watch(), [this, b](float v) { Report(b, v); });
    }
    for (const Ref<Slider>& slider : sliders) {
        if (Slider* s = slider.TryGet()) s->onValueChanged.Connect(Watch(), [this, s](float v) { Report(s, v); });
    }
}

void SlidableSyncer::Report(const void* sender, float v) {
    // Setting the other widgets may raise their own change signals, which come back here. syncing_
    // drops those, so one change gives one pass and one slidableSynced.
    if (!IsActiveAndEnabled() || syncing_) return;
    syncing_ = true;
    Sync(sender, v);
    syncing_ = false;
    slidableSynced.Emit(v);
}

// The sender is known by its address and skipped, so the widget being moved is not written back
// to.
void SlidableSyncer::Sync(const void* sender, float v) {
    for (const Ref<ScrollView>& view : scrollRectsHorizontal) {
        if (ScrollView* s = view.TryGet(); s && s != sender) s->SetHorizontalNormalizedPosition(v);
    }
    for (const Ref<ScrollView>& view : scrollRectsVertical) {
        if (ScrollView* s = view.TryGet(); s && s != sender) s->SetVerticalNormalizedPosition(v);
    }
    for (const Ref<Scrollbar>& bar : scrollbars) {
        if (Scrollbar* s = bar.TryGet(); s && s != sender) s->SetValue(v);
    }
    for (const Ref<Slider>& slider : sliders) {
        if (Slider* s = slider.TryGet(); s && s != sender) s->SetValue(v);
    }
}

}  // namespace zv::ui

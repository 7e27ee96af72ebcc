/*
 * Moves a strip of pages by swipe and by timer, with current as the page both work on. OnDrag
 * places the strip directly and sets current from its position; Step, run at the fixed rate,
 * advances the page, eases the strip towards it and updates the scrollbar. While dragged is set,
 * Step leaves the page and the strip to the pointer.
 */
#include "ui/effects/bulletin.h"

#include "base/log.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/scrollbar.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>

namespace zv::ui {

float Bulletin::Unit() const {
    RectTransform* strip = graphics.TryGet();
    Object* first = strip ? strip->GetObject().Child(0) : nullptr;
    auto* rect = first ? first->GetComponent<RectTransform>() : nullptr;
    if (!rect) return 0.0f;
    return rect->Size().x > 0.0f ? rect->Size().x : rect->sizeDelta.x;
}

int Bulletin::Pages() const {
    Scrollbar* bar = scrollbar.TryGet();
    return bar ? std::max(bar->numberOfSteps, 1) : 1;
}

int Bulletin::PageAt(float x, float unit, int pages) {
    if (unit <= 0.0f) return 0;
    // The default rounding of the floating-point environment takes halves to the even neighbour.
    const auto page = int(std::nearbyint(-x / unit));
    // With a unit of 600, x -300 gives 0.5 and page 0, while x -900 gives 1.5 and page 2.
    return std::clamp(page, 0, std::max(pages - 1, 0));
}

void Bulletin::OnDrag(PointerEvent& event) {
    RectTransform* strip = graphics.TryGet();
    if (!strip) return;
    timer0 = 0.0f;
    const float unit = Unit();
    const int pages = Pages();
    // The strip moves 1.2 times as far as the pointer and stops at the ends: three pages of 600
    // keep x between -1200 and 0.
    const float x = std::clamp(strip->anchoredPosition.x + 1.2f * event.delta.x, -unit * float(pages - 1), 0.0f);
    strip->anchoredPosition.x = x;
    current = PageAt(x, unit, pages);
}

void Bulletin::FixedUpdate() { Step(float(GetWorld().Time().fixedDeltaTime)); }

void Bulletin::Step(float delta) {
    const int pages = Pages();
    timer0 += delta;
    if (timer0 > float(interval)) {
        if (!dragged) current = (current + 1) % pages;
        timer0 = 0.0f;
    }
    if (RectTransform* strip = graphics.TryGet(); strip && !dragged) {
        const float target = -Unit() * float(current);
        const float x = strip->anchoredPosition.x;
        const float d = std::abs(target - x);
        // Covers a tenth of the remaining distance per step, from 0 towards -600 first to -60 and
        // then to -114, and snaps when less than 1 is left so that it does arrive.
        if (d > std::numeric_limits<float>::denorm_min()) strip->anchoredPosition.x = d < 1.0f ? target : 0.1f * target + 0.9f * x;
    }
    if (Scrollbar* bar = scrollbar.TryGet()) bar->SetValue(pages > 1 ? float(current) / float(pages - 1) : 0.0f);
}

}  // namespace zv::ui

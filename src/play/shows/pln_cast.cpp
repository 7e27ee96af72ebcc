#include "play/shows/pln_cast.h"

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "ui/common/ui_text.h"

#include <algorithm>
#include <cmath>

namespace zv::shows {

PlnCast::Look PlnCast::LookAt(float t) const {
    Look look;
    const float length = std::max(songSeconds, 1.0f);
    // The dusk comes in over the first eight seconds and stays, dimmed enough for the notes to read over it.
    look.skyAlpha = std::clamp(t / 8.0f, 0.0f, 1.0f) * 0.85f;
    look.moonPath = std::clamp(t / length, 0.0f, 1.0f);
    // One star every three seconds after the dusk, until all are out.
    look.starsOut = std::clamp(static_cast<int>((t - 6.0f) / 3.0f) + 1, 0, static_cast<int>(stars.size()));
    return look;
}

void PlnCast::OnEnabled() {
    elapsed_ = 0;
    for (std::size_t i = 0; i < rollLines.size(); ++i) {
        Label* line = rollLines[i].TryGet();
        const std::size_t credit = i / 2;
        if (line == nullptr || credit >= credits.size()) continue;
        line->SetText(ui::UiText(i % 2 == 0 ? credits[credit].roleKey : credits[credit].nameKey));
    }
    if (RectTransform* column = roll.TryGet()) rollStart_ = column->anchoredPosition.y;
    Apply();
}

void PlnCast::Update() {
    elapsed_ += static_cast<float>(GetWorld().Time().deltaTime);
    Apply();
}

void PlnCast::Apply() {
    const Look look = LookAt(elapsed_);
    if (Image* s = sky.TryGet()) {
        s->GetObject().SetActive(true);
        s->color.a = look.skyAlpha;
    }
    if (Image* m = moon.TryGet()) {
        m->GetObject().SetActive(true);
        // From the bottom right, up over the top, to the upper left.
        const float p = look.moonPath;
        if (RectTransform* rect = m->GetRect()) {
            rect->anchoredPosition = {900.0f - 1700.0f * p, -300.0f + 900.0f * std::sin(p * 3.1415926f)};
        }
        m->color.a = std::clamp(elapsed_ / 4.0f, 0.0f, 1.0f) * 0.9f;
    }
    for (std::size_t i = 0; i < stars.size(); ++i) {
        Image* star = stars[i].TryGet();
        if (star == nullptr) continue;
        const bool out = static_cast<int>(i) < look.starsOut;
        star->GetObject().SetActive(out);
        // Each twinkles at its own pace.
        if (out) star->color.a = 0.55f + 0.35f * std::sin(elapsed_ * (1.3f + 0.37f * static_cast<float>(i)));
    }
    if (RectTransform* column = roll.TryGet()) {
        column->GetObject().SetActive(true);
        column->anchoredPosition.y = rollStart_ + elapsed_ * rollSpeed;
    }
}

}  // namespace zv::shows

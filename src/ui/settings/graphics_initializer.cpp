#include "ui/settings/graphics_initializer.h"

#include "base/log.h"
#include "engine/platform/preferences.h"
#include "engine/render/display_settings.h"
#include "engine/render/render_system.h"
#include "engine/scene/world.h"

namespace zv::ui {

glm::ivec2 Initializer::TargetSize(int r, glm::ivec2 start) {
    const int w = start.x;
    const int h = start.y;
    auto byHeight = [&](int height) { return glm::ivec2(h > 0 ? w * height / h : w, height); };
    switch (r) {
        case 0: return {w / 2, h / 2};
        case 1: return {w, h};
        case 2: return byHeight(480);
        case 3: return byHeight(720);
        case 4: return byHeight(1080);
        case 5: return byHeight(1440);
        case 6: return {3840, w > 0 ? h * 3840 / w : h};
        default: return {w, h};
    }
}

int Initializer::FrameRateOf(int storedIndex) const {
    // No writer stores an index outside the table, but a damaged or foreign store may; it is left as it is.
    const int index = storedIndex >= 0 && size_t(storedIndex) < frameRates.size() ? storedIndex : kDefaultFrameRateIndex;
    return frameRates[size_t(index)];
}

void Initializer::Apply(const Preferences& preferences, DisplaySettings& display) {
    display.vsyncCount = preferences.GetInt("global_vsync", 0);
    display.antiAliasing = preferences.GetInt("global_anti_alias", 4);
    display.targetFrameRate = FrameRateOf(preferences.GetInt("global_frame_rate_limit", kDefaultFrameRateIndex));
    const glm::ivec2 target = TargetSize(preferences.GetInt("global_resolution", 3), defaultWH);
    if (target != currentWH) {
        log::Info("resolution {} x {}", target.x, target.y);
        currentWH = target;
        // The window keeps its size: the cameras render at the target and are scaled to it.
        if (target.x > 0 && target.y > 0) {
            display.resolution = target;
        } else {
            display.resolution.reset();
        }
    }
}

void Initializer::Start() {
    if (_init) return;
    const RenderSystem* render = GetWorld().TryService<RenderSystem>();
    if (!render || render->ScreenWidth() <= 0 || render->ScreenHeight() <= 0) return;  // no screen yet: next one
    _init = true;
    defaultWH = currentWH = {render->ScreenWidth(), render->ScreenHeight()};
}

void Initializer::Update() {
    if (!_init) {
        Start();
        if (!_init) return;
    }
    Apply(GetWorld().Service<Preferences>(), GetWorld().Service<DisplaySettings>());
}

}  // namespace zv::ui

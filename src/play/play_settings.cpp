/*
 * Loads the stored settings and turns the raw numbers into values the play can use. Read takes the
 * preferences as they are, without a range check, so any limit is applied by the function that
 * derives a value. Those functions keep no state between calls.
 */
#include "play/play_settings.h"

#include "base/log.h"
#include "engine/platform/preferences.h"

#include <algorithm>

namespace zv {

namespace {
constexpr float kBaseAppearDistance = 90.0f;
constexpr float kFogStart = 60.0f;
constexpr float kFogEnd = 85.0f;
constexpr float kCanvasDistance = 84.0f;
constexpr float kWideAspect = 1.72f;  // screens wider than this play in the wide mode when set to automatic
constexpr float kWideFov = 90.0f;
constexpr float kStandardFov = 92.0f;
constexpr float kParticleSettingScale = 10.0f;
}  // namespace

PlaySettings PlaySettings::Read(const Preferences& p) {
    PlaySettings s;
    s.noteSizeEdge = p.GetInt("global_note_size_edge", 4);
    s.noteSizeSpace = p.GetInt("global_note_size_space", 2);
    s.noteColorStyle = p.GetInt("global_note_color_style", 2);
    s.noteEffectStyle = p.GetInt("global_note_effect_style", 0);
    s.noteAppearDistance = p.GetInt("global_note_appear_distance", 110);
    s.drawOffset = p.GetFloat("global_draw_ofs", 0.0f);
    s.gameAspectRatio = p.GetInt("global_game_aspect_ratio", 0);
    s.earlyLateDisplay = p.GetInt("global_early_late_display_play", 0);
    s.backgroundParticleSize = static_cast<float>(p.GetInt("global_background_particle_size", 5));
    s.backgroundParticleAlpha = static_cast<float>(p.GetInt("global_background_particle_alpha", 10));
    return s;
}

CameraReach ReachOf(int appearDistance) {
    const float distance = static_cast<float>(appearDistance);
    // The distances scale together from those for 90, so their order holds for any positive
    // setting: 110 gives k = 1.22, fog from 73.3 to 103.9 and canvases at 102.7, just before the
    // fog is full.
    const float k = distance / kBaseAppearDistance;
    return {distance, k * kFogStart, k * kFogEnd, k * kCanvasDistance};
}

BottomDisplayMode BottomDisplayOf(int stored) {
    if (stored < 0 || stored > static_cast<int>(BottomDisplayMode::Nothing)) {
        log::Warning("bottom display {} is no mode; showing the combo", stored);
        return BottomDisplayMode::Combo;
    }
    return static_cast<BottomDisplayMode>(stored);
}

AspectChoice AspectOf(int setting, float screenWidth, float screenHeight) {
    if (setting == 1) return {false, kStandardFov};
    if (setting == 0) {
        // A height of 0 gives the standard mode instead of a division by it. 16:9 is 1.78 and
        // plays wide, 16:10 is 1.6 and does not.
        const bool wide = screenHeight > 0.0f && screenWidth / screenHeight > kWideAspect;
        return {wide, wide ? kWideFov : kStandardFov};
    }
    return {true, kWideFov};
}

ParticleLook ParticleLookOf(float sceneMinSize, float sceneMaxSize, const PlaySettings& settings) {
    // Both settings count in tenths, so 5 halves the scene's sizes. Only the alpha is clamped: a
    // size of 20 doubles them.
    const float size = settings.backgroundParticleSize / kParticleSettingScale;
    return {sceneMinSize * size, sceneMaxSize * size,
            std::clamp(settings.backgroundParticleAlpha / kParticleSettingScale, 0.0f, 1.0f)};
}

}  // namespace zv

/*
 * Draws a glow of blobs, rays, rings and sparks that runs on a clock and a fade. Nothing shows
 * until Fire sets the fade to 1. Update advances the clock on unscaled time, so the effect also
 * moves while game time is slowed, and lowers the fade once looping is off and the first cycle is
 * over. Build computes the shapes afresh from the clock and the fade, so there is no per-particle
 * data to reset.
 */
#include "ui/dialogs/unlock_burst.h"

#include "engine/scene/world.h"
#include "ui/widgets/theme.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zv::ui {
namespace {

constexpr float kCycle = 1.6f;        // seconds between ring bursts
constexpr float kTurn = 0.08f;        // turns per second of the rays
constexpr int kRays = 16;
constexpr int kSparks = 28;
constexpr float kFadeSeconds = 0.4f;

}  // namespace

void UnlockBurst::Fire() {
    t_ = 0.0f;
    fade_ = 1.0f;
    looping = true;
}

void UnlockBurst::Stop() {
    looping = false;
    // Moves the clock at least to the end of the first cycle, so the next Update can start the
    // fade; from t_ 0.3 that would otherwise take another 1.3 seconds.
    t_ = std::max(t_, kCycle);
}

void UnlockBurst::Update() {
    const float dt = float(GetWorld().Time().unscaledDeltaTime);
    t_ += dt;
    if (!looping && t_ > kCycle) fade_ = std::max(0.0f, fade_ - dt / kFadeSeconds);
}

void UnlockBurst::Build(kit::ShapeMesh& mesh, glm::vec2 origin, glm::vec2 size) {
    if (fade_ <= 0.0f) return;
    const glm::vec2 c = origin + size * 0.5f;
    const float reach = 0.5f * std::max(size.x, size.y);
    const float pi = std::numbers::pi_v<float>;
    const float intro = std::min(1.0f, t_ / 0.35f);
    kit::AddBlob(mesh, c, reach * 1.2f * intro, theme::kPurple.WithAlpha(0.9f * fade_), 0.65f);
    kit::AddBlob(mesh, c, reach * 0.3f * intro, theme::kOrange.WithAlpha(0.35f * fade_));
    // Rays: long thin wedges that fade outward.
    const float spin = t_ * kTurn * 2.0f * pi;
    for (int i = 0; i < kRays; ++i) {
        const float a = spin + float(i) * 2.0f * pi / float(kRays);
        const float half = 0.05f;
        const glm::vec2 tip1{std::cos(a - half), std::sin(a - half)};
        const glm::vec2 tip2{std::cos(a + half), std::sin(a + half)};
        const float length = reach * (i % 2 ? 0.62f : 0.85f) * intro;
        const glm::vec2 fan[] = {c, c + tip1 * length, c + tip2 * length};
        kit::AddFill(mesh, fan, kit::Fill{(i % 2 ? theme::kGold : theme::Rgb(0x9B6BFF)).WithAlpha(0.6f * fade_), theme::kPurple.WithAlpha(0.0f),
                                          glm::vec2{std::cos(a), std::sin(a)} * -1.0f});
    }
    // Rings: each cycle sends one out.
    const float phase = std::fmod(t_, kCycle) / kCycle;
    for (int k = 0; k < 2; ++k) {
        const float p = std::fmod(phase + 0.5f * float(k), 1.0f);
        // Once looping is off, rings born after the first cycle are dropped: at t_ 2.6 the second
        // ring has p 0.125, so it was born at 2.4 and is skipped.
        if (!looping && t_ - p * kCycle > kCycle) continue;
        const float eased = 1.0f - (1.0f - p) * (1.0f - p);
        kit::AddArc(mesh, c, reach * (0.3f + 0.6f * eased), 10.0f * (1.0f - p) + 2.0f, 0, 360,
                    (k ? theme::kCyan : theme::kOrange).WithAlpha((1.0f - p) * 0.8f * fade_));
    }
    // Sparks on fixed spokes, drifting out and back with the cycle.
    for (int i = 0; i < kSparks; ++i) {
        const float a = float(i) * 2.399963f;  // the golden angle spreads them evenly
        // The radius runs from 0.45 to 0.95 of reach and starts over at the inner end; the offset
        // by index staggers the sparks.
        const float r = reach * (0.45f + 0.5f * std::fmod(float(i) * 0.618f + phase, 1.0f));
        const glm::vec2 at = c + glm::vec2{std::cos(a), std::sin(a)} * r;
        kit::AddBlob(mesh, at, 9.0f + float(i % 3) * 5.0f,
                     (i % 2 ? theme::kGold : theme::kText).WithAlpha(0.8f * fade_), 1.0f, 10);
    }
}

}  // namespace zv::ui

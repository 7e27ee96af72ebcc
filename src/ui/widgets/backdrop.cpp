/*
 * Draws the moving background of a screen from two shape graphics. BackdropShape advances one
 * phase in Update and rebuilds a gradient, three haze blobs and a grid from it in Build. DustField
 * owns a particle system that it configures in Start, steps itself in Update and turns into blobs
 * in Build, so the particles reach the canvas mesh only through the field. Both run on unscaled
 * time and keep moving while the game's time scale is stopped.
 */
#include "ui/widgets/backdrop.h"

#include "engine/particles/particle_system.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/rect_transform.h"
#include "ui/widgets/theme.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <numbers>

namespace zv::kit {
namespace {

constexpr float kBreathSeconds = 14.0f;  // one slow swell of the haze
constexpr float kGridAlpha = 0.07f;
constexpr float kGridLine = 2.0f;
constexpr int kDustCount = 90;
constexpr float kDustLifetime = 16.0f;
constexpr float kDustSpeed = 14.0f;  // canvas units per second
constexpr int kMoteSegments = 10;

}  // namespace

// The phase gains 1 every 14 seconds, and fmod wraps it below 1 so that it keeps its float
// precision on a screen left open for long.
void BackdropShape::Update() {
    breathe = std::fmod(breathe + float(GetWorld().Time().unscaledDeltaTime) / kBreathSeconds, 1.0f);
}

void BackdropShape::Build(ShapeMesh& mesh, glm::vec2 origin, glm::vec2 size) {
    const Color top = theme::Rgb(0x0B0F24);
    // The corner colours run bottom, top, top, bottom. The vertical grid lines below use the same
    // order, with y growing upwards.
    AddRect(mesh, origin, size, {theme::kInkDeep, top, top, theme::kInk});
    // Phase 0 gives a swell of 0.5, phase 0.25 gives 1 and phase 0.75 gives 0. The violet blob
    // grows with the swell and the teal one with 1 - swell, so one recedes while the other
    // advances.
    const float swell = 0.5f + 0.5f * std::sin(breathe * 2.0f * std::numbers::pi_v<float>);
    const float r = std::max(size.x, size.y);
    AddBlob(mesh, origin + glm::vec2{size.x * 0.22f, size.y * 0.42f}, r * (0.55f + 0.03f * swell),
            theme::kVioletHaze.WithAlpha(0.55f + 0.08f * swell), 0.9f);
    AddBlob(mesh, origin + glm::vec2{size.x * 0.86f, size.y * 0.78f}, r * (0.42f + 0.03f * (1 - swell)),
            theme::kTealHaze.WithAlpha(0.42f + 0.06f * (1 - swell)), 0.85f);
    AddBlob(mesh, origin + glm::vec2{size.x * 0.6f, size.y * 0.1f}, r * 0.3f, theme::kPurple.WithAlpha(0.10f), 0.6f);
    // The grid fades towards the top, as a floor seen from above would.
    const Color line = theme::kCyan.WithAlpha(kGridAlpha);
    const Color faint = theme::kCyan.WithAlpha(kGridAlpha * 0.3f);
    // The remainder puts one line at the middle of any width: 2000 units with a step of 160 start
    // at 1000 mod 160 = 40 and reach 1000 six steps later. Both loops need a gridStep above zero
    // to end.
    for (float x = origin.x + std::fmod(size.x * 0.5f, gridStep); x < origin.x + size.x; x += gridStep) {
        AddRect(mesh, {x, origin.y}, {kGridLine, size.y}, {line, faint, faint, line});
    }
    for (float y = origin.y + gridStep; y < origin.y + size.y; y += gridStep) {
        const float t = (y - origin.y) / size.y;
        AddRect(mesh, {origin.x, y}, {size.x, kGridLine}, Color::Lerp(line, faint, t));
    }
}

// Only the base is copied. The copy begins unseeded and without a system reference, and gets both
// from its own Start and Update.
DustField::DustField(const DustField& other) : ComponentOf<DustField, ShapeGraphic>(other) {}
DustField::~DustField() = default;
DustField::DustField() { raycastTarget = false; }

void DustField::Start() {
    ParticleSystem& dust = GetObject().AddComponent<ParticleSystem>();
    dust.SetEnabled(false);
    dust.playOnAwake = false;
    system_ = Ref<ParticleSystem>(&dust);
    dust.shape = EmitShape::Box;
    dust.maxParticles = kDustCount;
    // This gives 90 / 16 = 5.6 motes a second. With lifetimes of 9.6 to 16 seconds, about 72 live
    // at once, which stays under the cap of 90.
    dust.rateOverTime = float(kDustCount) / kDustLifetime;
    dust.startLifetime = {kDustLifetime * 0.6f, kDustLifetime};
    dust.startSpeed = {kDustSpeed * 0.4f, kDustSpeed};
    dust.angle = 60.0f;
    dust.startSize = {3.0f, 8.0f};
    dust.startColorA = theme::kText.WithAlpha(0.55f);
    dust.startColorB = theme::kCyan.WithAlpha(0.7f);
    dust.useUnscaledTime = true;
    dust.SetSeed(uint32_t(Serial()) * 2654435761u + 17u);
}

void DustField::Update() {
    if (!system_) return;
    const glm::vec2 size = GetRect() ? GetRect()->Size() : glm::vec2{2560, 1440};
    // Leaving before the seeding keeps seeded_ false, so the first fill waits for a real area
    // instead of landing in an empty box.
    if (size.x <= 0.0f || size.y <= 0.0f) return;  // not laid out yet
    system_->boxSize = {size.x, size.y, 1.0f};
    if (!seeded_) {
        // Fill the screen at once: dust that has always been drifting, not dust that starts now.
        system_->Play();
        system_->Emit(kDustCount * 2 / 3);
        // The remainder is at most 96, so no mote starts at the end of its life: a seed of 200
        // gives 6 / 97, about 6 percent of its lifetime.
        for (Particle& p : system_->Particles()) p.age = p.lifetime * float(p.seed % 97u) / 97.0f;
        seeded_ = true;
    }
    // Motes are born moving along the system's axis, out of the screen; turn them into a slow drift across it.
    for (Particle& p : system_->Particles()) {
        // A zero z marks a mote that was already turned. Those born in Simulate below still have
        // their z and are turned in the next Update.
        if (p.velocity.z == 0.0f) continue;
        const float speed = glm::length(p.velocity);
        const float heading = float(p.seed % 360u) * std::numbers::pi_v<float> / 180.0f;
        // The vertical part runs from -0.2 to 1.0 of the speed, so the dust mostly rises: a
        // heading of 90 degrees gives the full speed upwards, 270 gives a fifth of it downwards.
        p.velocity = {std::cos(heading) * speed, std::sin(heading) * speed * 0.6f + speed * 0.4f, 0.0f};
        p.position.z = 0.0f;
    }
    system_->Simulate(float(GetWorld().Time().unscaledDeltaTime));
}

void DustField::Build(ShapeMesh& mesh, glm::vec2 origin, glm::vec2 size) {
    if (!system_) return;
    // Particle positions are relative to the middle of the field, because the emission box is
    // centred on it.
    const glm::vec2 centre = origin + size * 0.5f;
    for (const Particle& p : system_->Particles()) {
        const float life = p.age / std::max(p.lifetime, 1e-3f);
        // In and out softly, so no mote pops.
        const float fade = std::sin(std::clamp(life, 0.0f, 1.0f) * std::numbers::pi_v<float>);
        const glm::vec2 at = centre + glm::vec2{p.position.x, p.position.y};
        Color c = p.startColor;
        c.a *= fade;
        AddBlob(mesh, at, p.startSize * 2.2f, c, 1.0f, kMoteSegments);
    }
}

}  // namespace zv::kit

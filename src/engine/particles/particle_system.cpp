/*
 * Emits, moves and draws the particles of one scene object. Update scales the frame time and
 * passes it to Step, which ages and moves the living particles, removes the expired ones and then,
 * while playing, spawns new ones by rate and by bursts. Spawn makes each new particle, whether
 * Step or Emit asks for it, and holds to the maxParticles limit. Draw turns the list into
 * camera-facing quads. Positions are kept in world space or in the object's own space depending on
 * simulateInWorld, and Spawn and Draw must agree on which.
 */
#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>
#include <numbers>

#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace zv {

void ParticleSystem::Start() {
    // Step walks the bursts with a single index and stops at the first that is not yet due, so
    // they must be in time order. The stable sort keeps bursts of equal time in their given order.
    std::stable_sort(bursts.begin(), bursts.end(), [](const Burst& a, const Burst& b) { return a.time < b.time; });
    if (playOnAwake) Play();
}

// Rewinds the cycle only when stopped. On a paused system it resumes where it was, and on a
// running one it changes nothing.
void ParticleSystem::Play() {
    if (!playing_) {
        time_ = 0.0f;
        nextBurst_ = 0;
        emitDebt_ = 0.0f;
    }
    playing_ = true;
    paused_ = false;
}

// Without `clear` the living particles stay, and Step goes on ageing them until they expire.
void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

float ParticleSystem::Pick(const Range& range) {
    std::uniform_real_distribution<float> pick(0.0f, 1.0f);
    return range.min + (range.max - range.min) * pick(random_);
}

void ParticleSystem::Spawn(int count) {
    const glm::mat4& m = GetTransform().LocalToWorld();
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
        Particle p;
        glm::vec3 direction(0, 0, 1);
        glm::vec3 position(0.0f);
        // One angle around the z axis serves both direction and position, so cone and circle
        // particles move outwards from where they start.
        const float turn = unit(random_) * 2.0f * std::numbers::pi_v<float>;
        switch (shape) {
            case EmitShape::Point: break;
            case EmitShape::Sphere: {
                // A uniform z with a uniform angle spreads directions evenly over the sphere;
                // picking two angles would crowd the poles. The cube root below then fills the
                // volume evenly instead of crowding the centre.
                const float z = unit(random_) * 2.0f - 1.0f;
                const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
                direction = {r * std::cos(turn), r * std::sin(turn), z};
                position = direction * radius * std::cbrt(unit(random_));
                break;
            }
            case EmitShape::Cone: {
                const float spread = glm::radians(angle) * std::sqrt(unit(random_));
                direction = {std::sin(spread) * std::cos(turn), std::sin(spread) * std::sin(turn), std::cos(spread)};
                // The area within r grows with its square, so the square root spreads the starting
                // points evenly over the disc.
                const float r = radius * std::sqrt(unit(random_));
                position = {r * std::cos(turn), r * std::sin(turn), 0.0f};
                break;
            }
            case EmitShape::Box:
                position = (glm::vec3(unit(random_), unit(random_), unit(random_)) - 0.5f) * boxSize;
                break;
            case EmitShape::Circle:
                direction = {std::cos(turn), std::sin(turn), 0.0f};
                position = direction * radius * std::sqrt(unit(random_));
                break;
        }
        const glm::vec3 velocity = direction * Pick(startSpeed);
        if (simulateInWorld) {
            // With w = 1 the position takes the object's translation; with w = 0 the velocity
            // takes only its rotation and scale.
            p.position = glm::vec3(m * glm::vec4(position, 1));
            p.velocity = glm::vec3(m * glm::vec4(velocity, 0));
        } else {
            p.position = position;
            p.velocity = velocity;
        }
        // The floor keeps Draw from dividing by zero when it computes age / lifetime.
        p.lifetime = std::max(Pick(startLifetime), 1e-3f);
        p.startSize = Pick(startSize);
        p.rotation = Pick(startRotation);
        p.angularVelocity = Pick(angularVelocity);
        p.startColor = Color::Lerp(startColorA, startColorB, unit(random_));
        p.seed = random_();
        particles_.push_back(p);
    }
}

void ParticleSystem::Emit(int count) {
    Spawn(count);
}

// Advances by the given time in one step, regardless of pause and simulationSpeed.
void ParticleSystem::Simulate(float seconds) {
    Step(seconds);
}

void ParticleSystem::Update() {
    if (paused_) return;
    const FrameTime& t = GetWorld().Time();
    Step(float(useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime) * simulationSpeed);
}

void ParticleSystem::Step(float dt) {
    if (dt <= 0.0f) return;
    // Age and move what lives.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.velocity *= keep;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
    }
    // Expired particles go before new ones are spawned, which frees their places under
    // maxParticles.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;
    // Emit by rate and by bursts, within the cycle.
    time_ += dt;
    // The fraction of a particle left over is carried to the next step. At 10 per second and 0.016
    // s, each step adds 0.16; the seventh reaches 1.12, spawns one and keeps 0.12. Particles
    // refused by the limit are not owed later.
    emitDebt_ += rateOverTime * dt;
    const int byRate = int(emitDebt_);
    emitDebt_ -= float(byRate);
    Spawn(byRate);
    // Each burst fires once a cycle, when the cycle's clock passes its time (bursts are kept in time order).
    auto fireDue = [this] {
        // Capped at the duration, so a burst set later than the cycle's end does not fire.
        while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= std::min(time_, duration)) {
            Spawn(bursts[nextBurst_].count);
            ++nextBurst_;
        }
    };
    fireDue();
    if (time_ >= duration) {
        if (looping) {
            // Keeps the overshoot so that loops do not drift: with duration 2, a time of 2.1
            // becomes 0.1, and bursts due by 0.1 fire in this same step. The floor avoids fmod by
            // zero, which gives NaN.
            time_ = std::fmod(time_, std::max(duration, 1e-3f));
            nextBurst_ = 0;
            fireDue();
        } else {
            playing_ = false;
        }
    }
}

void ParticleSystem::Draw(DrawContext& context) {
    if (particles_.empty()) return;
    const glm::mat4 world = simulateInWorld ? glm::mat4(1.0f) : GetTransform().LocalToWorld();
    const Transform& eye = context.camera.GetTransform();
    const glm::vec3 right = eye.Right();
    const glm::vec3 up = eye.Up();
    const glm::vec4 uv = sprite ? sprite->uv : glm::vec4(0, 0, 1, 1);
    // A zero in either count gives 1 here, which skips the sheet code and its divisions.
    const int frames = std::max(1, sheetColumns * sheetRows);
    vertices_.clear();
    indices_.clear();
    for (const Particle& p : particles_) {
        const float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        Color c = p.startColor;
        if (colorOverLifetime) {
            const glm::vec4 g = colorOverLifetime->Evaluate(life);
            c = c * Color{g.r, g.g, g.b, g.a};
        }
        float size = p.startSize * (sizeOverLifetime ? sizeOverLifetime->Evaluate(life) : 1.0f);
        const glm::vec3 centre = glm::vec3(world * glm::vec4(p.position, 1));
        const float angle = glm::radians(p.rotation);
        // The camera's axes, turned by the particle's rotation, span the quad, so it faces the
        // viewer. Half the size goes to each side of the centre.
        const glm::vec3 r = (right * std::cos(angle) + up * std::sin(angle)) * (size * 0.5f);
        const glm::vec3 u = (up * std::cos(angle) - right * std::sin(angle)) * (size * 0.5f);
        glm::vec4 cell = uv;
        if (frames > 1) {
            // Frames run left to right, with row 0 at the uv.w edge. On a 4 by 2 sheet at half of
            // life with one cycle, this gives frame 4, column 0 of row 1; with a full uv of 0 to 1
            // the cell is (0, 0, 0.25, 0.5).
            const int frame = std::min(frames - 1, int(life * sheetCycles * float(frames)) % frames);
            const float cw = (uv.z - uv.x) / float(sheetColumns), ch = (uv.w - uv.y) / float(sheetRows);
            const int col = frame % sheetColumns, row = frame / sheetColumns;
            cell = {uv.x + cw * float(col), uv.w - ch * float(row + 1), uv.x + cw * float(col + 1),
                    uv.w - ch * float(row)};
        }
        const uint32_t packed = c.Packed();
        const float shading = float(sprite ? Shading::Sprite : Shading::Solid);
        // Indices count from the start of the shared vertex list, so this is read before the four
        // corners are added.
        const auto base = uint32_t(vertices_.size());
        vertices_.push_back({centre - r - u, {cell.x, cell.y}, {0, 0, -1}, packed, shading});
        vertices_.push_back({centre - r + u, {cell.x, cell.w}, {0, 0, -1}, packed, shading});
        vertices_.push_back({centre + r + u, {cell.z, cell.w}, {0, 0, -1}, packed, shading});
        vertices_.push_back({centre + r - u, {cell.z, cell.y}, {0, 0, -1}, packed, shading});
        const uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
        indices_.insert(indices_.end(), quad, quad + 6);
    }
    DrawState state;
    state.picture = sprite && sprite->texture ? sprite->texture.get() : nullptr;
    state.blend = blend;
    state.depthTest = true;
    context.list.AddMesh(state, vertices_, indices_);
}

}  // namespace zv

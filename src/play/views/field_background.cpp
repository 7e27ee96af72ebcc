#include "play/views/field_background.h"

#include "play/views/field_painter.h"
#include "ui/widgets/theme.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace zv {
namespace {

constexpr float kGridWidth = 0.05f;
constexpr glm::vec2 kMeterCell{0.3f, 0.12f};  // a meter's cell, frame units
constexpr glm::vec2 kMeterPitch{0.36f, 0.18f};
constexpr float kStreakRate = 90.0f;  // streaks a second while they run
constexpr std::size_t kMaxLights = 192;
const Color kGrid = theme::kLine.WithAlpha(0.55f);
const Color kLightNew = theme::kCyan.WithAlpha(0.38f);
const Color kMeterLow = theme::kCyan;
const Color kMeterHigh = theme::kPurple;

// The crawling lights' gradient: bright at the head, gone at the tail.
Color LightGradient(float f) { return kLightNew.WithAlpha(kLightNew.a * std::clamp(1.0f - f, 0.0f, 1.0f)); }

// A line in space, turned across the view so that it shows from the camera looking down depth.
void Line3(FieldPainter& p, glm::vec3 a, glm::vec3 b, float width, const Color& color) {
    const glm::vec3 along = b - a;
    glm::vec3 across = glm::cross(along, glm::vec3(0, 0, 1));
    const float length = glm::length(across);
    across = length > 1e-5f ? across / length : glm::vec3(0, 1, 0);
    across *= width * 0.5f;
    p.Quad(a - across, a + across, b + across, b - across, color);
}

}  // namespace

FieldBackground::FieldBackground(FieldBackgroundLook look) : look_(look) {
    gridLine_ = look_.grid.Polyline();
    layers_ = BlackFrameLayers(look_.layerStart, look_.layerEnd, look_.layerStep);
    lights_.reserve(kMaxLights);
    triangles_.reserve(static_cast<std::size_t>(std::max(0, look_.maxTriangles)));
    streaks_.resize(static_cast<std::size_t>(std::max(0, look_.streaks)));
}

void FieldBackground::SetSpeedChanges(std::vector<SpeedWindow> changes) {
    std::stable_sort(changes.begin(), changes.end(), [](const SpeedWindow& a, const SpeedWindow& b) { return a.start < b.start; });
    speedChanges_ = std::move(changes);
    firstChange_ = 0;
}

void FieldBackground::SetView(float heightPerDepth, float aspect) {
    const float height = heightPerDepth * look_.triangleAhead;
    screen_ = {height * aspect, height};
}

void FieldBackground::AddLight(const Light& light) {
    if (lights_.size() < kMaxLights) lights_.push_back(light);
}

void FieldBackground::Emit() {
    const CylinderGrid& g = look_.grid;
    const float s = glm::radians(g.boxAngle) * g.radius;
    const int direction = static_cast<int>(random_() % 4u);
    const int angleBoxes = std::max(1, static_cast<int>(2.0f * g.angle / g.boxAngle));
    const int heightBoxes = std::max(1, static_cast<int>(2.0f * g.height / s));
    const int angleIndex = static_cast<int>(random_() % static_cast<unsigned>(angleBoxes));
    const int heightIndex = static_cast<int>(random_() % static_cast<unsigned>(heightBoxes));
    AddLight({BackgroundFlashLight::AtEdge(g, direction, angleIndex, heightIndex)});
}

void FieldBackground::EmitTriangle() {
    std::array<glm::vec2, 3> p{};
    const auto inCircle = [this] {
        for (;;) {
            const glm::vec2 q{Uniform() * 2.0f - 1.0f, Uniform() * 2.0f - 1.0f};
            if (q.x * q.x + q.y * q.y <= 1.0f) return q;
        }
    };
    // Drawn again until no angle is sharper than 30 degrees nor wider than 150; a few dozen tries at most.
    for (int tries = 0; tries < 256; ++tries) {
        for (auto& q : p) q = inCircle();
        if (TriangleAnglesWithin(p[0], p[1], p[2])) break;
    }
    if (!TriangleAnglesWithin(p[0], p[1], p[2])) return;
    const float area = HeronArea(p[0], p[1], p[2]);
    if (area <= 1e-6f) return;
    const float f = look_.triangleArea.x + (look_.triangleArea.y - look_.triangleArea.x) * Uniform();
    const float scale = std::sqrt(screen_.x * screen_.y * f / area);
    for (auto& q : p) q *= scale;
    const float r = (Uniform() * 2.0f - 1.0f) * screen_.y;
    const float meanY = (p[0].y + p[1].y + p[2].y) / 3.0f;
    const float minX = std::min({p[0].x, p[1].x, p[2].x});
    Triangle t;
    for (std::size_t i = 0; i < 3; ++i) {
        t.at[i] = {p[i].x + screen_.x - std::min(0.0f, minX), p[i].y + r / 2.0f - meanY, 0.0f};
    }
    glm::vec3 noise;
    for (;;) {
        noise = {Uniform() * 2.0f - 1.0f, Uniform() * 2.0f - 1.0f, Uniform() * 2.0f - 1.0f};
        if (glm::dot(noise, noise) <= 1.0f) break;
    }
    const glm::vec3 base{-screen_.x / look_.triangleLifetime, 0.0f, 0.0f};
    t.speed = base + noise * look_.triangleSpeedNoise;
    triangles_.push_back(t);
}

void FieldBackground::FixedStep() {
    if (lights_.empty()) {
        Emit();
    } else if (static_cast<int>(lights_.size()) < look_.maxFlashLights && Uniform() <= look_.flashRate) {
        Emit();
    }
    if (static_cast<int>(triangles_.size()) < look_.maxTriangles && Uniform() <= look_.triangleRate) EmitTriangle();
}

void FieldBackground::Step(float dt, double t, float speedNow, float hiSpeed, float farPlane) {
    // Lights: gone ones leave first; a burst starts two from the middle going left and right.
    lights_.erase(std::remove_if(lights_.begin(), lights_.end(),
                                 [](const Light& l) { return !l.light.Alive() || (l.timed && l.timeLeft <= 0.0f); }),
                  lights_.end());
    if (burst_) {
        burst_ = false;
        const glm::vec2 middle = BackgroundFlashLight::MiddleCell(look_.grid);
        for (const int direction : {0, 2}) {
            const BackgroundFlashLight light(look_.grid, middle, direction, 9, look_.burstSpeed);
            AddLight({light, true});
            // Its first two copies, up and down, stay until they leave the grid.
            for (const int side : {1, 3}) AddLight({BackgroundFlashLight(look_.grid, middle, side, 9, look_.burstSpeed)});
        }
    }
    const std::size_t count = lights_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (lights_[i].timed) lights_[i].timeLeft -= dt;
        const glm::vec2 before = lights_[i].light.Position();
        // The copies are added behind the lights stepped in this frame; the vector has room for them.
        if (lights_[i].light.Step(dt) > 0 && lights_[i].bursting) {
            for (const int side : {1, 3}) {
                AddLight({BackgroundFlashLight(look_.grid, before, side, 9, look_.burstSpeed), false, true, 4.0f});
            }
        }
    }

    // Triangles drift left, turning about their centres, and go once they have left the view.
    const float turn = glm::radians(look_.triangleTurn * dt);
    const float c = std::cos(turn), s = std::sin(turn);
    for (Triangle& tri : triangles_) {
        for (glm::vec3& v : tri.at) v += tri.speed * dt;
        const glm::vec3 centre = (tri.at[0] + tri.at[1] + tri.at[2]) / 3.0f;
        for (glm::vec3& v : tri.at) {
            const glm::vec2 d{v.x - centre.x, v.y - centre.y};
            v = {centre.x + d.x * c - d.y * s, centre.y + d.x * s + d.y * c, v.z};
        }
    }
    triangles_.erase(std::remove_if(triangles_.begin(), triangles_.end(),
                                    [this](const Triangle& tri) {
                                        return std::max({tri.at[0].x, tri.at[1].x, tri.at[2].x}) < -screen_.x / 2.0f;
                                    }),
                     triangles_.end());

    // Streaks ahead of a change of scroll speed: forward before it rises, back before it falls.
    // Only the changes that can be near: from the first not yet ended to the last already within its lead.
    if (t < lastTime_) firstChange_ = 0;  // the clock went back: a retry, a jump
    lastTime_ = t;
    while (firstChange_ < speedChanges_.size() && speedChanges_[firstChange_].end < t) ++firstChange_;
    const auto begun = std::upper_bound(speedChanges_.begin() + static_cast<std::ptrdiff_t>(firstChange_), speedChanges_.end(), t,
                                        [](double time, const SpeedWindow& w) { return time < w.start - 0.4; });
    const std::span<const SpeedWindow> near(speedChanges_.data() + firstChange_,
                                            static_cast<std::size_t>(begun - speedChanges_.begin()) - firstChange_);
    hint_ = SpeedChangeHintAt(t, speedNow, hiSpeed, farPlane, near, supressParticles, dt);
    for (Streak& streak : streaks_) {
        if (streak.life < 0.0f) continue;
        streak.age += dt;
        streak.at.z += hint_.speedMultiplier * dt;
        if (streak.age >= streak.life) streak.life = -1.0f;
    }
    if (hint_.emitting && hint_.speedMultiplier != 0.0f) {
        emitDebt_ += kStreakRate * dt;
        for (Streak& streak : streaks_) {
            if (emitDebt_ < 1.0f) break;
            if (streak.life >= 0.0f) continue;
            emitDebt_ -= 1.0f;
            const float ring = Uniform();
            // Around the tunnel, a little outside its walls, anywhere along its depth.
            const float angle = ring * 6.2831853f;
            streak.at = {std::cos(angle) * (9.0f + 4.0f * Uniform()), std::sin(angle) * (6.0f + 3.0f * Uniform()),
                         8.0f + (farPlane - 8.0f) * Uniform()};
            streak.age = 0.0f;
            streak.life = std::max(0.3f, std::min(hint_.startLifetime, 1.6f));
        }
    }
    emitDebt_ = std::min(emitDebt_, 4.0f);
}

int FieldBackground::LiveStreaks() const {
    return static_cast<int>(std::count_if(streaks_.begin(), streaks_.end(), [](const Streak& s) { return s.life >= 0.0f; }));
}

glm::vec3 FieldBackground::OnGrid(float thetaDegrees, float h, float cameraZ) const {
    glm::vec3 at = look_.grid.At(thetaDegrees, h);
    at.z += cameraZ + look_.gridAhead;
    return at;
}

void FieldBackground::DrawFar(FieldPainter& p, float cameraZ, float judgeZ, glm::vec2 frameHalf) const {
    // The triangles, faint and far.
    const float triangleZ = cameraZ + look_.triangleAhead;
    for (const Triangle& tri : triangles_) {
        const glm::vec3 a = tri.at[0] + glm::vec3(0, 0, triangleZ);
        const glm::vec3 b = tri.at[1] + glm::vec3(0, 0, triangleZ);
        const glm::vec3 c = tri.at[2] + glm::vec3(0, 0, triangleZ);
        p.Quad(a, b, c, c, kWhite.WithAlpha(0.012f));
    }
    // The wire grid on its cylinder, as one polyline.
    const glm::vec3 shift{0.0f, 0.0f, cameraZ + look_.gridAhead};
    for (std::size_t i = 0; i + 1 < gridLine_.size(); ++i) {
        Line3(p, gridLine_[i] + shift, gridLine_[i + 1] + shift, kGridWidth, kGrid);
    }
    // The lights crawl over it, a fading trail of boxes behind each.
    const CylinderGrid& g = look_.grid;
    const float s = glm::radians(g.boxAngle) * g.radius;
    p.SetAdditive(true);
    for (const Light& l : lights_) {
        const auto& quads = l.light.Quads();
        for (std::size_t k = 0; k < quads.size(); ++k) {
            const FlashLightQuad& q = quads[k];
            const Color color = LightGradient(l.light.GradientAt(k));
            p.Quad(OnGrid(q.theta, q.h, cameraZ), OnGrid(q.theta, q.h + s, cameraZ),
                   OnGrid(q.theta + g.boxAngle, q.h + s, cameraZ), OnGrid(q.theta + g.boxAngle, q.h, cameraZ), color);
        }
    }
    // The streaks, thin lines along depth.
    for (const Streak& streak : streaks_) {
        if (streak.life < 0.0f) continue;
        const float f = streak.age / streak.life;
        const float alpha = 0.4f * std::sin(3.14159265f * std::clamp(f, 0.0f, 1.0f));
        const float length = std::clamp(std::fabs(hint_.speedMultiplier) * 0.12f, 0.6f, 6.0f);
        const glm::vec3 a = streak.at + glm::vec3(0, 0, judgeZ);
        Line3(p, a, a + glm::vec3(0, 0, length), 0.05f, kWhite.WithAlpha(alpha));
    }
    p.SetAdditive(false);
    // The dark frames: each a border around the tunnel, darker the deeper it stands.
    for (const FrameLayer& layer : layers_) {
        const glm::vec2 inner{frameHalf.x * layer.scale.x, frameHalf.y * layer.scale.y};
        const float width = 14.0f;
        p.RectRing({0, 0}, inner + glm::vec2(width * 0.5f), judgeZ + layer.z, 0.0f, width,
                   theme::kInkDeep.WithAlpha(layer.alpha));
    }
}

void FieldBackground::DrawNear(FieldPainter& p, float judgeZ, glm::vec2 frameHalf) const {
    // The meters: nine columns of six cells under each half of the frame, lit from the bottom.
    const float top = -frameHalf.y - 0.28f;
    const float inner = frameHalf.x - 9.0f * kMeterPitch.x;  // each meter ends under its corner of the frame
    p.SetAdditive(true);
    for (int side = 0; side < 2; ++side) {
        const bool right = side == 1;
        for (int column = 0; column < 9; ++column) {
            // The left meter reads from the middle outward, the right one likewise, so the two mirror.
            const float x = (inner + kMeterPitch.x * (static_cast<float>(column) + 0.5f)) * (right ? 1.0f : -1.0f);
            const Color color = Color::Lerp(kMeterLow, kMeterHigh, static_cast<float>(column + (right ? 9 : 0)) / 17.0f);
            for (int level = 0; level < 6; ++level) {
                const bool lit = MeterCellShown(meter_, right, column, level);
                const float y = top - kMeterPitch.y * (5.5f - static_cast<float>(level));
                p.Rect({x, y}, kMeterCell * 0.5f, judgeZ, 0.0f,
                       color.WithAlpha(lit ? 0.7f : 0.06f));
            }
        }
    }
    p.SetAdditive(false);
}

}  // namespace zv

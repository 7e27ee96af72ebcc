// The moving background behind and around the note field: the cylindrical wire grid with the lights that crawl
// over it, the drifting white triangles far away, the dark frame layers that deepen the tunnel, the two meter
// spectra under the frame and the streaks that run ahead of a change of scroll speed. The shapes follow the rules
// of background_rules.h; this class keeps their live state, steps it (per frame and per fixed step) and draws it
// into the field's painter. Nothing here allocates once the field is set up.
#pragma once

#include "play/views/background_rules.h"

#include <array>
#include <random>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

namespace zv {

class FieldPainter;

struct FieldBackgroundLook {
    // Where the grid's cylinder stands: its core this far ahead of the camera.
    float gridAhead = 62.0f;
    CylinderGrid grid{.coreZ = -25.0f, .radius = 30.0f, .angle = 80.0f, .boxAngle = 2.0f, .height = 9.0f};
    int maxFlashLights = 5;
    float flashRate = 0.03f;   // chance per fixed step of one more light
    float burstSpeed = 0.05f;  // seconds a step of a burst's lights
    int maxTriangles = 2;
    float triangleRate = 0.01f;  // chance per fixed step
    float triangleAhead = 52.0f;
    float triangleLifetime = 16.0f;
    glm::vec2 triangleArea{0.015f, 0.05f};  // of the view's area
    glm::vec3 triangleSpeedNoise{0.6f, 0.4f, 0.0f};
    float triangleTurn = 5.0f;  // degrees a second
    int layerStart = 12, layerEnd = 72, layerStep = 12;  // dark frames, ahead of the judge line
    int streaks = 64;
};

class FieldBackground {
public:
    explicit FieldBackground(FieldBackgroundLook look = {});

    // The view's height over its distance (2 tan(fov / 2)) and its aspect, for the triangles' screen.
    void SetView(float heightPerDepth, float aspect);
    // The chart's scroll-speed changes, for the streaks; only those near the draw time are visited each frame.
    void SetSpeedChanges(std::vector<SpeedWindow> changes);

    // Two lights from the middle of the grid, left and right, fast.
    void Burst() { burst_ = true; }

    // One frame at draw time `t`; `speedNow` the scroll speed there, `hiSpeed` the player's factor, `farPlane` the
    // camera's; `meter` the 18 bins of the meter spectrum when a new reading came, else empty.
    void Step(float dt, double t, float speedNow, float hiSpeed, float farPlane);
    void FixedStep();
    void SetMeter(const std::array<float, 18>& bins) { meter_ = bins; }

    // Far layers first: the grid and its lights, the triangles, then the dark frames and the streaks; the meters
    // under the frame. `frameHalf` the judge frame's half size.
    void DrawFar(FieldPainter& painter, float cameraZ, float judgeZ, glm::vec2 frameHalf) const;
    void DrawNear(FieldPainter& painter, float judgeZ, glm::vec2 frameHalf) const;

    [[nodiscard]] int Lights() const { return static_cast<int>(lights_.size()); }
    [[nodiscard]] int Triangles() const { return static_cast<int>(triangles_.size()); }
    [[nodiscard]] int LiveStreaks() const;
    [[nodiscard]] const SpeedHint& Hint() const { return hint_; }

    // The tutorial holds the streaks back this many seconds as it changes charts.
    inline static float supressParticles = 0.0f;

private:
    struct Light {
        BackgroundFlashLight light;
        bool bursting = false;  // leaves a copy up and one down at every step
        bool timed = false;     // a burst's copy, which goes after timeLeft seconds
        float timeLeft = 0.0f;
    };
    struct Triangle {
        std::array<glm::vec3, 3> at;
        glm::vec3 speed;
    };
    struct Streak {
        glm::vec3 at;
        float age = 0.0f, life = -1.0f;
    };
    void Emit();
    void AddLight(const Light& light);
    void EmitTriangle();
    [[nodiscard]] float Uniform() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(random_); }
    [[nodiscard]] glm::vec3 OnGrid(float thetaDegrees, float h, float cameraZ) const;

    FieldBackgroundLook look_;
    std::mt19937 random_{0x5EEDu};
    std::vector<glm::vec3> gridLine_;
    std::vector<Light> lights_;
    std::vector<Triangle> triangles_;
    std::vector<FrameLayer> layers_;
    std::vector<Streak> streaks_;
    std::vector<SpeedWindow> speedChanges_;  // by start
    std::size_t firstChange_ = 0;            // every change before it ended before the last draw time
    double lastTime_ = 0.0;
    std::array<float, 18> meter_{};
    SpeedHint hint_{false, 0.0f, 0.0f};
    glm::vec2 screen_{100.0f, 56.0f};  // the triangles' view at their depth
    float emitDebt_ = 0.0f;
    bool burst_ = false;
};

}  // namespace zv

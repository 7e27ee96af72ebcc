// The play's settings, read from the device preferences when a play opens, and the values derived from them:
// note sizes, camera reach and fog, the bottom display, the aspect mode and the background particles.
#pragma once
#include <vector>

namespace zv {

class Preferences;

enum class BottomDisplayMode { Combo = 0, MyBest = 1, InfinityPlus = 2, Infinity = 3, AaaPlus = 4, Aaa = 5, Nothing = 6 };

struct PlaySettings {
    int noteSizeEdge = 0;
    int noteSizeSpace = 0;
    int noteColorStyle = 0;
    int noteEffectStyle = 0;
    int noteAppearDistance = 90;
    float drawOffset = 0.0f;  // video offset, seconds: moves the drawing, never the judging
    int gameAspectRatio = 0;  // 0 automatic, 1 standard, other wide
    int earlyLateDisplay = 0;
    float backgroundParticleSize = 0.0f;
    float backgroundParticleAlpha = 0.0f;

    [[nodiscard]] float GlobalNoteSizeEdge() const { return static_cast<float>(noteSizeEdge) * 0.05f + 1.0f; }
    [[nodiscard]] float GlobalNoteSizeSpace() const { return static_cast<float>(noteSizeSpace) * 0.05f + 1.0f; }

    [[nodiscard]] static PlaySettings Read(const Preferences& preferences);
};

// Camera far plane, fog and the distance of the two background canvases, from the appear distance.
struct CameraReach {
    float farPlane;
    float fogStart;
    float fogEnd;
    float canvasDistance;
};
[[nodiscard]] CameraReach ReachOf(int appearDistance);

// A stored value outside the modes is logged and read as Combo.
[[nodiscard]] BottomDisplayMode BottomDisplayOf(int stored);

struct AspectChoice {
    bool wide;
    float fieldOfView;  // degrees
};
[[nodiscard]] AspectChoice AspectOf(int setting, float screenWidth, float screenHeight);

// One background particle system's start size and colour alpha. The sizes are those of the scene data, so
// applying the settings again gives the same result.
struct ParticleLook {
    float minSize;
    float maxSize;
    float alpha;
};
[[nodiscard]] ParticleLook ParticleLookOf(float sceneMinSize, float sceneMaxSize, const PlaySettings& settings);

}  // namespace zv

// What a judgement shows where its note was: a burst in the note effect style, light cones that shoot into the
// field, and the corner cones of every tenth combo. Everything comes from fixed pools. A light cone returns to
// its pool only when its own timer runs out (one asked for while all are alive is not shown); a burst asked for
// while all are alive takes the oldest again.
#pragma once

#include "engine/render/color.h"
#include "play/judge/judge_result.h"

#include <array>
#include <optional>

#include <glm/vec2.hpp>

namespace zv {

class FieldPainter;

// The hit-effect styles the settings offer.
enum class NoteEffectStyle : int { Rays = 0, Ring = 1, Sparks = 2 };
inline constexpr int kNoteEffectStyles = 3;
[[nodiscard]] NoteEffectStyle NoteEffectStyleOf(int stored);  // outside the styles: Rays

// The colour of a light cone: white for a perfect, green otherwise.
[[nodiscard]] Color LightConeColor(EJudgeResult result);

// A light cone `u` of the way through its life (0..1): the static beam's alpha, and the moving beam's alpha and
// depth (from `startZ` 0 to `endingZ` 80 along its curve). The beam flies from the hit into the depth.
struct HitLightConeLook {
    float staticAlpha;
    float movingAlpha;
    float movingDepth;
};
[[nodiscard]] HitLightConeLook HitLightConeAt(float u, float startZ = 0.0f, float endingZ = 80.0f);

class JudgementEffects {
public:
    static constexpr int kBursts = 48;
    static constexpr int kCones = 96;
    static constexpr float kBurstSeconds = 0.38f;
    static constexpr float kConeSeconds = 1.0f;  // a light cone's duration

    NoteEffectStyle style = NoteEffectStyle::Rays;

    // A judged tap or link at `position` (world x, y of the frame plane); `edge` none for a space note. `size` is
    // the note size setting of its kind. A miss shows no burst and no cone.
    void Hit(glm::vec2 position, std::optional<int> edge, EJudgeResult result, const Color& noteColor, float size,
             float now);
    // Two cones at each corner of the frame (half width and height given), pushed outward.
    void CornerCones(glm::vec2 frameHalf, float now);

    // Draws what lives at `now`, in the frame plane at depth `judgeZ`; additive.
    void Draw(FieldPainter& painter, float now, float judgeZ) const;

    [[nodiscard]] int LiveBursts(float now) const;
    [[nodiscard]] int LiveCones(float now) const;

private:
    struct Burst {
        glm::vec2 position{0.0f};
        float born = -1e9f;
        float size = 1.0f;
        Color color = kWhite;
        bool edge = false;
    };
    struct Cone {
        glm::vec2 position{0.0f};
        glm::vec2 direction{0.0f, 1.0f};
        float born = -1e9f;
        float length = 1.0f;
        Color color = kWhite;
    };
    void AddCone(glm::vec2 position, glm::vec2 direction, float length, const Color& color, float now);

    std::array<Burst, kBursts> bursts_{};
    std::array<Cone, kCones> cones_{};
    int nextBurst_ = 0;
    int nextCone_ = 0;
};

}  // namespace zv

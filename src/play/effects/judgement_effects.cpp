/*
 * Keeps two fixed arrays of time-stamped records, bursts and cones, and draws those still within
 * their lifetime. Hit and CornerCones write the records; Draw works out sizes, positions and
 * alphas from the age alone, so nothing has to be updated between frames or cleared afterwards.
 * All the calls must take `now` from the same clock, because a record born later than the `now` it
 * is compared with counts as not alive.
 */
#include "play/effects/judgement_effects.h"

#include "play/views/field_painter.h"

#include <algorithm>
#include <cmath>

namespace zv {
namespace {

constexpr int kRays = 12;
constexpr float kPi = 3.14159265f;
constexpr float kConeLength = 1.8f;
constexpr float kCornerConeLength = 1.6f;
const Color kGoodCone{0.52f, 1.0f, 0.36f, 1.0f};

// Quick at first, slow at the end: half way through, 0.75 of the growth is done.
float EaseOut(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }

// Unit direction from an edge into the field. Values outside 0 to 3 fall to the last case, so a
// direction is always returned.
glm::vec2 EdgeInward(int edge) {
    switch (edge) {
        case 0: return {1, 0};
        case 1: return {-1, 0};
        case 2: return {0, -1};
        default: return {0, 1};
    }
}

}  // namespace

NoteEffectStyle NoteEffectStyleOf(int stored) {
    // The range is tested before the cast, because a value outside the enum would match no case in
    // Draw and leave just the glow.
    return stored >= 0 && stored < kNoteEffectStyles ? static_cast<NoteEffectStyle>(stored) : NoteEffectStyle::Rays;
}

HitLightConeLook HitLightConeAt(float u, float startZ, float endingZ) {
    const float t = std::clamp(u, 0.0f, 1.0f);
    // The static beam fades fast; the moving one flares at once, flies out easing and fades as it goes.
    const float staticAlpha = (1.0f - t) * (1.0f - t) * (1.0f - t) * (1.0f - t);
    // The rise lasts a twelfth of the life; the peak is there, at 11/12, about 0.92.
    const float movingAlpha = std::min(1.0f, t * 12.0f) * (1.0f - t);
    // At half the life this is 0.875, so the beam is already at depth 70 of 80.
    const float movement = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
    return {staticAlpha, movingAlpha, startZ + movement * (endingZ - startZ)};
}

Color LightConeColor(EJudgeResult result) { return result == EJudgeResult::Decrypted ? kWhite : kGoodCone; }

void JudgementEffects::AddCone(glm::vec2 position, glm::vec2 direction, float length, const Color& color, float now) {
    // A cone goes back to the pool only when its time is up: with every cone alive, the new one is not shown.
    for (int tries = 0; tries < kCones; ++tries) {
        // Each slot is tried at most once, starting after the last one handed out. Unused slots
        // carry a birth time far in the past and so count as free. After a jump back in time,
        // records born after `now` are free too.
        Cone& cone = cones_[static_cast<size_t>(nextCone_)];
        nextCone_ = (nextCone_ + 1) % kCones;
        if (now >= cone.born && now < cone.born + kConeSeconds) continue;
        cone = {position, direction, now, length, color};
        return;
    }
}

void JudgementEffects::Hit(glm::vec2 position, std::optional<int> edge, EJudgeResult result, const Color& noteColor,
                           float size, float now) {
    if (!IsHit(result)) return;
    // Taken without a look at its age. With 48 slots and 0.38 s of life, a live burst is
    // overwritten only when more than 48 hits fall within that time.
    Burst& burst = bursts_[static_cast<size_t>(nextBurst_)];
    nextBurst_ = (nextBurst_ + 1) % kBursts;
    burst = {position, now, size, result == EJudgeResult::Decrypted ? Color::Lerp(noteColor, kWhite, 0.55f) : noteColor,
             edge.has_value()};
    const Color coneColor = LightConeColor(result);
    if (edge) {
        AddCone(position, EdgeInward(*edge), kConeLength * size, coneColor, now);
    } else {
        // Without an edge, four shorter cones leave along the axes, each starting `size` away from
        // the centre. At size 1 they are 1.08 long, against 1.8 for an edge note's cone.
        for (int k = 0; k < 4; ++k) {
            const float theta = float(k) * kPi * 0.5f;
            const glm::vec2 d{std::cos(theta), std::sin(theta)};
            AddCone(position + d * size, d, kConeLength * 0.6f * size, coneColor, now);
        }
    }
}

void JudgementEffects::CornerCones(glm::vec2 frameHalf, float now) {
    for (int corner = 0; corner < 4; ++corner) {
        // Runs through (1, 1), (-1, 1), (1, -1), (-1, -1). The same signs push the origins outside
        // the frame and turn both cones outward, so one call asks for eight cones.
        const glm::vec2 sign{corner % 2 == 0 ? 1.0f : -1.0f, corner < 2 ? 1.0f : -1.0f};
        AddCone(frameHalf * sign + sign * glm::vec2(0.15f, 0.3f), {0.0f, sign.y}, kCornerConeLength, kWhite, now);
        AddCone(frameHalf * sign + sign * glm::vec2(0.3f, 0.15f), {sign.x, 0.0f}, kCornerConeLength, kWhite, now);
    }
}

int JudgementEffects::LiveBursts(float now) const {
    return static_cast<int>(std::count_if(bursts_.begin(), bursts_.end(), [&](const Burst& b) {
        return now >= b.born && now < b.born + kBurstSeconds;
    }));
}

int JudgementEffects::LiveCones(float now) const {
    return static_cast<int>(std::count_if(cones_.begin(), cones_.end(), [&](const Cone& c) {
        return now >= c.born && now < c.born + kConeSeconds;
    }));
}

void JudgementEffects::Draw(FieldPainter& painter, float now, float judgeZ) const {
    for (const Burst& b : bursts_) {
        const float age = now - b.born;
        // The same half-open test as in LiveBursts, so what is counted is what is drawn.
        if (age < 0.0f || age >= kBurstSeconds) continue;
        const float t = age / kBurstSeconds;
        const float grow = EaseOut(t);
        const Color color = b.color.WithAlpha((1.0f - t) * b.color.a);
        painter.Glow({b.position, judgeZ}, (0.6f + 1.0f * grow) * b.size, b.color.WithAlpha(0.4f * (1.0f - t)));
        switch (style) {
            case NoteEffectStyle::Rays:
                for (int i = 0; i < kRays; ++i) {
                    // The added half step puts the rays at 15, 45, 75 degrees and so on, none of
                    // them on an axis.
                    const float a = float(i) * 2.0f * kPi / kRays + kPi / kRays;
                    const glm::vec2 d{std::cos(a), std::sin(a)};
                    const float inner = (0.35f + 0.9f * grow) * b.size;
                    // The inner end travels from 0.35 to 1.25 while the ray shortens from 0.55 to
                    // 0.2, both times the burst's size.
                    const float outer = inner + (0.55f - 0.35f * t) * b.size;
                    painter.Segment(b.position + d * inner, b.position + d * outer, judgeZ, 0.07f * b.size, color);
                }
                break;
            case NoteEffectStyle::Ring:
                painter.Ring(b.position, (0.3f + 1.3f * grow) * b.size, judgeZ, (0.18f - 0.12f * t) * b.size, color);
                painter.DiamondRing(b.position, (0.2f + 0.9f * grow) * b.size, judgeZ, 0.05f * b.size, color);
                break;
            case NoteEffectStyle::Sparks:
                for (int i = 0; i < kRays; ++i) {
                    // The remainders of `i` spread angle and reach unevenly, from 1.3 to 2.35
                    // sizes at the end. The scatter looks irregular, yet is the same in every
                    // frame with nothing stored per spark.
                    const float a = float(i) * 2.0f * kPi / kRays + float(i % 3) * 0.21f;
                    const glm::vec2 d{std::cos(a), std::sin(a)};
                    const float reach = (0.3f + (1.0f + 0.35f * float(i % 4)) * grow) * b.size;
                    painter.Diamond(b.position + d * reach, 0.09f * b.size * (1.0f - t), judgeZ, color);
                }
                break;
        }
    }
    for (const Cone& c : cones_) {
        const float age = now - c.born;
        if (age < 0.0f || age >= kConeSeconds) continue;
        const HitLightConeLook look = HitLightConeAt(age / kConeSeconds);
        // The static beam: a long thin wedge from the note into the field.
        const glm::vec2 across{-c.direction.y, c.direction.x};
        const float length = c.length;
        const float spread = 0.16f;
        const glm::vec3 tip{c.position + c.direction * length, judgeZ + length * 1.5f};
        // Skips quads too faint to see; the static beam drops out here at about three quarters of
        // its life.
        if (look.staticAlpha > 0.004f) {
            painter.Quad({c.position - across * spread, judgeZ}, {c.position + across * spread, judgeZ},
                         tip + glm::vec3(across * 0.02f, 0.0f), tip - glm::vec3(across * 0.02f, 0.0f),
                         c.color.WithAlpha(0.3f * look.staticAlpha));
        }
        // The moving beam: a short bright dash that flies down the depth from the note.
        if (look.movingAlpha > 0.004f) {
            const float z = judgeZ + look.movingDepth;
            // The sideways travel is complete at depth 6, within the first 3% of the life; from
            // there the dash moves in depth alone.
            const glm::vec2 at = c.position + c.direction * (length * std::min(1.0f, look.movingDepth / 6.0f));
            painter.Quad({at - across * 0.05f, z}, {at + across * 0.05f, z}, {at + across * 0.05f, z + 3.0f},
                         {at - across * 0.05f, z + 3.0f}, c.color.WithAlpha(0.45f * look.movingAlpha));
        }
    }
}

}  // namespace zv

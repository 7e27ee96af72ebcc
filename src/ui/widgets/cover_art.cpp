/*
 * Paints a cover from back to front: sky, rings, sun, then three ridges, each lower and darker
 * than the one before. Positions that vary come from Noise, so the same look and size give the
 * same mesh.
 */
#include "ui/widgets/cover_art.h"

#include "ui/widgets/theme.h"

#include <algorithm>
#include <cmath>

namespace zv::kit {
namespace {

constexpr int kRidges = 3;
constexpr int kPeaks = 7;
constexpr int kRings = 4;

// A small deterministic hash, so the same seed always draws the same mountains.
float Noise(uint32_t seed, uint32_t index) {
    uint32_t x = seed * 0x9E3779B9u ^ (index + 0x7F4A7C15u) * 0x85EBCA6Bu;
    x ^= x >> 15;
    x *= 0x2C1B3C6Du;
    x ^= x >> 12;
    return float(x & 0xFFFFu) / 65535.0f;
}

}  // namespace

void CoverArt::Build(ShapeMesh& mesh, glm::vec2 origin, glm::vec2 size) {
    if (size.x <= 0 || size.y <= 0) return;
    AddRect(mesh, origin, size, {look.skyBottom, look.skyTop, look.skyTop, look.skyBottom});
    const float side = std::min(size.x, size.y);
    // Index 99 lies beyond the ridge indices, which end at 2 * 31 + 7 = 69, so the sun shares no
    // noise value with a peak.
    const glm::vec2 sun = origin + glm::vec2{size.x * (0.35f + 0.3f * Noise(look.seed, 99)), size.y * 0.58f};
    for (int i = 1; i <= kRings; ++i) {
        AddArc(mesh, sun, side * (0.14f + 0.08f * float(i)), std::max(1.5f, side * 0.006f), 0, 360,
               kWhite.WithAlpha(0.35f - 0.06f * float(i)));
    }
    // A band twice as wide as its radius leaves no hole, which makes it a disc.
    AddArc(mesh, sun, side * 0.07f, side * 0.14f, 0, 360, kWhite);
    for (int ridge = 0; ridge < kRidges; ++ridge) {
        const float base = 0.48f - 0.14f * float(ridge);
        const float height = 0.22f - 0.04f * float(ridge);
        const Color shade = Color::Lerp(look.skyBottom, theme::kInk, 0.35f + 0.25f * float(ridge)).WithAlpha(0.95f);
        polygon_.clear();
        for (int i = 0; i <= kPeaks; ++i) {
            const float x = float(i) / float(kPeaks);
            // Even points keep 0.3 of their noise and become valleys. The first ridge stays within
            // 0.48 to 0.70 of the height, the last within 0.20 to 0.34.
            const float peak = (i % 2 == 0 ? 0.3f : 1.0f) * Noise(look.seed, uint32_t(ridge * 31 + i));
            polygon_.push_back(origin + glm::vec2{x * size.x, (base + height * peak) * size.y});
        }
        // The ridge is not convex: fill it as columns down to the bottom edge.
        for (size_t i = 0; i + 1 < polygon_.size(); ++i) {
            const glm::vec2 a = polygon_[i], b = polygon_[i + 1];
            const glm::vec2 column[] = {{a.x, origin.y}, {b.x, origin.y}, b, a};
            AddFill(mesh, column, Fill{shade, shade});
        }
    }
}

}  // namespace zv::kit

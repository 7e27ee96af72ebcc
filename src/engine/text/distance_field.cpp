#include "engine/text/distance_field.h"

#include <algorithm>
#include <cmath>

#include "engine/text/font.h"

namespace zv::text {
namespace {

constexpr float kFar = 1e20f;

// One dimension of the squared distance transform of Felzenszwalb and Huttenlocher: grid[i] becomes
// min over j of (i - j)^2 + grid[j], in time linear in `length`.
void Transform1D(float* grid, int offset, int stride, int length, DistanceFieldScratch& s) {
    float* f = s.f.data();
    float* z = s.z.data();
    int* v = s.v.data();
    for (int q = 0; q < length; ++q) f[q] = grid[offset + q * stride];
    int k = 0;
    v[0] = 0;
    z[0] = -kFar;
    z[1] = kFar;
    for (int q = 1; q < length; ++q) {
        float boundary = 0.0f;
        do {
            const int r = v[k];
            boundary = (f[q] - f[r] + static_cast<float>(q * q - r * r)) / static_cast<float>(2 * (q - r));
        } while (boundary <= z[k] && --k > -1);
        ++k;
        v[k] = q;
        z[k] = boundary;
        z[k + 1] = kFar;
    }
    k = 0;
    for (int q = 0; q < length; ++q) {
        while (z[k + 1] < static_cast<float>(q)) ++k;
        const int r = v[k];
        grid[offset + q * stride] = f[r] + static_cast<float>((q - r) * (q - r));
    }
}

// Distance from a partly covered pixel's centre to the edge through it, in pixels, positive outside: from its
// coverage `a` and the direction of the coverage gradient (Gustavson's estimate for an edge crossing a pixel).
float EdgeDistance(float gx, float gy, float a) {
    gx = std::fabs(gx);
    gy = std::fabs(gy);
    const float length = std::sqrt(gx * gx + gy * gy);
    if (length < 1e-6f || gx < 1e-6f || gy < 1e-6f) return 0.5f - a;
    gx /= length;
    gy /= length;
    if (gx < gy) std::swap(gx, gy);
    const float a1 = 0.5f * gy / gx;
    if (a < a1) return 0.5f * (gx + gy) - std::sqrt(2.0f * gx * gy * a);
    if (a < 1.0f - a1) return (0.5f - a) * gx;
    return -0.5f * (gx + gy) + std::sqrt(2.0f * gx * gy * (1.0f - a));
}

void Transform2D(std::vector<float>& grid, int width, int height, DistanceFieldScratch& s) {
    for (int x = 0; x < width; ++x) Transform1D(grid.data(), x, width, height, s);
    for (int y = 0; y < height; ++y) Transform1D(grid.data(), y * width, 1, width, s);
}

}  // namespace

void CoverageToDistanceField(const std::uint8_t* coverage, int width, int rows, int pitch, int left, int top,
                             int oversample, int spread, DistanceFieldScratch& s, SdfBitmap& out) {
    const int os = std::max(oversample, 1);
    // A margin as wide as the spread (and one pixel for the filtering) round the glyph, in fine pixels; the fine
    // grid is a whole number of field pixels and starts on a field pixel boundary.
    const int pad = (spread + 1) * os;
    const int gridWidth = (width + 2 * pad + os - 1) / os * os;
    const int gridHeight = (rows + 2 * pad + os - 1) / os * os;
    const size_t cells = static_cast<size_t>(gridWidth) * static_cast<size_t>(gridHeight);
    s.outer.assign(cells, kFar);
    s.inner.assign(cells, 0.0f);
    const size_t line = static_cast<size_t>(std::max(gridWidth, gridHeight)) + 1;
    s.f.resize(line);
    s.z.resize(line + 1);
    s.v.resize(line);

    const auto at = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= rows) return 0.0f;
        return static_cast<float>(coverage[static_cast<ptrdiff_t>(y) * pitch + x]) / 255.0f;
    };
    // The ring of pixels round the bitmap is visited too: an empty pixel there may border a covered one.
    for (int y = -1; y <= rows; ++y) {
        for (int x = -1; x <= width; ++x) {
            const float a = at(x, y);
            const size_t i =
                static_cast<size_t>(y + pad) * static_cast<size_t>(gridWidth) + static_cast<size_t>(x + pad);
            const float neighbours[4] = {at(x - 1, y), at(x + 1, y), at(x, y - 1), at(x, y + 1)};
            if (a >= 1.0f) {
                // A covered pixel beside an empty one has the edge half a pixel away, not at the next pixel's centre.
                const bool edge = std::any_of(neighbours, neighbours + 4, [](float n) { return n <= 0.0f; });
                s.outer[i] = 0.0f;
                s.inner[i] = edge ? 0.25f : kFar;
            } else if (a <= 0.0f) {
                if (std::any_of(neighbours, neighbours + 4, [](float n) { return n >= 1.0f; })) s.outer[i] = 0.25f;
            } else {
                constexpr float kDiagonal = 0.70710678f;  // Sobel weights normalised so that a straight edge reads true
                const float gx =
                    (at(x + 1, y - 1) + at(x + 1, y + 1) - at(x - 1, y - 1) - at(x - 1, y + 1)) * kDiagonal +
                    at(x + 1, y) - at(x - 1, y);
                const float gy =
                    (at(x - 1, y + 1) + at(x + 1, y + 1) - at(x - 1, y - 1) - at(x + 1, y - 1)) * kDiagonal +
                    at(x, y + 1) - at(x, y - 1);
                const float d = EdgeDistance(gx, gy, a);
                s.outer[i] = d > 0.0f ? d * d : 0.0f;
                s.inner[i] = d < 0.0f ? d * d : 0.0f;
            }
        }
    }
    Transform2D(s.outer, gridWidth, gridHeight, s);
    Transform2D(s.inner, gridWidth, gridHeight, s);

    out.width = gridWidth / os;
    out.rows = gridHeight / os;
    out.left = static_cast<float>(left - pad) / static_cast<float>(os);
    out.top = static_cast<float>(top + pad) / static_cast<float>(os);
    out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.rows));
    const float perFine = 1.0f / static_cast<float>(os * os * os);  // average of os^2 samples, fine to field pixels
    const float toByte = 128.0f / static_cast<float>(spread);
    for (int y = 0; y < out.rows; ++y) {
        for (int x = 0; x < out.width; ++x) {
            float sum = 0.0f;
            for (int fy = y * os; fy < (y + 1) * os; ++fy)
                for (int fx = x * os; fx < (x + 1) * os; ++fx) {
                    const size_t i = static_cast<size_t>(fy) * static_cast<size_t>(gridWidth) + static_cast<size_t>(fx);
                    sum += std::sqrt(s.inner[i]) - std::sqrt(s.outer[i]);
                }
            const float value = 128.0f + sum * perFine * toByte;
            out.pixels[static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)] =
                static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
        }
    }
}

}  // namespace zv::text

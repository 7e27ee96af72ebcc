// Signed distance fields from anti-aliased coverage, by exact Euclidean distance transforms seeded with each
// edge pixel's sub-pixel offset (estimated from its coverage and gradient). Some ten times quicker than FreeType's
// own distance renderers, and as smooth when magnified.
#pragma once

#include <cstdint>
#include <vector>

namespace zv::text {

struct SdfBitmap;

// Working memory kept between glyphs so that drawing one allocates nothing once it has grown.
struct DistanceFieldScratch {
    std::vector<float> outer, inner, f, z;
    std::vector<int> v;
};

// Coverage (`width` x `rows`, `pitch` bytes a row) drawn at `oversample` times the field's resolution, its
// top-left corner `left` pixels right of and `top` pixels above the pen, becomes a field of distances out to
// `spread` field pixels beyond the outline, encoded as SdfBitmap describes.
void CoverageToDistanceField(const std::uint8_t* coverage, int width, int rows, int pitch, int left, int top,
                             int oversample, int spread, DistanceFieldScratch& scratch, SdfBitmap& out);

}  // namespace zv::text

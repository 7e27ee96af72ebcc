/*
 * Hashes a track's address and takes both the colour pair and the seed from that one number, so
 * equal addresses give equal looks.
 */
#include "ui/common/track_cover_look.h"

#include <array>
#include <cstdint>

#include "ui/widgets/theme.h"

namespace zv::kit {
namespace {

// Sky pairs of the cover families: dusk, tide, ember, violet, dawn, moss.
constexpr std::array<std::array<uint32_t, 2>, 6> kFamilies{{{0xF07A6E, 0x3F8FA8},
                                                            {0x3D7BF2, 0x12304A},
                                                            {0xFF7A45, 0x8A3A2A},
                                                            {0x7A3CF0, 0x3B2A8A},
                                                            {0xF2A03D, 0x3A1F2A},
                                                            {0x4FD29A, 0x16384A}}};

uint32_t Fnv(std::string_view text) {
    uint32_t h = 2166136261u;
    for (const char c : text) {
        // The cast keeps bytes above 127 from being sign-extended where char is signed, which
        // would change the hash.
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

}  // namespace

CoverLook TrackCoverLook(std::string_view address) {
    const uint32_t h = Fnv(address);
    const auto& family = kFamilies[h % kFamilies.size()];
    // A hash of 512 picks pair 512 % 6 = 2 and seed (512 >> 8) | 1 = 3; the seed is never 0.
    return {theme::Rgb(family[0]), theme::Rgb(family[1]), (h >> 8) | 1u};
}

}  // namespace zv::kit

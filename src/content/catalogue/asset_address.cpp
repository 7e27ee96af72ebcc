/*
 * Builds asset keys by plain concatenation, so the address goes into each key exactly as given.
 */
#include "content/catalogue/asset_address.h"

#include <algorithm>

namespace zv::Paddr {
namespace {

std::string Join(std::string_view a, std::string_view b) {
    std::string key;
    key.reserve(a.size() + b.size());
    key.append(a).append(b);
    return key;
}

// Space and the ASCII control blanks (tab to carriage return); any other character counts as content.
bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

std::string Music(std::string_view address) {
    return Join(address, "/music");
}
std::string Chart(std::string_view address, EDifficulty difficulty) {
    // For "s/wintercube" and Invaded the inner Join gives "s/wintercube/" and the outer one
    // "s/wintercube/invaded". A number outside the enum makes LowerName throw.
    return Join(Join(address, "/"), LowerName(difficulty));
}
std::string Cover(std::string_view address) {
    return Join(address, "/cover");
}
std::string Preview(std::string_view address) {
    return Join(address, "/preview");
}
std::string TrackBackground(std::string_view address) {
    return Join("trackBackground/", address);
}

std::string SelectedMusic(std::string_view trackAddress, std::string_view overrideMusicAddress) {
    // all_of is true for an empty range, so an empty override counts as blank too. An override
    // with content is returned as it is, untrimmed.
    const bool blank = std::all_of(overrideMusicAddress.begin(), overrideMusicAddress.end(), IsBlank);
    return blank ? Music(trackAddress) : std::string(overrideMusicAddress);
}

}  // namespace zv::Paddr

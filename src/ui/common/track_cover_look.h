// The drawn cover of a track, one family of sky colours and a seed per track address, so that a track looks the
// same wherever its cover is drawn: in the song list, before and after its play, and when it is unlocked.
#pragma once

#include <string_view>

#include "ui/widgets/cover_art.h"

namespace zv::kit {

[[nodiscard]] CoverLook TrackCoverLook(std::string_view address);

}  // namespace zv::kit

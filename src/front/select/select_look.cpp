/*
 * Passes an address to the shared kit for its cover; the unknown look is constant.
 */
#include "front/select/select_look.h"

#include "ui/common/track_cover_look.h"

namespace zv::front {

kit::CoverLook CoverLookOf(std::string_view address) { return kit::TrackCoverLook(address); }

kit::CoverLook UnknownCoverLook() { return {theme::Rgb(0x2C3866), theme::Rgb(0x070A16), 7}; }

}  // namespace zv::front

// The front screens' shared look: the drawn cover of a track whose picture has not loaded (one family per track,
// from its address), the cover of the special entries, and the difficulty colours of the kit.
#pragma once

#include "content/catalogue/difficulty.h"
#include "ui/widgets/cover_art.h"
#include "ui/widgets/theme.h"

#include <string_view>

namespace zv::front {

[[nodiscard]] kit::CoverLook CoverLookOf(std::string_view address);
[[nodiscard]] kit::CoverLook UnknownCoverLook();
[[nodiscard]] inline Color DifficultyColour(EDifficulty d) {
    const int i = int(d);
    return i >= 0 && i < int(theme::kDifficulty.size()) ? theme::kDifficulty[size_t(i)] : theme::kText;
}

}  // namespace zv::front

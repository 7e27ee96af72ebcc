// Interface texts by key for the front screens, through the interface kit's lookup. Without a translation engine
// (texts that failed to load) every text is empty rather than an error, as the engine's missing keys are.
#pragma once

#include <string>
#include <string_view>

#include "base/text_format.h"

namespace zv {

[[nodiscard]] std::string FrontText(std::string_view key);

// The key's "{0}" pattern filled with the arguments.
template <class... Args>
[[nodiscard]] std::string FrontFormat(std::string_view key, const Args&... args) {
    return FormatText(FrontText(key), args...);
}

}  // namespace zv

// Interface texts by key for the front screens. Without a translation engine (a test, or texts that failed to
// load) every text is empty rather than an error, as the engine's missing keys are.
#pragma once

#include <string>
#include <string_view>

#include "i18n/xlang.h"

namespace zv {

[[nodiscard]] std::string FrontText(std::string_view key);

// The key's "{0}" pattern filled with the arguments.
template <class... Args>
[[nodiscard]] std::string FrontFormat(std::string_view key, const Args&... args) {
    try {
        return i18n::XLang::Lang.Format(key, args...);
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace zv

// Reading the style texts the backend sends (user information, owned lists), for the client's style reader: each
// gives none for a text that names no style, and the caller picks its fallback.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "core/save/player_values.h"
#include "progress/style_id.h"

namespace zv {

// A background by its name (letter case counts) or by its number: its name.
[[nodiscard]] std::optional<std::string> ReadBackgroundStyle(const std::string& text);
// A title id: "AD" + track address, or a title's name.
[[nodiscard]] std::optional<StyleTitle> ReadTitleStyle(const std::string& text);
// Any style id: its kind and its id text.
[[nodiscard]] std::optional<std::pair<EStyleType, std::string>> ReadAnyStyle(const std::string& text);

}  // namespace zv

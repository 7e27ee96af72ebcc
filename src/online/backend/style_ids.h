// The style kinds of titles and backgrounds as the backend names them, and the port through which the
// achievements layer reads style id texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/save/player_values.h"

namespace zv {

// The style kinds as the backend's operations carry them; the same values as the achievements layer's style type,
// which sits above this one and converts by value.
enum class StyleKind { Title = 0, Background = 1, Skin = 2 };

// The lower-case name of the kind, as the wire carries it.
[[nodiscard]] std::string_view StyleTypeWireName(StyleKind type);

// Reads style id texts; implemented above, where the achievement table lives.
class StyleIdReader {
public:
    virtual ~StyleIdReader() = default;
    // A background achievement by its name (letter case counts) or its number; its name, or none.
    [[nodiscard]] virtual std::optional<std::string> Background(const std::string& text) const = 0;
    // A title style from its id text, or none.
    [[nodiscard]] virtual std::optional<StyleTitle> Title(const std::string& text) const = 0;
    // Any style id: its kind and canonical id text, or none.
    [[nodiscard]] virtual std::optional<std::pair<StyleKind, std::string>> Style(const std::string& text) const = 0;
};

}  // namespace zv

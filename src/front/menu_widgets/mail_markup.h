// The markup of texts the backend writes for the player (mail bodies, ban notices): "{username}" for the platform
// display name and "{unix:SECONDS}" for a moment shown as the device's short date and short time.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "front/menu_widgets/device_culture.h"

namespace zv {

struct MailMarkupContext {
    std::string displayName = "TESTER";
    DeviceCulture culture;
    std::function<std::int64_t(std::int64_t)> offsetAt;  // the zone offset at a UTC instant; none: the device's
};

// Expands the markup. A "{unix:" with no closing "}" or no number before it stays as written.
[[nodiscard]] std::string ParseMailMarkup(std::string_view text, const MailMarkupContext& context);

// With the current platform player's name and the device's culture and zone (Mailbox::Parse).
[[nodiscard]] std::string ExpandMailMarkup(std::string_view text);

}  // namespace zv

// The game's families: Jura for headings, labels and figures, Inter for prose, Noto Sans CJK behind both.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/text/text_style.h"

namespace zv::text {

class FontCollection;

struct StandardFamilies {
    FamilyId heading = 0;  // Jura
    FamilyId prose = 0;    // Inter
    FamilyId cjk = 0;      // Noto Sans CJK
};

// The bytes of a font file named like "Inter-Regular.otf", or nothing when it is missing.
using FontFileReader = std::function<std::optional<std::string>(std::string_view fileName)>;

// Adds the faces and families from `read`. A missing bold or italic file is faked; a missing regular one is an
// error, as is a file that is no font.
[[nodiscard]] std::variant<StandardFamilies, std::string> LoadStandardFamilies(FontCollection& fonts,
                                                                               const FontFileReader& read);

// Reads the files where Debian's fonts-inter, fonts-jura and fonts-noto-cjk put them (or below `root`).
[[nodiscard]] FontFileReader SystemFontReader(std::string root = "/usr/share/fonts/opentype");

}  // namespace zv::text

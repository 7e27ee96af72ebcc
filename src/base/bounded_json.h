// Reads JSON that comes from outside the program (servers, files) within fixed limits, so that hostile text costs
// bounded time and memory: nesting depth, members of one object and total size are capped before the document is
// built. Insertion-ordered objects look members up linearly, which without a cap would make parsing quadratic.
#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace zv {

struct JsonLimits {
    std::size_t maxBytes = std::size_t(16) << 20;
    int maxDepth = 64;
    std::size_t maxMembersPerObject = 20000;
    std::size_t maxElementsPerArray = 1000000;
};

// Parses `text` into `out`. Returns nothing on success, or the reason it was refused (a syntax error with its
// position, or the limit that was passed); `out` is then unchanged.
[[nodiscard]] std::optional<std::string> ParseBoundedJson(std::string_view text, nlohmann::ordered_json& out,
                                                          const JsonLimits& limits = {});

}  // namespace zv

// Small helpers for the chart tests: parse a text, or get the text of the error it fails with.
#pragma once

#include "base/game_exception.h"
#include "content/chart/chart.h"
#include "content/chart/parsa_zorv.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zv {

struct ErrorCase {
    const char* text;
    const char* error;  // none: the text parses
};

}  // namespace zv

namespace zv::testing {

inline std::unique_ptr<ParsaZorv> Parse(std::string_view text) {
    auto parser = std::make_unique<ParsaZorv>();
    parser->Execute(text);
    return parser;
}

// The message of the GameSystemException the text fails with, or nothing when it parses.
inline std::optional<std::string> ErrorOf(std::string_view text) {
    ParsaZorv parser;
    try {
        parser.Execute(text);
    } catch (const GameSystemException& error) {
        return std::string(error.what());
    }
    return std::nullopt;
}

}  // namespace zv::testing

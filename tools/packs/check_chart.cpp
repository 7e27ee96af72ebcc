/*
 * Runs a fresh ParsaZorv over one chart text and reduces the outcome to printed lines with an exit
 * code, or to a single optional string. Both functions catch only GameSystemException, so any
 * other exception passes on to the caller. The warnings are read only once Execute has returned
 * normally.
 */
#include "check_chart.h"

#include <fmt/format.h>

#include <optional>
#include <ostream>

#include "base/durable_file.h"
#include "base/game_exception.h"
#include "content/chart/parsa_zorv.h"

namespace zv::packs {

int CheckChart(const std::string& path, std::ostream& out) {
    const std::optional<std::string> text = ReadWholeFile(path);
    if (!text) {
        out << fmt::format("Error: cannot read {}", path) << '\n';
        return 1;
    }
    // Declared outside the try block so that the handler can still ask it for PlaceString after
    // Execute has thrown.
    ParsaZorv parser;
    try {
        parser.Execute(*text);
    } catch (const GameSystemException& error) {
        // A few rules of the format fail without a text of their own; the line still tells where.
        const std::string_view message = error.what();
        out << (message.empty() ? fmt::format("Error: chart refused at {}", parser.PlaceString())
                                : std::string(message))
            << '\n';
        return 1;
    }
    for (const std::string& warning : parser.warnings) out << warning << '\n';
    return 0;
}

std::optional<std::string> FirstChartFault(const std::string& text) {
    ParsaZorv parser;
    try {
        parser.Execute(text);
    } catch (const GameSystemException& error) {
        const std::string_view message = error.what();
        return message.empty() ? fmt::format("Error: chart refused at {}", parser.PlaceString()) : std::string(message);
    }
    // Only the first warning is returned: a text with three warnings gives one string here and
    // three lines in CheckChart.
    if (!parser.warnings.empty()) return parser.warnings.front();
    return std::nullopt;
}

}  // namespace zv::packs

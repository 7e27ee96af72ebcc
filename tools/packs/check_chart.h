// `zorvane-packs check-chart FILE`: parses one chart text and prints the parser's warnings, one a line, on
// standard output (exit 0), or its error text alone (exit 1).
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

namespace zv::packs {

// The exit code; `out` gets the warnings or the error.
int CheckChart(const std::string& path, std::ostream& out);

// The parser's error, or its first warning, for a chart text; nothing when the chart is clean. The content
// build refuses a chart with either.
[[nodiscard]] std::optional<std::string> FirstChartFault(const std::string& text);

}  // namespace zv::packs

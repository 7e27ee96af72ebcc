// `zorvane-packs check-chart FILE`: parses one chart text and prints the parser's warnings, one a line, on
// standard output (exit 0), or its error text alone (exit 1).
#pragma once

#include <iosfwd>
#include <string>

namespace zv::packs {

// The exit code; `out` gets the warnings or the error.
int CheckChart(const std::string& path, std::ostream& out);

}  // namespace zv::packs

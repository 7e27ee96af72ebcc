// The vocabulary of chart texts: every command name and the object that runs it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace zv {

class Parsa;

// Adds the 33 command names to a parser's command table.
void AddChartCommands(std::map<std::string, std::unique_ptr<Parsa>, std::less<>>& driver);

}  // namespace zv

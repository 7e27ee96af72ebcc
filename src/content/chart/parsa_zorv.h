// The chart parser: turns a chart text into a Chart and a list of warnings. A text is lines of comma-separated
// fields; blanks (space, tab, carriage return) are removed everywhere first. A line whose first field is empty or
// exactly "#" is a comment; a line whose last field is exactly "#" goes on in the next line. The first field of
// a statement names its command, the rest are its arguments. After the last statement the chart checks run and
// may add warnings. Any text ends in a chart or a ParsaZorvException (or, where a command's rule says so, a plain
// GameSystemException), in time and memory that grow with the text.
//
//     ParsaZorv parser;
//     parser.Execute(text);              // throws on an error
//     std::unique_ptr<Chart> chart = std::move(parser.chart);
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

class Chart;
class SnakeEventGroup;
class Parsa;
class BaseLinter;

class ParsaZorv {
public:
    ParsaZorv();
    ~ParsaZorv();
    ParsaZorv(const ParsaZorv&) = delete;
    ParsaZorv& operator=(const ParsaZorv&) = delete;

    // Parses the whole text into `chart`. A parser is used for one text.
    void Execute(std::string_view code);

    // "line N", N the number of the last line taken: the last line of the statement being run.
    [[nodiscard]] std::string PlaceString() const;

    std::unique_ptr<Chart> chart;                   // the parser's until the caller takes it
    std::shared_ptr<SnakeEventGroup> currentGroup;  // the snake open between BeginSnake and EndSnake
    int pulseOffset = 0;                            // added to the tick of every note; set by beat shifts
    std::vector<std::string> warnings;              // commands' warnings in text order, then the checks'
    int row = 0;                                    // lines taken so far
    std::map<std::string, std::unique_ptr<Parsa>, std::less<>> driver;  // command names, case-sensitive
    std::vector<std::unique_ptr<BaseLinter>> linters;

private:
    void RunStatement(std::vector<std::string_view>& fields);
};

}  // namespace zv

/*
 * Turns chart text into commands run against the parser's own state. The text is stripped of
 * blanks and cut into lines and fields, which collect until a statement ends; its first field then
 * picks a command from the driver, and the rest pass through Parsa::Run, which checks their count
 * before they are read. The constructor sets up commands and linters, and the linters run only
 * once the whole text has been taken. A throw at any point ends the parse.
 */
#include "content/chart/parsa_zorv.h"

#include <fmt/format.h>

#include <limits>

#include "base/game_exception.h"
#include "content/chart/chart.h"
#include "content/chart/chart_commands.h"
#include "content/chart/chart_linters.h"
#include "content/chart/parsa.h"
#include "content/chart/snake_event_group.h"

namespace zv {
namespace {

// The newline is left out on purpose: it must survive the stripping to separate the lines.
bool IsBlank(char c) {
    return c == '\r' || c == ' ' || c == '\t';
}

// Splits a line at every comma; empty fields stay fields.
void SplitFields(std::string_view line, std::vector<std::string_view>& fields) {
    // The line "a,,b" gives "a", "" and "b", and an empty line gives one empty field. There is
    // thus at least one field, which the calls of front and back in Execute rely on.
    fields.clear();
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return;
        }
        fields.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
}

}  // namespace

// The order of the linters is the order in which their warnings follow those of the commands.
ParsaZorv::ParsaZorv() : chart(std::make_unique<Chart>()) {
    AddChartCommands(driver);
    linters.push_back(std::make_unique<NoteSpaceLinter>());
    linters.push_back(std::make_unique<IsolatedSnakeSubLinter>());
    linters.push_back(std::make_unique<NoteTimeLinter>());
}

ParsaZorv::~ParsaZorv() = default;

std::string ParsaZorv::PlaceString() const {
    return fmt::format("line {}", row);
}

void ParsaZorv::Execute(std::string_view code) {
    if (!chart) throw GameSystemException("the parser's chart has been taken; a parser reads one text");
    // Line numbers are 32-bit; a text that long is no chart.
    if (code.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw ParsaZorvException("Error: PA0001 chart text too long");
    }
    // The fields are views into this string, and pending keeps them across lines, so it must not
    // change once splitting begins. Blanks go from inside fields too: "a b" becomes "ab".
    std::string text;
    text.reserve(code.size());
    for (const char c : code) {
        if (!IsBlank(c)) text.push_back(c);
    }

    std::vector<std::string_view> pending;
    std::vector<std::string_view> fields;
    const std::string_view all(text);
    std::size_t start = 0;
    bool linesLeft = true;
    while (linesLeft) {
        const std::size_t end = all.find('\n', start);
        std::string_view line;
        if (end == std::string_view::npos) {
            line = all.substr(start);
            linesLeft = false;
        } else {
            line = all.substr(start, end - start);
            start = end + 1;
        }
        // Comments and empty lines count as well, so the row matches the line number in the given
        // text.
        row += 1;
        SplitFields(line, fields);
        // Tested before the continuation mark, so a comment that ends in ",#" continues nothing.
        // Pending fields are untouched, which lets a comment stand between the lines of one
        // statement.
        if (fields.front().empty() || fields.front() == "#") continue;  // a comment
        if (fields.back() == "#") {                                     // goes on in the next line
            // The closing "#" is dropped: "X,1,#" followed by "2" runs as the statement X with
            // arguments 1 and 2.
            pending.insert(pending.end(), fields.begin(), fields.end() - 1);
            continue;
        }
        pending.insert(pending.end(), fields.begin(), fields.end());
        RunStatement(pending);
        pending.clear();
    }
    // Fields are left over only when the text ended before a continued statement was completed.
    if (!pending.empty()) throw ParsaZorvException("Error: PA0005 Expected more statements after ,#");

    for (const std::unique_ptr<BaseLinter>& linter : linters) linter->Lint(*this);
}

void ParsaZorv::RunStatement(std::vector<std::string_view>& fields) {
    const auto command = driver.find(fields.front());
    if (command == driver.end()) {
        throw ParsaZorvException(
            fmt::format("Error: PA0004 unrecognized command {} at {}", fields.front(), PlaceString()));
    }
    command->second->Run(*this, std::span<const std::string_view>(fields).subspan(1));
}

// The count check must come first, because TypedParsa indexes the arguments by position without a
// check of its own.
void Parsa::Run(ParsaZorv& context, std::span<const std::string_view> args) {
    if (static_cast<int>(args.size()) != Narg()) throw ParsaZorvException::ArgumentCountError(context, Name());
    Call(context, args);
}

ParsaZorvException Parsa::LiteralTypeError(std::string_view wanted, std::string_view text) const {
    return ParsaZorvException(fmt::format(
        "Error: PA0003 literal type error in command {}. Wanted literal of type {}, got {}.", Name(), wanted, text));
}

}  // namespace zv

/*
 * Turns comma-separated text into a map from address to named floats. LoadSongData fetches the
 * text and LoadSongText cuts it into lines and cells, taking column names from the first line and
 * passing the other cells through ParseTableFloat. GetSongData then hands out copies of the rows.
 */
#include "collection/skins/song_data_handler.h"

#include <charconv>
#include <vector>

#include "base/log.h"

namespace zv {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Quotes have no special meaning. Empty cells are kept: "a,,b" gives three cells and an empty line
// gives one.
std::vector<std::string> SplitCells(std::string_view line) {
    std::vector<std::string> cells;
    size_t start = 0;
    while (true) {
        const size_t comma = line.find(',', start);
        // Without a further comma the count is larger than what remains, and substr cuts it to the
        // end of the line.
        cells.emplace_back(line.substr(start, comma - start));
        if (comma == std::string_view::npos) return cells;
        start = comma + 1;
    }
}

// The next line and what follows it; a line ends at "\n", "\r" or "\r\n".
std::string_view NextLine(std::string_view& text) {
    const size_t end = text.find_first_of("\r\n");
    const std::string_view line = text.substr(0, end);
    if (end == std::string_view::npos) {
        text = {};
    } else {
        text.remove_prefix(end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1));
    }
    return line;
}

}  // namespace

std::optional<float> ParseTableFloat(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    // from_chars ignores the locale but takes no plus sign; infinities and NaN are no table values.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    // from_chars would accept "inf" and "nan"; this character check turns them away first.
    if (text.empty() || text.find_first_not_of("+-.0123456789eE") != std::string_view::npos) return std::nullopt;
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // The whole text must be used up: "1.2.3" stops at the second point and gives none, as does a
    // number out of float range.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

void SongDataHandler::LoadSongData(const std::string& path, const ResourceReader& read) {
    const std::optional<std::string> text = read ? read(path) : std::nullopt;
    if (!text) {
        log::Error("Resource not found: {}", path);
        return;
    }
    LoadSongText(*text);
}

void SongDataHandler::LoadSongText(std::string_view text) {
    if (text.empty()) return;
    const std::vector<std::string> header = SplitCells(NextLine(text));
    while (!text.empty()) {
        const std::vector<std::string> cells = SplitCells(NextLine(text));
        // A blank line counts as one cell, so under a header of several columns it is skipped here
        // with a warning.
        if (cells.size() != header.size()) {
            log::Warning("Mismatched number of columns in row.");
            continue;
        }
        Row row;
        // Cell 0 is the row's address, so values start at 1. A cell that fails to parse leaves its
        // column out of the row.
        for (size_t i = 1; i < cells.size(); ++i) {
            if (const std::optional<float> value = ParseTableFloat(cells[i])) {
                row[header[i]] = *value;
            } else {
                log::Warning("Could not parse value '{}' for column '{}' in row with address '{}'.", cells[i], header[i],
                             cells[0]);
            }
        }
        // A repeated address replaces the whole earlier row, also one from a previous load;
        // columns are not merged.
        songData[cells[0]] = std::move(row);
    }
}

std::optional<SongDataHandler::Row> SongDataHandler::GetSongData(const std::string& address) const {
    const auto found = songData.find(address);
    if (found == songData.end()) {
        log::Warning("No data found for address '{}'.", address);
        return std::nullopt;
    }
    return found->second;
}

}  // namespace zv

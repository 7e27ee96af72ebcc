/*
 * Turns a delimited table into language codes and words for a Translator. Both entry points take
 * the non-empty lines from the translator's file helper and cut the first one with
 * ExtractLanguages. DetectLanguages stops there, while ImportFromCSV finds the position of the
 * wanted code, cuts the later non-comment lines with SplitLine and adds the key cell together with
 * the cell of that column. Nothing is kept here between calls; the results go into the translator.
 */
#include "i18n/csv_io.h"

#include <fmt/format.h>

#include "base/log.h"
#include "i18n/file_helper.h"
#include "i18n/translation_error.h"
#include "i18n/translator.h"

namespace zv::i18n {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string Join(const std::vector<std::string>& cells, std::string_view glue) {
    std::string out;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) out += glue;
        out += cells[i];
    }
    return out;
}

}  // namespace

bool CsvIO::IsComment(std::string_view line, char delimiter) {
    return !line.empty() && line.front() == '#' && line.back() == delimiter;
}

std::vector<std::string> CsvIO::ExtractLanguages(std::string_view line, char delimiter) {
    std::vector<std::string> codes;
    std::size_t start = 0;
    // The bound is inclusive because start equals the size after a trailing delimiter. That pass
    // sees an empty cell, which is dropped, and the next start lies past the end.
    while (start <= line.size()) {
        std::size_t end = line.find(delimiter, start);
        if (end == std::string_view::npos) end = line.size();
        std::string_view cell = line.substr(start, end - start);
        const auto trimmed = [](char c) { return IsBlank(c) || c == '"'; };
        while (!cell.empty() && trimmed(cell.front())) cell.remove_prefix(1);
        while (!cell.empty() && trimmed(cell.back())) cell.remove_suffix(1);
        if (!cell.empty()) codes.emplace_back(cell);
        start = end + 1;
    }
    return codes;
}

std::vector<std::string> CsvIO::SplitLine(std::string_view line, char delimiter) {
    std::vector<std::string> cells;
    std::size_t at = 0;
    const std::size_t n = line.size();
    while (at < n) {
        while (at < n && IsBlank(line[at]) && line[at] != delimiter) ++at;  // a tab may be the delimiter
        if (at >= n) break;                                                 // only blanks left: no cell
        if (line[at] == delimiter) {
            cells.emplace_back();
            ++at;
            continue;
        }
        // An unquoted cell has lost its leading blanks but keeps its trailing ones, and a quote
        // further inside it is plain text.
        if (line[at] != '"') {
            const std::size_t end = line.find(delimiter, at);
            if (end == std::string_view::npos) {
                cells.emplace_back(line.substr(at));
                break;
            }
            cells.emplace_back(line.substr(at, end - at));
            at = end + 1;
            continue;
        }
        // A quoted cell: "" inside is one quote; after the closing quote the rest up to the next delimiter is lost.
        ++at;
        std::string cell;
        bool closed = false;
        while (at < n) {
            if (line[at] == '"') {
                if (at + 1 < n && line[at + 1] == '"') {
                    cell += '"';
                    at += 2;
                    continue;
                }
                closed = true;
                ++at;
                break;
            }
            cell += line[at++];
        }
        // An unclosed quote has taken the rest of the line, delimiters included, so there is
        // nothing left to search. The line a,"" gives one cell, while a,"",b gives three.
        const std::size_t next = closed ? line.find(delimiter, at) : std::string_view::npos;
        if (next == std::string_view::npos) {
            if (!cell.empty()) cells.push_back(std::move(cell));  // the line's last cell counts only when not empty
            break;
        }
        cells.push_back(std::move(cell));
        at = next + 1;
    }
    return cells;
}

void CsvIO::DetectLanguages(Translator& translator, const std::string& file, char delimiter) {
    try {
        const std::vector<std::string> lines = translator.Files().ReadLines(file);
        if (lines.empty()) throw TranslationError("Empty language file");
        const auto languages = translator.Languages();
        for (const std::string& code : ExtractLanguages(lines.front(), delimiter)) {
            // A code already in the table keeps its present value instead of being mapped to
            // itself.
            if (!languages->ContainsKey(code)) languages->Set(code, code);
        }
    } catch (const std::exception& e) {
        log::Info("Error loading the CSV file. Details:");
        log::Error("{}", e.what());
        throw;
    }
}

void CsvIO::ImportFromCSV(Translator& translator, const std::string& file, char delimiter, std::string_view lang) {
    const std::vector<std::string> lines = translator.Files().ReadLines(file);
    if (lines.empty()) throw ValidationException("Empty language file");
    const std::vector<std::string> codes = ExtractLanguages(lines.front(), delimiter);
    std::size_t column = 0;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (codes[i] == lang) {
            // Cell 0 of a row is its key, hence the added one; 0 is left to mean "not found".
            // ExtractLanguages drops empty cells, so the header cell above the keys must be blank:
            // from ,zh,en the codes are zh and en, and en gets column 2.
            column = i + 1;
            break;
        }
    }
    if (column == 0) throw ValidationException("Language not found: " + std::string(lang));
    for (std::size_t row = 1; row < lines.size(); ++row) {
        const std::string& line = lines[row];
        if (line.empty() || IsComment(line, delimiter)) continue;
        std::vector<std::string> cells = SplitLine(line, delimiter);
        // The number counts non-empty lines, header included, because ReadLines drops the others.
        // Words from earlier rows stay in the translator when this throws.
        if (cells.empty()) throw TranslationError(fmt::format("Row {} of {} has no cell", row + 1, file));
        if (column >= cells.size()) {
            log::Warning("Out of bounds: {} {}", cells[0], Join(cells, ";"));
            continue;
        }
        translator.AddWord(std::move(cells[0]), cells[column]);
    }
    // Set only after the last row, so an import that throws leaves these four fields as they were.
    translator.langCulture = std::string(lang);
    translator.langTitle = std::string(lang);
    translator.langName = file;
    translator.langFile = file;
}

}  // namespace zv::i18n

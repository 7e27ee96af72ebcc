// The CSV translation table: one row per text key, one column per language, a header naming the languages.
// The reader keeps the table's long-standing quirks, which shipped files rely on: the header is cut with no regard to
// quotes, an empty last cell is no cell, and a "#" line counts as a comment only when it ends with the delimiter.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zv::i18n {

class Translator;

struct CsvIO {
    // Adds every language of the file's header to the translator's language table, each code mapping to itself.
    static void DetectLanguages(Translator& translator, const std::string& file, char delimiter);
    // Adds the words of one language to the translator's current word table and names it as the loaded language.
    // Throws ValidationException for an empty file or a language the header lacks, TranslationError for a row
    // without any cell; a row too short for the column is skipped with the warning "Out of bounds: ...".
    static void ImportFromCSV(Translator& translator, const std::string& file, char delimiter, std::string_view lang);

    // The header's codes in order: cells trimmed of blanks and double quotes, empty ones dropped.
    [[nodiscard]] static std::vector<std::string> ExtractLanguages(std::string_view line, char delimiter);
    [[nodiscard]] static std::vector<std::string> SplitLine(std::string_view line, char delimiter);
    [[nodiscard]] static bool IsComment(std::string_view line, char delimiter);
};

}  // namespace zv::i18n

// Reads the pieces of a story script: tokens, lines, paragraphs and numbers, over decoded code points.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zv::story {

// Decodes UTF-8 and drops every carriage return. Throws ScriptError on bytes that are not UTF-8.
[[nodiscard]] std::u32string DecodeScript(std::string_view utf8);
[[nodiscard]] std::string EncodeUtf8(std::u32string_view text);
// Length in UTF-16 units, the unit the text timings count in.
[[nodiscard]] int Utf16Length(std::u32string_view text);
[[nodiscard]] int Utf16Length(std::string_view utf8);
// The longest prefix of at most `units` UTF-16 units that does not split a character.
[[nodiscard]] std::string Utf16Prefix(std::string_view utf8, int units);
// Unicode white space: spaces, line and paragraph breaks, tabs, U+0085, no-break and ideographic spaces.
[[nodiscard]] bool IsScriptWhiteSpace(char32_t c);

class ScriptReader {
public:
    explicit ScriptReader(std::u32string_view text) : text_(text) {}

    void SkipWhiteSpaces();
    // None at the end of the text.
    [[nodiscard]] std::optional<std::u32string> NextToken();
    // To the next line feed, not including it; may be empty.
    [[nodiscard]] std::u32string NextLine();
    // To a blank line or a line feed that ends the text; inner line feeds stay. Stops on that line feed.
    [[nodiscard]] std::u32string NextBigLine();

    [[nodiscard]] std::size_t Position() const { return position_; }
    // 1-based line of the read position, for error texts.
    [[nodiscard]] int Line() const;

private:
    std::u32string_view text_;
    std::size_t position_ = 0;
};

// A decimal number as the scripts write it: full stop as decimal point, sign before or after, parentheses for
// negative, exponent, currency sign, commas as thousands marks (skipped, so 1,5 reads 15). None when malformed
// or not finite.
[[nodiscard]] std::optional<float> ReadScriptNumber(std::u32string_view token);
// Decimal digits with an optional sign, within 32 bits.
[[nodiscard]] std::optional<int> ReadScriptInteger(std::u32string_view token);

}  // namespace zv::story

/*
 * Decodes script text to code points, cuts it into words, lines and paragraphs, and reads its
 * numbers. DecodeScript checks the UTF-8 and drops carriage returns, so the cutting methods need
 * to know only the line feed. Those methods share one position that moves forward only, and each
 * skips white space, line breaks included, before it starts. The number readers return none on a
 * bad form and leave the error text to the caller.
 */
#include "story/player/script_reader.h"

#include "story/player/script_error.h"

#include <charconv>
#include <cmath>

namespace zv::story {

namespace {

constexpr char32_t kLineFeed = U'\n';
constexpr char32_t kCurrencySign = U'\u00A4';  // the culture-neutral one

}  // namespace

std::u32string DecodeScript(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        int extra = 0;
        char32_t c = 0;
        // The smallest code point allowed for this sequence length. It refuses overlong forms: C0
        // AF decodes to 0x2F, which is below 0x80.
        char32_t least = 0;
        if (lead < 0x80) {
            c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, c = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, c = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, c = lead & 0x07, least = 0x10000;
        } else {
            throw ScriptError("The script is not UTF-8 text (byte " + std::to_string(i) + ").");
        }
        // Must come before the loop below, which reads that many bytes past the lead.
        if (i + static_cast<std::size_t>(extra) >= utf8.size()) {
            throw ScriptError("The script is not UTF-8 text (cut off at byte " + std::to_string(i) + ").");
        }
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) {
                throw ScriptError("The script is not UTF-8 text (byte " + std::to_string(i + k) + ").");
            }
            // Each following byte adds six bits: E9 BB 98 goes 0x9, 0x27B, 0x9ED8.
            c = (c << 6) | (next & 0x3F);
        }
        // Refuses overlong forms, values past the end of Unicode and surrogate halves, which UTF-8
        // may not carry.
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            throw ScriptError("The script is not UTF-8 text (byte " + std::to_string(i) + ").");
        }
        i += extra + 1;
        // Without this, a blank line in a file with CR LF endings would not show as two line feeds
        // in a row, and NextBigLine would run past it.
        if (c != U'\r') out.push_back(c);
    }
    return out;
}

// Makes no checks of its own; it relies on valid code points such as DecodeScript gives.
std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

int Utf16Length(std::u32string_view text) {
    int units = 0;
    for (const char32_t c : text) units += c > 0xFFFF ? 2 : 1;
    return units;
}

// Counts without decoding: following bytes add nothing, a four-byte lead adds two for its
// surrogate pair, any other byte adds one.
int Utf16Length(std::string_view utf8) {
    int units = 0;
    for (const char b : utf8) {
        const auto byte = static_cast<unsigned char>(b);
        if ((byte & 0xC0) != 0x80) units += (byte & 0xF8) == 0xF0 ? 2 : 1;
    }
    return units;
}

// Gives the longest start of the text that fits in the units and never splits a character. For
// "a", an emoji and "b" with 2 units the result is "a", as the emoji would bring the count to 3.
// Zero or fewer units give an empty string.
std::string Utf16Prefix(std::string_view utf8, int units) {
    std::size_t end = 0;
    int taken = 0;
    while (end < utf8.size()) {
        const auto byte = static_cast<unsigned char>(utf8[end]);
        const int width = byte < 0x80 ? 1 : (byte & 0xE0) == 0xC0 ? 2 : (byte & 0xF0) == 0xE0 ? 3 : 4;
        const int cost = width == 4 ? 2 : 1;
        if (taken + cost > units) break;
        taken += cost;
        end += static_cast<std::size_t>(width);
    }
    // The width comes from the lead byte alone, so a sequence cut short at the end could carry the
    // index past the text.
    return std::string(utf8.substr(0, std::min(end, utf8.size())));
}

// Includes the no-break and the ideographic space, so full-width spaces also part words.
bool IsScriptWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

void ScriptReader::SkipWhiteSpaces() {
    while (position_ < text_.size() && IsScriptWhiteSpace(text_[position_])) ++position_;
}

std::optional<std::u32string> ScriptReader::NextToken() {
    SkipWhiteSpaces();
    const std::size_t start = position_;
    while (position_ < text_.size() && !IsScriptWhiteSpace(text_[position_])) ++position_;
    // Happens only at the end of the text, as the white space was already skipped.
    if (position_ == start) return std::nullopt;
    return std::u32string(text_.substr(start, position_ - start));
}

// Leaves the line feed unread and keeps trailing spaces. If the current line has nothing left, the
// skip moves on to the next line with text.
std::u32string ScriptReader::NextLine() {
    SkipWhiteSpaces();
    const std::size_t start = position_;
    while (position_ < text_.size() && text_[position_] != kLineFeed) ++position_;
    return std::u32string(text_.substr(start, position_ - start));
}

// Ends at a line feed followed by another one or by the end of the text; single line feeds stay
// inside. "a", "b", an empty line and "c" give "a" and "b" with the break between them. A line
// holding only spaces does not end the paragraph.
std::u32string ScriptReader::NextBigLine() {
    SkipWhiteSpaces();
    const std::size_t start = position_;
    while (position_ < text_.size()) {
        if (text_[position_] == kLineFeed &&
            (position_ + 1 == text_.size() || text_[position_ + 1] == kLineFeed)) {
            break;
        }
        ++position_;
    }
    return std::u32string(text_.substr(start, position_ - start));
}

// Counts from 1 and goes over the text from its start on each call.
int ScriptReader::Line() const {
    int line = 1;
    for (std::size_t i = 0; i < position_ && i < text_.size(); ++i) line += text_[i] == kLineFeed ? 1 : 0;
    return line;
}

// Accepts brackets for a negative, a sign or currency sign at either end, commas, a decimal point
// and an exponent: "(1,234.5)" is -1234.5. The outer marks are peeled off first, then the rest is
// copied into a plain form for from_chars.
std::optional<float> ReadScriptNumber(std::u32string_view s) {
    bool negative = false;
    bool signSeen = false;
    if (s.size() >= 2 && s.front() == U'(' && s.back() == U')') {
        // Brackets count as the sign, so "(-5)" finds its minus not taken and no digits, and gives
        // none.
        negative = true, signSeen = true;
        s = s.substr(1, s.size() - 2);
    }
    const auto takeSign = [&](char32_t c) {
        if (signSeen || (c != U'+' && c != U'-')) return false;
        signSeen = true;
        negative = c == U'-';
        return true;
    };
    bool currencySeen = false;
    const auto takeCurrency = [&](char32_t c) {
        if (currencySeen || c != kCurrencySign) return false;
        currencySeen = true;
        return true;
    };
    // Two rounds allow a sign and a currency sign in either order. The flags are shared with the
    // trailing pass, so "5-" is -5 but "-5-" is refused.
    for (int k = 0; k < 2 && !s.empty(); ++k) {
        if (takeCurrency(s.front()) || takeSign(s.front())) s.remove_prefix(1);
    }
    for (int k = 0; k < 2 && !s.empty(); ++k) {
        if (takeCurrency(s.back()) || takeSign(s.back())) s.remove_suffix(1);
    }

    std::string cleaned;
    std::size_t i = 0;
    int digits = 0;
    // Commas are dropped wherever they stand after a digit, without a check of the grouping: "1,5"
    // reads as 15.
    for (; i < s.size() && ((s[i] >= U'0' && s[i] <= U'9') || (s[i] == U',' && digits > 0)); ++i) {
        if (s[i] != U',') cleaned.push_back(static_cast<char>(s[i])), ++digits;
    }
    if (i < s.size() && s[i] == U'.') {
        cleaned.push_back('.');
        for (++i; i < s.size() && s[i] >= U'0' && s[i] <= U'9'; ++i) cleaned.push_back(static_cast<char>(s[i])), ++digits;
    }
    // Digits on either side of the point are enough, so "5." and ".5" pass and "." does not.
    if (digits == 0) return std::nullopt;
    if (i < s.size() && (s[i] == U'e' || s[i] == U'E')) {
        cleaned.push_back('e');
        ++i;
        if (i < s.size() && (s[i] == U'+' || s[i] == U'-')) cleaned.push_back(static_cast<char>(s[i++]));
        int exponentDigits = 0;
        for (; i < s.size() && s[i] >= U'0' && s[i] <= U'9'; ++i) cleaned.push_back(static_cast<char>(s[i])), ++exponentDigits;
        if (exponentDigits == 0) return std::nullopt;
    }
    // Anything left over spoils the whole word, as in "3s".
    if (i != s.size()) return std::nullopt;

    float value = 0;
    const auto [end, error] = std::from_chars(cleaned.data(), cleaned.data() + cleaned.size(), value);
    // The same code reports both too large and too small, so the exponent's sign decides: "1e60"
    // gives none, "1e-60" gives zero.
    if (error == std::errc::result_out_of_range) {
        // Too small to show is zero; too large has no meaning as a time or volume.
        if (cleaned.find("e-") == std::string::npos) return std::nullopt;
        value = 0;
    } else if (error != std::errc() || end != cleaned.data() + cleaned.size()) {
        return std::nullopt;
    }
    if (!std::isfinite(value)) return std::nullopt;
    return negative ? -value : value;
}

std::optional<int> ReadScriptInteger(std::u32string_view s) {
    std::string ascii;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char32_t c = s[i];
        const bool sign = i == 0 && (c == U'+' || c == U'-');
        if (!sign && (c < U'0' || c > U'9')) return std::nullopt;
        // The plus is left out because from_chars does not accept one; a minus is passed on.
        if (!(i == 0 && c == U'+')) ascii.push_back(static_cast<char>(c));
    }
    int value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // Covers a lone sign and values that do not fit an int.
    if (ascii.empty() || error != std::errc() || end != ascii.data() + ascii.size()) return std::nullopt;
    return value;
}

}  // namespace zv::story

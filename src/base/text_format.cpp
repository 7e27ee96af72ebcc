/*
 * Walks a pattern once from left to right, copying plain text and putting rendered arguments in
 * place of placeholders. ReadPlaceholder parses what follows an opening brace and returns the
 * index, alignment, spec and end position, or nothing. Render then picks the formatting by the
 * argument's kind, and padding is added last. No step reports an error: an unreadable placeholder
 * is copied, and a spec that does not apply falls back to the plain form of the value.
 */
#include "base/text_format.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace zv {
namespace {

// Bounds that keep a hostile pattern from asking for huge texts.
constexpr int kMaxIndexDigits = 6;
constexpr int kMaxAlignment = 1000;
constexpr int kMaxPrecision = 30;

struct Placeholder {
    std::size_t index = 0;
    int alignment = 0;
    // A view into the pattern, valid only while the pattern's text lives.
    std::string_view spec;
    std::size_t end = 0;  // position just after the closing brace
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

void SkipBlanks(std::string_view s, std::size_t& at) {
    while (at < s.size() && s[at] == ' ') ++at;
}

// Reads at most one digit past the limit, enough to see that a number is too long: with a limit of
// 2, "123" is refused. `at` has moved by then, so callers give up rather than read on. Limits must
// stay at 9 or below for the value to fit an int, as the result of from_chars is not checked.
std::optional<int> ReadNumber(std::string_view s, std::size_t& at, int maxDigits) {
    const std::size_t start = at;
    while (at < s.size() && IsDigit(s[at]) && int(at - start) <= maxDigits) ++at;
    if (at == start || int(at - start) > maxDigits) return std::nullopt;
    int value = 0;
    std::from_chars(s.data() + start, s.data() + at, value);
    return value;
}

// Reads the placeholder that opens at `open`; nothing when it is not well formed.
std::optional<Placeholder> ReadPlaceholder(std::string_view s, std::size_t open) {
    Placeholder p;
    std::size_t at = open + 1;
    SkipBlanks(s, at);
    const auto index = ReadNumber(s, at, kMaxIndexDigits);
    if (!index) return std::nullopt;
    p.index = std::size_t(*index);
    SkipBlanks(s, at);
    if (at < s.size() && s[at] == ',') {
        ++at;
        SkipBlanks(s, at);
        bool negative = false;
        if (at < s.size() && s[at] == '-') {
            negative = true;
            ++at;
        }
        const auto width = ReadNumber(s, at, 4);
        if (!width || *width > kMaxAlignment) return std::nullopt;
        p.alignment = negative ? -*width : *width;
        SkipBlanks(s, at);
    }
    if (at < s.size() && s[at] == ':') {
        const std::size_t close = s.find('}', at + 1);
        if (close == std::string_view::npos) return std::nullopt;
        p.spec = s.substr(at + 1, close - at - 1);
        // An opening brace in the spec means that the closing one found belongs to a later
        // placeholder, as in "{0:D2 {1}".
        if (p.spec.find('{') != std::string_view::npos) return std::nullopt;
        p.end = close + 1;
        return p;
    }
    if (at >= s.size() || s[at] != '}') return std::nullopt;
    p.end = at + 1;
    return p;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte "é" is one
// character.
std::size_t CountCharacters(std::string_view utf8) {
    std::size_t n = 0;
    for (const char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// Only the integer part gets commas, placed where the digits left before the point are a multiple
// of three: in "-1234567.50" six are left after the 1 and three after the 4, giving
// "-1,234,567.50".
std::string GroupThousands(std::string digits) {
    const std::size_t dot = digits.find('.');
    std::size_t intEnd = dot == std::string::npos ? digits.size() : dot;
    const std::size_t intStart = (!digits.empty() && digits[0] == '-') ? 1 : 0;
    std::string out = digits.substr(0, intStart);
    for (std::size_t i = intStart; i < intEnd; ++i) {
        out += digits[i];
        const std::size_t left = intEnd - i - 1;
        if (left > 0 && left % 3 == 0) out += ',';
    }
    out += digits.substr(intEnd);
    return out;
}

// Tells three cases apart: nothing for a bare letter such as "F", the number for "F2", and -1 for
// a spec that cannot be used, such as "F2x" or "F31".
std::optional<int> SpecPrecision(std::string_view spec) {
    if (spec.size() == 1) return std::nullopt;
    std::size_t at = 1;
    const auto n = ReadNumber(spec, at, 2);
    if (!n || at != spec.size() || *n > kMaxPrecision) return -1;
    return *n;
}

std::string FormatInteger(std::int64_t v, std::string_view spec) {
    if (spec.empty()) return fmt::format("{}", v);
    const char kind = spec[0];
    const auto precision = SpecPrecision(spec);
    if (precision && *precision < 0) return fmt::format("{}", v);
    const int n = precision.value_or(0);
    switch (kind) {
        case 'D':
        case 'd': {
            // Negated as unsigned, because the magnitude of the smallest int64 has no signed form.
            const std::uint64_t magnitude = v < 0 ? std::uint64_t(0) - std::uint64_t(v) : std::uint64_t(v);
            const std::string digits = fmt::format("{}", magnitude);
            // The sign is not counted as a digit: -5 with "D3" gives "-005".
            const std::string padded = std::string(std::size_t(std::max<int>(0, n - int(digits.size()))), '0') + digits;
            return v < 0 ? "-" + padded : padded;
        }
        // Hex shows the two's complement of negative values, so -1 gives sixteen F digits.
        case 'X': return fmt::format("{:0{}X}", std::uint64_t(v), n);
        case 'x': return fmt::format("{:0{}x}", std::uint64_t(v), n);
        case 'F':
        case 'f':
        case 'N':
        case 'n': {
            // An integer has only zeros to show as decimals: 1234 gives "1,234.00" with "N" and
            // "1234" with "F0".
            const int decimals = precision.value_or(2);
            std::string text = fmt::format("{}", v);
            if (decimals > 0) text += "." + std::string(std::size_t(decimals), '0');
            return kind == 'N' || kind == 'n' ? GroupThousands(text) : text;
        }
        default: return fmt::format("{}", v);
    }
}

std::string FormatFloating(double v, std::string_view spec) {
    if (!std::isfinite(v)) return std::isnan(v) ? "NaN" : (v > 0 ? "Infinity" : "-Infinity");
    if (spec.empty()) return fmt::format("{}", v);
    const auto precision = SpecPrecision(spec);
    if (precision && *precision < 0) return fmt::format("{}", v);
    const int decimals = precision.value_or(2);
    switch (spec[0]) {
        case 'F':
        case 'f': return fmt::format("{:.{}f}", v, decimals);
        case 'N':
        case 'n': return GroupThousands(fmt::format("{:.{}f}", v, decimals));
        case 'D':
        case 'd':
            // The bound lies below 2^63, which keeps the cast defined. 5.0 with "D3" gives "005",
            // while 5.5 falls through to "5.5".
            if (v == std::trunc(v) && std::fabs(v) < 9e18) return FormatInteger(static_cast<std::int64_t>(v), spec);
            return fmt::format("{}", v);
        default: return fmt::format("{}", v);
    }
}

// Strings ignore the spec: "ab" in "{0:D4}" stays "ab".
std::string Render(const TextArg& arg, std::string_view spec) {
    if (const auto* text = std::get_if<std::string>(&arg)) return *text;
    if (const auto* integer = std::get_if<std::int64_t>(&arg)) return FormatInteger(*integer, spec);
    return FormatFloating(std::get<double>(arg), spec);
}

}  // namespace

std::string FormatTextArgs(std::string_view pattern, std::span<const TextArg> args) {
    std::string out;
    out.reserve(pattern.size());
    std::size_t at = 0;
    while (at < pattern.size()) {
        const char c = pattern[at];
        if (c == '}') {
            // "}}" is one brace; a lone closing brace is kept as it stands.
            out += '}';
            at += (at + 1 < pattern.size() && pattern[at + 1] == '}') ? 2 : 1;
            continue;
        }
        if (c != '{') {
            out += c;
            ++at;
            continue;
        }
        if (at + 1 < pattern.size() && pattern[at + 1] == '{') {
            out += '{';
            at += 2;
            continue;
        }
        const auto placeholder = ReadPlaceholder(pattern, at);
        if (!placeholder || placeholder->index >= args.size()) {
            // Copied as written, up to its closing brace when it has one.
            const std::size_t close = pattern.find('}', at + 1);
            // Stopping at the first closing brace lets the "{0}" in "{x}{0}" still be formatted.
            const std::size_t end = close == std::string_view::npos ? pattern.size() : close + 1;
            out.append(pattern.substr(at, end - at));
            at = end;
            continue;
        }
        std::string text = Render(args[placeholder->index], placeholder->spec);
        const std::size_t width = std::size_t(std::abs(placeholder->alignment));
        const std::size_t length = CountCharacters(text);
        // Longer text is never cut. With "ab", "{0,5}" puts three blanks before it and "{0,-5}"
        // three after.
        if (length < width) {
            const std::string pad(width - length, ' ');
            text = placeholder->alignment > 0 ? pad + text : text + pad;
        }
        out += text;
        at = placeholder->end;
    }
    return out;
}

}  // namespace zv

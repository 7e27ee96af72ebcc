// The one formatter for "{0}"-style texts. Patterns come from translation tables and servers, so a bad pattern never
// throws: what cannot be read is copied as written and the rest of the text is still formatted.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace zv {

// One argument of a pattern. Integers and floating values keep their kind so that "{0:D4}" or "{0:F2}" can apply.
using TextArg = std::variant<std::string, std::int64_t, double>;

// Replaces each placeholder "{index[,alignment][:spec]}" by its argument; "{{" and "}}" stand for braces.
// Specs: D<n> (integer, at least n digits), F<n> and N<n> (n decimals; N groups thousands with ","), X and x (hex).
// A placeholder whose index is missing, malformed or out of range stays in the text as written; so does an unclosed
// "{" and everything after it. Alignment pads with blanks to that many characters (negative: on the right).
[[nodiscard]] std::string FormatTextArgs(std::string_view pattern, std::span<const TextArg> args);

namespace text_format_detail {
template <class T>
TextArg ToTextArg(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return std::string(value ? "True" : "False");
    } else if constexpr (std::is_integral_v<T>) {
        return static_cast<std::int64_t>(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<double>(value);
    } else {
        return std::string(std::string_view(value));
    }
}
}  // namespace text_format_detail

// The same with arguments of any text, integer or floating kind.
template <class... Args>
[[nodiscard]] std::string FormatText(std::string_view pattern, const Args&... args) {
    const std::vector<TextArg> list{text_format_detail::ToTextArg(args)...};
    return FormatTextArgs(pattern, std::span<const TextArg>(list));
}

}  // namespace zv

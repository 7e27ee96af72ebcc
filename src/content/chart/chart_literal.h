// Reading the number literals of chart texts. A literal has digits with an optional decimal point and exponent,
// one optional sign in front or behind or parentheses around it for a negative value, and an optional currency
// sign (U+00A4) at either end. Names of infinity and not-a-number are not literals, nor is a value beyond the
// range of its type.
#pragma once

#include <optional>
#include <string_view>

namespace zv {

// A 32-bit integer: the value must be whole ("5.00" and "5e2" are, "5.5" is not).
[[nodiscard]] std::optional<int> ReadIntegerLiteral(std::string_view text);
[[nodiscard]] std::optional<double> ReadDoubleLiteral(std::string_view text);
[[nodiscard]] std::optional<float> ReadFloatLiteral(std::string_view text);

}  // namespace zv

#include "content/chart/chart_literal.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>

namespace zv {
namespace {

constexpr std::string_view kCurrencySign = "\xC2\xA4";  // U+00A4 in UTF-8
constexpr std::int64_t kExponentCeiling = 100000000;    // far past any decimal exponent a double can show

// A literal taken apart: its sign, its significant digits without leading zeros, and the decimal exponent that
// places them (value = digits * 10^exponent).
struct Decimal {
    bool negative = false;
    std::string digits;
    std::int64_t exponent = 0;
};

bool StripPrefix(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix)) return false;
    text.remove_prefix(prefix.size());
    return true;
}

bool StripSuffix(std::string_view& text, std::string_view suffix) {
    if (!text.ends_with(suffix)) return false;
    text.remove_suffix(suffix.size());
    return true;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::optional<Decimal> Decompose(std::string_view text) {
    Decimal result;
    int signs = 0;
    bool currency = false;
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
        text = text.substr(1, text.size() - 2);
        result.negative = true;
        signs = 1;  // parentheses stand for the sign
    }
    // Up to one sign and one currency sign in front, in either order, and the same behind.
    for (int round = 0; round < 2; ++round) {
        if (!currency && StripPrefix(text, kCurrencySign)) {
            currency = true;
        } else if (signs == 0 && !text.empty() && (text.front() == '-' || text.front() == '+')) {
            result.negative = text.front() == '-';
            text.remove_prefix(1);
            signs = 1;
        }
    }
    for (int round = 0; round < 2; ++round) {
        if (!currency && StripSuffix(text, kCurrencySign)) {
            currency = true;
        } else if (signs == 0 && !text.empty() && (text.back() == '-' || text.back() == '+')) {
            result.negative = text.back() == '-';
            text.remove_suffix(1);
            signs = 1;
        }
    }

    std::size_t i = 0;
    bool anyDigit = false;
    std::int64_t pointShift = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            anyDigit = true;
            if (point) pointShift -= 1;
            if (c != '0' || !result.digits.empty()) result.digits.push_back(c);  // leading zeros dropped
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!anyDigit) return std::nullopt;
    std::int64_t exponent = 0;
    if (i < text.size()) {
        if (text[i] != 'e' && text[i] != 'E') return std::nullopt;
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
        if (i == text.size()) return std::nullopt;
        for (; i < text.size(); ++i) {
            if (!IsDigit(text[i])) return std::nullopt;
            if (exponent < kExponentCeiling) exponent = exponent * 10 + (text[i] - '0');
        }
        if (negativeExponent) exponent = -exponent;
    }
    result.exponent = exponent + pointShift;
    return result;
}

// Whether the value overflows a type whose largest finite value is below 10^(maxDecimalExponent + 1).
bool BeyondRange(const Decimal& d, int maxDecimalExponent) {
    if (d.digits.empty()) return false;
    // The value is below 10^(number of digits + exponent).
    return static_cast<std::int64_t>(d.digits.size()) + d.exponent > maxDecimalExponent + 1;
}

template <class T>
std::optional<T> ReadFloating(std::string_view text, int maxDecimalExponent) {
    const std::optional<Decimal> d = Decompose(text);
    if (!d) return std::nullopt;
    if (d->digits.empty()) return d->negative ? -T(0) : T(0);
    if (BeyondRange(*d, maxDecimalExponent + 1)) return std::nullopt;
    // Far below the smallest value: zero, as the nearest value of the type.
    if (static_cast<std::int64_t>(d->digits.size()) + d->exponent < -400) return d->negative ? -T(0) : T(0);
    const std::string normal = d->digits + "e" + std::to_string(d->exponent);
    T value{};
    const auto [end, error] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    if (end != normal.data() + normal.size()) return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        // Either side of the range: an overflow is refused, an underflow reads as zero.
        if (static_cast<std::int64_t>(d->digits.size()) + d->exponent > 0) return std::nullopt;
        value = T(0);
    } else if (error != std::errc()) {
        return std::nullopt;
    }
    return d->negative ? -value : value;
}

}  // namespace

std::optional<int> ReadIntegerLiteral(std::string_view text) {
    std::optional<Decimal> d = Decompose(text);
    if (!d) return std::nullopt;
    if (d->digits.empty()) return 0;
    // Whole only if every digit past the decimal point is a zero.
    while (d->exponent < 0) {
        if (d->digits.back() != '0') return std::nullopt;
        d->digits.pop_back();
        d->exponent += 1;
        if (d->digits.empty()) return 0;
    }
    if (static_cast<std::int64_t>(d->digits.size()) + d->exponent > 10) return std::nullopt;
    std::int64_t value = 0;
    for (const char c : d->digits) value = value * 10 + (c - '0');
    for (std::int64_t e = 0; e < d->exponent; ++e) value *= 10;
    if (d->negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int>(value);
}

std::optional<double> ReadDoubleLiteral(std::string_view text) {
    return ReadFloating<double>(text, 308);
}
std::optional<float> ReadFloatLiteral(std::string_view text) {
    return ReadFloating<float>(text, 38);
}

}  // namespace zv

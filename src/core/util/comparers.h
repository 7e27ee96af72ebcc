// Comparers for sorting by several keys at once: a comparison function as an object, and one composed from a
// comparer per tuple field.
#pragma once

#include <cmath>
#include <compare>
#include <cstddef>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace zv {

// Negative: x first; 0: equal; positive: y first.
template <class T>
using Comparison = std::function<int(const T&, const T&)>;

// The default three-way order of a type. For floating point numbers not-a-number comes before every number and
// equals itself, so sorting stays a strict weak order whatever the data.
template <class T>
[[nodiscard]] int DefaultCompare(const T& x, const T& y) {
    if constexpr (std::is_floating_point_v<T>) {
        const bool xn = std::isnan(x);
        const bool yn = std::isnan(y);
        if (xn || yn) return xn == yn ? 0 : (xn ? -1 : 1);
    }
    const auto order = x <=> y;
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

template <class T>
class LambdaComparer {
public:
    explicit LambdaComparer(Comparison<T> comparison) : comparison_(std::move(comparison)) {}

    // The function's result, unchanged.
    [[nodiscard]] int Compare(const T& x, const T& y) const { return comparison_(x, y); }
    // As a less-than, for the standard sorts.
    [[nodiscard]] bool operator()(const T& x, const T& y) const { return comparison_(x, y) < 0; }

private:
    Comparison<T> comparison_;
};

struct TupleComparerFactory {
    // Compares field by field; the first field that differs decides, and its comparer's result is returned as
    // given (not folded to -1, 0, 1). An empty field comparer stands for the field type's default order.
    //   TupleComparerFactory::Compose<int, std::string>(nullptr, caseless)
    template <class... Ts>
    [[nodiscard]] static LambdaComparer<std::tuple<Ts...>> Compose(Comparison<Ts>... fields) {
        static_assert(sizeof...(Ts) >= 2, "compose at least two fields");
        return LambdaComparer<std::tuple<Ts...>>(
            [fields = std::make_tuple(OrDefault(std::move(fields))...)](
                const std::tuple<Ts...>& x, const std::tuple<Ts...>& y) { return CompareFrom<0>(fields, x, y); });
    }

private:
    template <class T>
    static Comparison<T> OrDefault(Comparison<T> c) {
        if (c) return c;
        return [](const T& x, const T& y) { return DefaultCompare(x, y); };
    }

    template <std::size_t I, class Fields, class Tuple>
    static int CompareFrom(const Fields& fields, const Tuple& x, const Tuple& y) {
        const int r = std::get<I>(fields)(std::get<I>(x), std::get<I>(y));
        if constexpr (I + 1 == std::tuple_size_v<Tuple>) {
            return r;
        } else {
            return r != 0 ? r : CompareFrom<I + 1>(fields, x, y);
        }
    }
};

}  // namespace zv

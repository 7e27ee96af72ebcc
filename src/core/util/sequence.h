// Small lazy helpers over sequences shared by the chart geometry, the judge and several views: numbering items,
// turning a key into an ordering, and walking several sequences in step. Nothing is read until the result is
// walked, and each input is read once, in order.
#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <ranges>
#include <tuple>
#include <utility>

#include "core/util/comparers.h"

namespace zv::F {

// Walks several ranges in step until the shortest ends; yields tuples of references into them.
template <std::ranges::view... Vs>
class ZipView : public std::ranges::view_interface<ZipView<Vs...>> {
public:
    ZipView() = default;
    explicit ZipView(Vs... views) : views_(std::move(views)...) {}

    class Sentinel {};

    class Iterator {
    public:
        using value_type = std::tuple<std::ranges::range_reference_t<Vs>...>;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        explicit Iterator(std::tuple<Vs...>& views)
            : its_(std::apply([](auto&... v) { return std::make_tuple(std::ranges::begin(v)...); }, views)),
              ends_(std::apply([](auto&... v) { return std::make_tuple(std::ranges::end(v)...); }, views)) {}

        value_type operator*() const {
            return std::apply([](const auto&... it) { return value_type(*it...); }, its_);
        }
        Iterator& operator++() {
            std::apply([](auto&... it) { (++it, ...); }, its_);
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(Sentinel) const { return AnyAtEnd(std::index_sequence_for<Vs...>{}); }

    private:
        template <std::size_t... I>
        bool AnyAtEnd(std::index_sequence<I...>) const {
            return ((std::get<I>(its_) == std::get<I>(ends_)) || ...);
        }

        std::tuple<std::ranges::iterator_t<Vs>...> its_;
        std::tuple<std::ranges::sentinel_t<Vs>...> ends_;
    };

    Iterator begin() { return Iterator(views_); }
    Sentinel end() const { return {}; }

private:
    std::tuple<Vs...> views_;
};

// (a0, b0), (a1, b1), ... until the shorter ends; with three or four sequences, tuples of three or four.
template <std::ranges::viewable_range... Rs>
requires(sizeof...(Rs) >= 2) [[nodiscard]] auto Zip(Rs&&... ranges) {
    return ZipView<std::views::all_t<Rs>...>(std::views::all(std::forward<Rs>(ranges))...);
}

// The count Enumerate stops at: the index source runs from 0 to this number less one.
inline constexpr int kEnumerateLimit = 1'073'741'822;

// (0, item0), (1, item1), ... for at most kEnumerateLimit items.
template <std::ranges::viewable_range R>
[[nodiscard]] auto Enumerate(R&& range) {
    return Zip(std::views::iota(0, kEnumerateLimit), std::forward<R>(range));
}

// Orders items by a key, with the key type's default order (not-a-number before every number for floats).
template <class T, class KeyFn>
[[nodiscard]] LambdaComparer<T> Key2Comp(KeyFn key) {
    return LambdaComparer<T>([key = std::move(key)](const T& x, const T& y) {
        return DefaultCompare(std::invoke(key, x), std::invoke(key, y));
    });
}

}  // namespace zv::F

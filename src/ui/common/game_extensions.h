// Small stateless helpers that every screen calls: colour constructors and rich-text padding, ranges and
// thresholds, searches over lists, time texts and Unix time stamps, listener resets and asset releases.
#pragma once

#include "base/signal.h"
#include "engine/render/color.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zv {
class Graphic;
}  // namespace zv

namespace zv::ui {

// Colours and rich text.
[[nodiscard]] Color ToRgb(uint32_t c);   // 0xRRGGBB, alpha 1
[[nodiscard]] Color ToRgba(uint64_t c);  // 0xRRGGBBAA in the low 32 bits
// Eight upper-case hex digits RRGGBBAA, halves to even; an out-of-range channel gives more digits and logs "?".
[[nodiscard]] std::string ToRgbaHex(const Color& c);
[[nodiscard]] std::string PadLeftWithColoredCharAsRichTextString(std::string_view toPad, const Color& padColor,
                                                                 int totalLength, char paddingChar);
[[nodiscard]] constexpr Color Alpha(const Color& c, float a) { return c.WithAlpha(a); }
[[nodiscard]] Color LerpTo(const Color& fromColor, const Color& toColor, float p);
// Sets the graphic's colour to the target's r, g, b with the graphic's own alpha; returns `target` as given.
Color ColorKeepA(const Color& target, Graphic& graphic);
void AddAlpha(Graphic& graphic, float delta);

// Numbers and ranges.
[[nodiscard]] float Divide01(int index, int total);
[[nodiscard]] int ToDivideIndex(float num, int total);
[[nodiscard]] constexpr bool IsBetween(float val, float left, float right) { return left <= val && val < right; }
[[nodiscard]] constexpr bool IsBetween(double val, double left, double right) { return left <= val && val < right; }
[[nodiscard]] constexpr float InverseLerpUnclamped(float low, float high, float val) { return (val - low) / (high - low); }
[[nodiscard]] constexpr double InverseLerpUnclamped(double low, double high, double val) {
    return (val - low) / (high - low);
}
[[nodiscard]] constexpr float MapToRange(float val, float oldLow, float oldHigh, float newLow, float newHigh) {
    return (val - oldLow) / (oldHigh - oldLow) * (newHigh - newLow) + newLow;
}
// Both ends exclusive.
template <class T>
[[nodiscard]] bool InRange(const T& leftPad, const T& rightPad, const T& value) {
    return leftPad < value && value < rightPad;
}
template <class T>
[[nodiscard]] T Threshold(float x, float th, T upper, T below) {
    return x <= th ? below : upper;
}
// On a tie both give `second`.
template <class T>
[[nodiscard]] T Max(T first, T second) {
    return second < first ? first : second;
}
template <class T>
[[nodiscard]] T Min(T first, T second) {
    return first < second ? first : second;
}
// Pairs compare equal: first components, then second.
template <class T>
[[nodiscard]] bool IsEqual(const std::pair<T, T>& left, const std::pair<T, T>& right) {
    return left == right;
}
[[nodiscard]] constexpr float ToRadian(float angle) { return angle * 3.1415927f / 180.0f; }
// Whether `possibility` is at least a fresh uniform number from `uniform01`.
[[nodiscard]] bool TryGetChance(float possibility, const std::function<float()>& uniform01);

// Searches. The first of equal extremes wins; an empty list throws std::logic_error.
template <class T, class Compare = std::function<int(const T&, const T&)>>
[[nodiscard]] size_t ArgMax(std::span<const T> items, Compare compare = {}) {
    if (items.empty()) throw std::logic_error("ArgMax on Empty Collection");
    size_t best = 0;
    for (size_t i = 1; i < items.size(); ++i) {
        const bool better = compare ? compare(items[i], items[best]) > 0 : items[best] < items[i];
        if (better) best = i;
    }
    return best;
}
template <class T, class Compare = std::function<int(const T&, const T&)>>
[[nodiscard]] size_t ArgMin(std::span<const T> items, Compare compare = {}) {
    if (items.empty()) throw std::logic_error("ArgMin on Empty Collection");
    size_t best = 0;
    for (size_t i = 1; i < items.size(); ++i) {
        const bool better = compare ? compare(items[i], items[best]) < 0 : items[i] < items[best];
        if (better) best = i;
    }
    return best;
}
// The index of `value` in a sorted list, or the complement of where it would go.
template <class T>
[[nodiscard]] int BinarySearchIndexOf(std::span<const T> list, const T& value) {
    int lo = 0, hi = int(list.size()) - 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        if (value == list[size_t(mid)]) return mid;
        if (value < list[size_t(mid)]) {
            hi = mid - 1;
        } else {
            lo = mid + 1;
        }
    }
    return ~lo;
}

// Collections. A repeated key throws std::invalid_argument.
template <class K, class T, class Select>
[[nodiscard]] std::unordered_map<K, T> CacheList(const std::vector<T>& items, Select select) {
    std::unordered_map<K, T> cached;
    for (const T& item : items) {
        if (!cached.emplace(select(item), item).second) {
            throw std::invalid_argument("An item with the same key has already been added.");
        }
    }
    return cached;
}
[[nodiscard]] bool IsEquivalentSetTo(const std::vector<std::string>& list1, const std::vector<std::string>& list2);

// Time texts: "m:ss.ff" and "h:mm:ss"; negative spans get a leading "-".
[[nodiscard]] std::string ToGameStringRepr(double seconds);
[[nodiscard]] std::string ToLongStringRepr(double seconds);
// A broken-down local date and time.
struct LocalDateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};
// The local time of a Unix time stamp, with the zone offset in force at that moment. `offsetAt` gives the zone's
// offset from UTC in seconds at a UTC instant (the device's zone when absent).
[[nodiscard]] LocalDateTime UnixToDateTime(double timestamp,
                                           const std::function<int64_t(int64_t utcSeconds)>& offsetAt = {});

// Events and actions.
// Drops every listener added by code and connects `initializeCall` alone, so set-up that runs again never stacks.
template <class... Args>
void ResetListener(Signal<void(Args...)>& event, const LifeWatch& owner, std::function<void(Args...)> initializeCall) {
    event.Clear();
    event.Connect(owner, std::move(initializeCall));
}
template <class A, class B>
[[nodiscard]] std::function<void(B)> SplitAction(std::function<void(A, B)> method, A first) {
    return [method = std::move(method), first = std::move(first)](B x) { method(first, std::move(x)); };
}
// Whether the track belongs to one of the two main-story album kinds.
[[nodiscard]] bool HasStory(int trackType);

// Releases a valid handle; an empty or released one is left alone, so screens call it unconditionally.
template <class Handle>
void CheckAndRelease(Handle& handle) {
    if (handle.Valid()) handle.Release();
}

}  // namespace zv::ui

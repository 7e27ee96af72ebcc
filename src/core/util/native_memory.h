// Flat blocks of plain values for numeric work (the spectrum analyser and its transform), made by two factories
// that name how long a block lives. Both draw on the same heap; the split keeps the call sites honest.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <ranges>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace zv {

// An owned, contiguous block of n values of a plain type; released when it goes out of scope.
template <class T>
class NativeBlock {
    static_assert(std::is_trivially_destructible_v<T>, "native blocks hold plain values only");

public:
    NativeBlock() = default;
    explicit NativeBlock(std::size_t length)
        : data_(length == 0 ? nullptr : std::make_unique_for_overwrite<T[]>(length)), length_(length) {}

    [[nodiscard]] std::size_t Length() const { return length_; }
    [[nodiscard]] T* Data() { return data_.get(); }
    [[nodiscard]] const T* Data() const { return data_.get(); }
    [[nodiscard]] std::span<T> Span() { return {data_.get(), length_}; }
    [[nodiscard]] std::span<const T> Span() const { return {data_.get(), length_}; }
    [[nodiscard]] T& operator[](std::size_t i) { return data_[i]; }
    [[nodiscard]] const T& operator[](std::size_t i) const { return data_[i]; }

private:
    std::unique_ptr<T[]> data_;
    std::size_t length_ = 0;
};

namespace native_memory_detail {

// A negative size is a caller's fault: refuse it with a clear error rather than a huge allocation.
inline std::size_t CheckedLength(std::ptrdiff_t size) {
    if (size < 0) throw std::length_error("native block of negative size");
    return static_cast<std::size_t>(size);
}

template <class T, class Range>
NativeBlock<T> Filled(const Range& items) {
    std::vector<T> staged;  // the sequence is read once, whatever kind of range it is
    for (const auto& item : items) staged.push_back(static_cast<T>(item));
    NativeBlock<T> block(staged.size());
    std::copy(staged.begin(), staged.end(), block.Data());
    return block;
}

}  // namespace native_memory_detail

// Blocks that live until their owner lets them go, across any number of frames.
struct PersistentMemory {
    template <class T, std::ranges::input_range Range>
    [[nodiscard]] static NativeBlock<T> New(const Range& items) {
        return native_memory_detail::Filled<T>(items);
    }
    // Not initialised: write before reading.
    template <class T>
    [[nodiscard]] static NativeBlock<T> New(std::ptrdiff_t size) {
        return NativeBlock<T>(native_memory_detail::CheckedLength(size));
    }
};

// Blocks handed to one job and released by their owner right after use.
struct TempJobMemory {
    template <class T, std::ranges::input_range Range>
    [[nodiscard]] static NativeBlock<T> New(const Range& items) {
        return native_memory_detail::Filled<T>(items);
    }
    template <class T>
    [[nodiscard]] static NativeBlock<T> New(std::ptrdiff_t size) {
        return NativeBlock<T>(native_memory_detail::CheckedLength(size));
    }
};

}  // namespace zv

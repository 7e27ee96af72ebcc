// A set whose items also have positions: constant-time membership like a hash set, indexing and a stable walk
// like a list. Removal moves the last item into the hole, so it does not keep the order of the others.
#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace zv {

// There is no positional insert and no intersection or subset tests: nothing needs them, and a positional insert
// could not keep its promise past the next removal.
template <class T, class Hash = std::hash<T>>
class EnumerableSet {
public:
    [[nodiscard]] std::size_t Count() const { return itemsLinear_.size(); }
    [[nodiscard]] bool Contains(const T& item) const { return itemsSet_.contains(item); }
    [[nodiscard]] auto begin() const { return itemsLinear_.cbegin(); }
    [[nodiscard]] auto end() const { return itemsLinear_.cend(); }

    // False when the item is already there.
    bool Add(const T& item) {
        if (Contains(item)) return false;
        itemsSet_.emplace(item, itemsLinear_.size());
        itemsLinear_.push_back(item);
        return true;
    }

    void Clear() {
        itemsLinear_.clear();
        itemsSet_.clear();
    }

    bool Remove(const T& item) {
        const auto it = itemsSet_.find(item);
        if (it == itemsSet_.end()) return false;
        const std::size_t hole = it->second;
        itemsSet_.erase(it);
        if (hole + 1 != itemsLinear_.size()) {
            itemsLinear_[hole] = std::move(itemsLinear_.back());
            itemsSet_[itemsLinear_[hole]] = hole;
        }
        itemsLinear_.pop_back();
        return true;
    }

    void RemoveAt(std::size_t index) { Remove(T(itemsLinear_.at(index))); }

    [[nodiscard]] const T& operator[](std::size_t index) const { return itemsLinear_.at(index); }

    // Puts value in the place of the item at index. Throws std::logic_error when value is already in the set,
    // even when it is the very item at that index.
    void Set(std::size_t index, const T& value) {
        T& slot = itemsLinear_.at(index);
        if (Contains(value)) throw std::logic_error("Setting index with an existing item in EnumerableSet.");
        itemsSet_.erase(slot);
        slot = value;
        itemsSet_.emplace(value, index);
    }

    // The item's index, or -1.
    [[nodiscard]] std::ptrdiff_t IndexOf(const T& item) const {
        const auto it = itemsSet_.find(item);
        return it == itemsSet_.end() ? -1 : static_cast<std::ptrdiff_t>(it->second);
    }

    template <class Range>
    void UnionWith(const Range& other) {
        for (const T& item : other) Add(item);
    }
    template <class Range>
    void ExceptWith(const Range& other) {
        for (const T& item : other) Remove(item);
    }
    // An item repeated in other toggles each time it comes.
    template <class Range>
    void SymmetricExceptWith(const Range& other) {
        for (const T& item : other) {
            if (!Remove(item)) Add(item);
        }
    }
    template <class Range>
    [[nodiscard]] bool IsSupersetOf(const Range& other) const {
        for (const T& item : other) {
            if (!Contains(item)) return false;
        }
        return true;
    }
    template <class Range>
    [[nodiscard]] bool Overlaps(const Range& other) const {
        for (const T& item : other) {
            if (Contains(item)) return true;
        }
        return false;
    }

private:
    std::vector<T> itemsLinear_;
    std::unordered_map<T, std::size_t, Hash> itemsSet_;
};

}  // namespace zv

// Disjoint groups of elements with path compression, and a frozen view of the groups for lookups in a hot loop.
#pragma once

#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "core/util/insertion_ordered_map.h"

namespace zv {

template <class T, class Hash = std::hash<T>>
class UnionFindSet {
public:
    // The root of e's group; an element never linked is its own root and is not recorded.
    T Find(const T& e) {
        // Iterative, so that a long chain built by repeated moves cannot exhaust the stack.
        T root = e;
        while (const T* up = parent_.find(root)) root = *up;
        T at = e;
        while (T* up = parent_.find(at)) {
            if (*up == root) break;
            T next = std::move(*up);
            *up = root;
            at = std::move(next);
        }
        return root;
    }

    // Links e2 itself (not its root) under e1's root: e2 and whatever hangs below it move; the rest of e2's
    // former group stays where it was. Callers rely on this, so it is not the textbook union.
    void Union(const T& e1, const T& e2) {
        T root = Find(e1);
        if (e2 == root) return;
        parent_.set(e2, std::move(root));
    }

    // Each group lists its root first, then its other members in the order they were first linked.
    // An element that never took part in a union has no frozen group.
    void Freeze() {
        std::unordered_map<T, std::vector<T>, Hash> frozen;
        std::vector<T> keys;
        keys.reserve(parent_.size());
        for (const auto& [key, up] : parent_) keys.push_back(key);
        for (const T& key : keys) {
            const T root = Find(key);
            auto [it, made] = frozen.try_emplace(root);
            if (made) it->second.push_back(root);
            it->second.push_back(key);
        }
        frozenSubsets_ = std::move(frozen);
    }

    // e's group as of the last Freeze. Throws std::out_of_range for an element without a frozen group, and
    // before the first Freeze.
    [[nodiscard]] const std::vector<T>& QueryFrozenSubset(const T& e) {
        if (!frozenSubsets_) throw std::out_of_range("UnionFindSet: queried before Freeze");
        const auto it = frozenSubsets_->find(Find(e));
        if (it == frozenSubsets_->end()) throw std::out_of_range("UnionFindSet: element has no frozen group");
        return it->second;
    }

private:
    InsertionOrderedMap<T, T, Hash> parent_;
    std::optional<std::unordered_map<T, std::vector<T>, Hash>> frozenSubsets_;
};

}  // namespace zv

// Switches a large, slowly changing set of items on and off by one scalar: each item owns an interval on some axis
// (time, depth), and after Cull(point) exactly the items whose interval holds the point are on. A step costs one
// interval query plus the items that were or are inside, never the whole set, so far items cost nothing.
#pragma once

#include <concepts>
#include <cstdint>
#include <ranges>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/util/segment_tree.h"

namespace zv {

// An item the culler can switch. Inside means begin <= point < end. What being on means is the item's business.
template <class T>
concept DimensionalCullee = requires(T& item, const T& constItem, bool on) {
    { constItem.Dimension() } -> std::convertible_to<Segment>;
    { constItem.Active() } -> std::convertible_to<bool>;
    item.SetActive(on);
};

// For cullers over items of several kinds.
class IDimensionalCullee {
public:
    virtual ~IDimensionalCullee() = default;
    [[nodiscard]] virtual Segment Dimension() const = 0;
    [[nodiscard]] virtual bool Active() const = 0;
    virtual void SetActive(bool on) = 0;
};

// Holds the items by pointer and does not own them. Main thread only; nothing may change the list or an item's
// activity during a cull.
template <DimensionalCullee T>
class DimensionalCuller {
public:
    // Does not touch the item's activity; the next cull rebuilds.
    void Add(T& cullee) {
        cullees_.push_back(&cullee);
        isDirty_ = true;
    }

    // Removes the first occurrence. An active item stays on (nobody writes it) and the next cull forgets it.
    void Remove(T& cullee) {
        for (auto it = cullees_.begin(); it != cullees_.end(); ++it) {
            if (*it == &cullee) {
                cullees_.erase(it);
                break;
            }
        }
        isDirty_ = true;
    }

    // For owners whose items' intervals changed: intervals are read only at a rebuild.
    void SetDirty() { isDirty_ = true; }

    // Reads every interval once and switches every registered item off, in list order.
    void Rebuild() {
        isDirty_ = false;
        std::vector<Segment> dimensions;
        dimensions.reserve(cullees_.size());
        for (const T* cullee : cullees_) dimensions.push_back(cullee->Dimension());
        tree_ = SegmentTree(dimensions);

        // An item listed twice is one item: it gets one slot, so it is in the active set once.
        distinct_.clear();
        slotOf_.clear();
        std::unordered_map<const T*, uint32_t> slots;
        for (T* cullee : cullees_) {
            auto [it, made] = slots.try_emplace(cullee, static_cast<uint32_t>(distinct_.size()));
            if (made) distinct_.push_back(cullee);
            slotOf_.push_back(it->second);
        }
        seenAt_.assign(distinct_.size(), 0);
        epoch_ = 0;
        active_.clear();
        scratch_.clear();
        active_.reserve(distinct_.size());
        scratch_.reserve(distinct_.size());

        for (T* cullee : cullees_) cullee->SetActive(false);
    }

    // Items entering are switched on before items leaving are switched off; an item is written only when the
    // culler's view of it changes.
    void Cull(float currentPoint) {
        if (isDirty_) Rebuild();
        scratch_.clear();
        ++epoch_;
        for (const int k : tree_.PointQuery(currentPoint)) {
            const uint32_t slot = slotOf_[static_cast<std::size_t>(k)];
            if (seenAt_[slot] == epoch_) continue;
            seenAt_[slot] = epoch_;
            scratch_.push_back(slot);
            T* item = distinct_[slot];
            if (!item->Active()) item->SetActive(true);
        }
        for (const uint32_t slot : active_) {
            if (seenAt_[slot] == epoch_) continue;
            T* item = distinct_[slot];
            if (item->Active()) item->SetActive(false);
        }
        std::swap(active_, scratch_);
    }

    // The items switched on by the last cull.
    [[nodiscard]] auto ActiveCache() const {
        return active_ | std::views::transform([this](uint32_t slot) { return distinct_[slot]; });
    }
    [[nodiscard]] std::size_t ActiveCount() const { return active_.size(); }

    // The registered items in registration order.
    [[nodiscard]] auto begin() const { return cullees_.cbegin(); }
    [[nodiscard]] auto end() const { return cullees_.cend(); }
    [[nodiscard]] std::size_t Count() const { return cullees_.size(); }

private:
    bool isDirty_ = true;
    std::vector<T*> cullees_;
    SegmentTree tree_;
    // Built at a rebuild: the distinct items, and for each list position its item's slot.
    std::vector<T*> distinct_;
    std::vector<uint32_t> slotOf_;
    // Slots active after the last cull, and the scratch list of the cull under way; they swap at its end.
    std::vector<uint32_t> active_;
    std::vector<uint32_t> scratch_;
    // seenAt_[slot] == epoch_ marks a slot found inside by the cull under way.
    std::vector<uint64_t> seenAt_;
    uint64_t epoch_ = 0;
};

}  // namespace zv

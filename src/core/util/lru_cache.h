// A fixed-capacity map that forgets its least recently used entry when a new key arrives and it is full.
#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace zv {

template <class K, class V, class Hash = std::hash<K>>
class LRUCache {
public:
    // A capacity below 1 could never hold what it is given, so it is refused here rather than at the first Add.
    explicit LRUCache(std::size_t capacity) : capacity_(capacity) {
        if (capacity < 1) throw std::invalid_argument("LRUCache: capacity must be at least 1");
    }

    // The value, made the most recently used; an absent key gives V{} and is not inserted.
    V Get(const K& key) {
        const auto it = cacheMap_.find(key);
        if (it == cacheMap_.end()) return V{};
        lruList_.splice(lruList_.end(), lruList_, it->second);
        return it->second->second;
    }

    // A present key is replaced and becomes the most recently used without evicting anything.
    void Add(const K& key, V val) {
        if (const auto it = cacheMap_.find(key); it != cacheMap_.end()) {
            lruList_.erase(it->second);
        } else if (cacheMap_.size() >= capacity_) {
            RemoveFirst();
        }
        lruList_.emplace_back(key, std::move(val));
        cacheMap_[key] = std::prev(lruList_.end());
    }

    // Drops the least recently used entry; nothing happens when the cache is empty.
    void RemoveFirst() {
        if (lruList_.empty()) return;
        cacheMap_.erase(lruList_.front().first);
        lruList_.pop_front();
    }

    [[nodiscard]] std::size_t Count() const { return cacheMap_.size(); }
    [[nodiscard]] bool Contains(const K& key) const { return cacheMap_.contains(key); }

private:
    using Entry = std::pair<K, V>;
    std::size_t capacity_;
    std::list<Entry> lruList_;  // least recently used first
    std::unordered_map<K, typename std::list<Entry>::iterator, Hash> cacheMap_;
};

}  // namespace zv

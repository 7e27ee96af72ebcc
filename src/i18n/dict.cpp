/*
 * Keeps the entries in a vector for their order and a hash index from key to vector position for
 * lookup. Set and Remove must change both together, since Find trusts the stored position without
 * checking it.
 */
#include "i18n/dict.h"

#include <stdexcept>

namespace zv::i18n {

const std::string& Dict::Get(std::string_view key) const {
    const std::string* value = Find(key);
    if (!value) throw std::out_of_range("No entry for the key " + std::string(key));
    return *value;
}

// The pointer leads into the vector, so a later Set of a new key or a Remove can leave it
// dangling.
const std::string* Dict::Find(std::string_view key) const {
    const auto found = index_.find(key);
    return found == index_.end() ? nullptr : &entries_[found->second].second;
}

void Dict::Set(std::string key, std::string value) {
    const auto found = index_.find(std::string_view(key));
    if (found != index_.end()) {
        entries_[found->second].second = std::move(value);
        return;
    }
    // The index copies the key first, because the next line moves it away.
    index_.emplace(key, entries_.size());
    entries_.emplace_back(std::move(key), std::move(value));
}

void Dict::Remove(std::string_view key) {
    const auto found = index_.find(key);
    if (found == index_.end()) return;
    const std::size_t at = found->second;
    index_.erase(found);
    entries_.erase(entries_.begin() + std::ptrdiff_t(at));
    // Entries behind the gap moved down by one: removing position 0 of three turns positions 1 and
    // 2 into 0 and 1.
    for (auto& [name, position] : index_) {
        if (position > at) --position;
    }
}

std::vector<std::string> Dict::GetKeys() const {
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const auto& entry : entries_) keys.push_back(entry.first);
    return keys;
}

std::vector<std::string> Dict::GetValues() const {
    std::vector<std::string> values;
    values.reserve(entries_.size());
    for (const auto& entry : entries_) values.push_back(entry.second);
    return values;
}

}  // namespace zv::i18n

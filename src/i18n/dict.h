// A small text-to-text table that keeps its entries in the order their keys were first inserted.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zv::i18n {

class Dict {
public:
    [[nodiscard]] std::size_t GetCount() const { return entries_.size(); }
    // Throws std::out_of_range for a missing key.
    [[nodiscard]] const std::string& Get(std::string_view key) const;
    [[nodiscard]] const std::string* Find(std::string_view key) const;
    // Adds, or replaces the value of a present key in its place.
    void Set(std::string key, std::string value);
    void Remove(std::string_view key);
    [[nodiscard]] bool ContainsKey(std::string_view key) const { return Find(key) != nullptr; }
    [[nodiscard]] std::vector<std::string> GetKeys() const;
    [[nodiscard]] std::vector<std::string> GetValues() const;
    [[nodiscard]] const std::vector<std::pair<std::string, std::string>>& Entries() const { return entries_; }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::vector<std::pair<std::string, std::string>> entries_;
    std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> index_;
};

}  // namespace zv::i18n

/*
 * Turns catalog JSON into lookup tables and answers queries on them. Parse() reads the packs
 * first, then the assets, because each asset must name a pack already accepted. It fills a
 * separate Catalog and moves it to the caller's only at the end, so an error return leaves the old
 * one unchanged.
 */
#include "engine/assets/catalog.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace zv {
namespace {

bool SafeRelative(const std::string& path) {
    // A pack path names a file below the packs folder: no absolute path, no climbing out.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    // Compares whole path parts: "packs/../x" is refused, while "packs/a..b" passes.
    for (const auto& part : std::filesystem::path(path)) {
        if (part == "..") return false;
    }
    return true;
}

// A whole number of type T, or `fallback` when absent. A fraction, a text or a number out of T's range is damage:
// converting it would not give the value written.
template <class T>
T WholeNumber(const nlohmann::json& object, const char* name, std::optional<T> fallback = std::nullopt) {
    const auto found = object.find(name);
    if (found == object.end() && fallback) return *fallback;
    if (found == object.end()) throw std::invalid_argument(std::string("no ") + name);
    const nlohmann::json& value = *found;
    bool fits = false;
    // The JSON library stores non-negative integers as unsigned and counts them as integers too,
    // so this test comes first. For a uint32_t, 4294967296 is refused; 1.0 matches neither branch
    // and is refused as well.
    if (value.is_number_unsigned()) {
        fits = value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max());
    } else if (value.is_number_integer()) {
        const int64_t number = value.get<int64_t>();
        // Negative numbers are compared as signed, since -1 cast to uint64_t would become the
        // largest value there is.
        fits = number < 0 ? std::is_signed_v<T> && number >= static_cast<int64_t>(std::numeric_limits<T>::min())
                          : static_cast<uint64_t>(number) <= static_cast<uint64_t>(std::numeric_limits<T>::max());
    }
    if (!fits) throw std::invalid_argument(std::string(name) + " is not a whole number in range");
    return value.get<T>();
}

}  // namespace

std::optional<std::string> Catalog::Parse(std::string_view json, Catalog& out) {
    // With exceptions off, malformed text gives a discarded value, which is not an object and so
    // fails the next test.
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (!doc.is_object()) return "the catalog is not a JSON object";
    Catalog made;
    try {
        made.version_ = WholeNumber<int64_t>(doc, "version", int64_t{0});
        if (auto packs = doc.find("packs"); packs != doc.end() && packs->is_object()) {
            for (const auto& [path, value] : packs->items()) {
                if (!SafeRelative(path)) return "the catalog names a pack outside its folder: " + path;
                CatalogPack pack;
                pack.size = WholeNumber<uint64_t>(value, "size", uint64_t{0});
                pack.crc32 = WholeNumber<uint32_t>(value, "crc32", uint32_t{0});
                pack.labels = value.value("labels", std::vector<std::string>{});
                pack.dependencies = value.value("dependencies", std::vector<std::string>{});
                // Must come before the pack is moved into the map, which would leave its labels
                // empty.
                for (const std::string& label : pack.labels) made.labels_[label].push_back(path);
                made.packs_.emplace(path, std::move(pack));
            }
        }
        auto assets = doc.find("assets");
        if (assets == doc.end() || !assets->is_object()) return "the catalog has no assets";
        for (const auto& [key, value] : assets->items()) {
            CatalogEntry entry;
            entry.pack = value.at("pack").get<std::string>();
            entry.type = value.value("type", std::string());
            // Offset and size have no fallback: an asset without them makes the whole catalog
            // fail.
            entry.offset = WholeNumber<uint64_t>(value, "offset");
            entry.size = WholeNumber<uint64_t>(value, "size");
            // A missing checksum becomes 0 and is later compared like any other value; it does not
            // turn the check off.
            entry.crc32 = WholeNumber<uint32_t>(value, "crc32", uint32_t{0});
            // This also carries the path rule over to assets, as names in packs_ have passed
            // SafeRelative().
            if (!made.packs_.contains(entry.pack)) return "asset " + key + " is in an unknown pack " + entry.pack;
            made.assets_.emplace(key, std::move(entry));
        }
    } catch (const nlohmann::json::exception& error) {
        return std::string("the catalog is damaged: ") + error.what();
    } catch (const std::invalid_argument& error) {
        return std::string("the catalog is damaged: ") + error.what();
    }
    out = std::move(made);
    return std::nullopt;
}

// The pointer leads into this catalog's own table, so it must not be kept once the catalog is
// replaced or destroyed.
const CatalogEntry* Catalog::Find(std::string_view key) const {
    auto it = assets_.find(std::string(key));
    return it == assets_.end() ? nullptr : &it->second;
}

// Returns a copy, empty for an unknown label.
std::vector<std::string> Catalog::PacksWithLabel(std::string_view label) const {
    auto it = labels_.find(std::string(label));
    return it == labels_.end() ? std::vector<std::string>{} : it->second;
}

std::vector<std::string> Catalog::KeysWithPrefix(std::string_view prefix) const {
    std::vector<std::string> keys;
    for (const auto& [key, entry] : assets_) {
        if (std::string_view(key).starts_with(prefix)) keys.push_back(key);
    }
    // The asset table is a hash map with no order of its own, so the sort is what makes the result
    // repeatable. An empty prefix gives every key.
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace zv

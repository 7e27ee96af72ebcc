// The content catalog: every asset key with the pack that holds it and where in that pack, and labels that name
// groups of packs. Keys are looked up here, never joined into paths.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zv {

struct CatalogEntry {
    std::string pack;  // path relative to the packs folder, e.g. "packs/track_nwad.zvpk"
    std::string type;  // media type, e.g. "audio/ogg", "image/png", "text/plain"
    uint64_t offset = 0;
    uint64_t size = 0;
    uint32_t crc32 = 0;
};

struct CatalogPack {
    uint64_t size = 0;
    uint32_t crc32 = 0;
    std::vector<std::string> labels;
    std::vector<std::string> dependencies;
};

class Catalog {
public:
    // Reads catalog JSON; an error text when it is not a catalog (nothing is kept then).
    static std::optional<std::string> Parse(std::string_view json, Catalog& out);

    [[nodiscard]] const CatalogEntry* Find(std::string_view key) const;
    [[nodiscard]] bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    [[nodiscard]] int64_t Version() const { return version_; }
    [[nodiscard]] const std::map<std::string, CatalogPack>& Packs() const { return packs_; }
    [[nodiscard]] std::vector<std::string> PacksWithLabel(std::string_view label) const;
    // Keys that begin with `prefix`, sorted.
    [[nodiscard]] std::vector<std::string> KeysWithPrefix(std::string_view prefix) const;
    [[nodiscard]] size_t Size() const { return assets_.size(); }

private:
    int64_t version_ = 0;
    std::unordered_map<std::string, CatalogEntry> assets_;
    std::map<std::string, CatalogPack> packs_;
    std::map<std::string, std::vector<std::string>> labels_;
};

}  // namespace zv

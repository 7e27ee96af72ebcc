#include "engine/assets/catalog.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace zv {
namespace {

bool SafeRelative(const std::string& path) {
    // A pack path names a file below the packs folder: no absolute path, no climbing out.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    for (const auto& part : std::filesystem::path(path)) {
        if (part == "..") return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> Catalog::Parse(std::string_view json, Catalog& out) {
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (!doc.is_object()) return "the catalog is not a JSON object";
    Catalog made;
    try {
        made.version_ = doc.value("version", int64_t{0});
        if (auto packs = doc.find("packs"); packs != doc.end() && packs->is_object()) {
            for (const auto& [path, value] : packs->items()) {
                if (!SafeRelative(path)) return "the catalog names a pack outside its folder: " + path;
                CatalogPack pack;
                pack.size = value.value("size", uint64_t{0});
                pack.crc32 = value.value("crc32", uint32_t{0});
                pack.labels = value.value("labels", std::vector<std::string>{});
                pack.dependencies = value.value("dependencies", std::vector<std::string>{});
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
            entry.offset = value.at("offset").get<uint64_t>();
            entry.size = value.at("size").get<uint64_t>();
            entry.crc32 = value.value("crc32", uint32_t{0});
            if (!made.packs_.contains(entry.pack)) return "asset " + key + " is in an unknown pack " + entry.pack;
            made.assets_.emplace(key, std::move(entry));
        }
    } catch (const nlohmann::json::exception& error) {
        return std::string("the catalog is damaged: ") + error.what();
    }
    out = std::move(made);
    return std::nullopt;
}

const CatalogEntry* Catalog::Find(std::string_view key) const {
    auto it = assets_.find(std::string(key));
    return it == assets_.end() ? nullptr : &it->second;
}

std::vector<std::string> Catalog::PacksWithLabel(std::string_view label) const {
    auto it = labels_.find(std::string(label));
    return it == labels_.end() ? std::vector<std::string>{} : it->second;
}

std::vector<std::string> Catalog::KeysWithPrefix(std::string_view prefix) const {
    std::vector<std::string> keys;
    for (const auto& [key, entry] : assets_) {
        if (std::string_view(key).starts_with(prefix)) keys.push_back(key);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace zv

// A folder with one pack file and the catalog that points into it, and a tiny picture to put in it, for tests
// that load real assets.
#pragma once

#include "base/durable_file.h"
#include "base/png.h"
#include "engine/assets/catalog.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace zv::testing_support {

// A folder with one pack file holding the given entries, and the catalog that points into it.
struct PackFixture {
    std::filesystem::path folder;
    Catalog catalog;

    explicit PackFixture(const std::vector<std::pair<std::string, std::string>>& entries, bool damageLast = false) {
        folder = std::filesystem::temp_directory_path() / ("zv-assets-" + std::to_string(::getpid()) + "-" +
                                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::string pack = "ZVPK-test-header";
        nlohmann::json assets = nlohmann::json::object();
        for (const auto& [key, bytes] : entries) {
            const auto crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())));
            assets[key] = {{"pack", "packs/a.zvpk"}, {"type", "application/octet-stream"},
                           {"offset", pack.size()}, {"size", bytes.size()}, {"crc32", crc}};
            pack += bytes;
        }
        if (damageLast) pack.back() ^= 0x55;
        EXPECT_FALSE(WriteFileDurably(folder / "packs/a.zvpk", pack));
        nlohmann::json doc = {{"format", 1}, {"version", 3},
                              {"packs", {{"packs/a.zvpk", {{"size", pack.size()}, {"labels", {"Core"}}}}}},
                              {"assets", assets}};
        EXPECT_FALSE(Catalog::Parse(doc.dump(), catalog));
    }
    ~PackFixture() { std::filesystem::remove_all(folder); }
};

inline std::string TinyPng() {
    const auto path = std::filesystem::temp_directory_path() / ("zv-tiny-" + std::to_string(::getpid()) + ".png");
    std::vector<uint8_t> pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    EXPECT_FALSE(WritePng(path, 2, 2, pixels));
    auto bytes = ReadWholeFile(path);
    std::filesystem::remove(path);
    return bytes.value_or("");
}

}  // namespace zv::testing_support

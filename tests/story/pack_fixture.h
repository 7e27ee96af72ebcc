// Content for a headless world: a pack file of the given assets in a temporary folder, set as the world's
// catalog, and a short silent song in WAV form.
#pragma once

#include "base/durable_file.h"
#include "engine/assets/assets.h"
#include "engine/assets/catalog.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace zv::story::testing_support {

// Builds a WAV in memory: a 44-byte header, then zero samples, with two 16-bit channels per frame.
// The lambdas write numbers low byte first, as RIFF demands, whatever the byte order of the host.
// The default 4800 frames at 48000 per second last 0.1 s.
inline std::string SilentWav(int frames = 4800) {
    std::string wav;
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) wav.push_back(static_cast<char>((v >> (8 * i)) & 0xFF)); };
    auto u16 = [&](uint16_t v) { for (int i = 0; i < 2; ++i) wav.push_back(static_cast<char>((v >> (8 * i)) & 0xFF)); };
    const uint32_t bytes = static_cast<uint32_t>(frames) * 4;
    wav += "RIFF";
    // Counts the bytes after this field: 36 of header plus the samples. For 4800 frames, bytes is
    // 19200 and the field holds 19236.
    u32(36 + bytes);
    wav += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(2);
    u32(48000);
    u32(48000 * 4);
    u16(4);
    u16(16);
    wav += "data";
    u32(bytes);
    wav.append(bytes, '\0');
    return wav;
}

inline constexpr const char* kTinyChart = "InitBeat,120,4\nS,0,6,4.5,10080\nE,0,0,4.5,20160\n";

// Must be built while a test runs, because the folder takes the current test's name. Keep it alive
// as long as the world may read the pack, since its destructor deletes the folder.
class PackFixture {
public:
    PackFixture(World& world, const std::map<std::string, std::string>& entries) {
        folder_ = std::filesystem::temp_directory_path() /
                  ("zv-story-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::string pack = "ZVPK-test-header";
        nlohmann::json assets = nlohmann::json::object();
        for (const auto& [key, bytes] : entries) {
            const auto crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())));
            // The offset is taken before the bytes are appended, so it marks the asset's start.
            // The first asset lies at 16, the length of the header text; if it has 10 bytes, the
            // next lies at 26.
            assets[key] = {{"pack", "packs/a.zvpk"}, {"type", "application/octet-stream"},
                           {"offset", pack.size()}, {"size", bytes.size()}, {"crc32", crc}};
            pack += bytes;
        }
        EXPECT_FALSE(WriteFileDurably(folder_ / "packs/a.zvpk", pack));
        nlohmann::json doc = {{"format", 1}, {"version", 3},
                              {"packs", {{"packs/a.zvpk", {{"size", pack.size()}, {"labels", {"Core"}}}}}},
                              {"assets", assets}};
        Catalog catalog;
        EXPECT_FALSE(Catalog::Parse(doc.dump(), catalog));
        world.Service<Assets>().SetCatalog(std::move(catalog), folder_);
    }
    ~PackFixture() { std::filesystem::remove_all(folder_); }

private:
    std::filesystem::path folder_;
};

}  // namespace zv::story::testing_support

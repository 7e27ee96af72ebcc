/*
 * Reads the season and chart pool out of a JSON file, turns a pool entry into the address used for
 * uploads, and keeps the frame key on disk. Loading and key handling return either a value or a
 * readable error string, so callers must check which one they hold. The difficulty range checked
 * while loading is what makes the later name lookup valid.
 */
#include "server/battle_config.h"

#include <nlohmann/json.hpp>

#include "base/durable_file.h"
#include "server/secrets.h"

namespace zv::server {

std::variant<BattleConfig, std::string> LoadBattleConfig(const std::filesystem::path& file) {
    const auto text = ReadWholeFile(file);
    if (!text) return "cannot read " + file.string();
    // With exceptions turned off for parsing, malformed text yields a discarded value that the
    // next line tests.
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return file.string() + " is not a JSON object";
    try {
        BattleConfig config;
        config.seasonId = json.at("seasonId").get<std::string>();
        config.seasonStart = json.at("seasonStart").get<std::int64_t>();
        config.battleEnd = json.at("battleEnd").get<std::int64_t>();
        config.seasonEnd = json.at("seasonEnd").get<std::int64_t>();
        // The announcement alone may be absent; a key missing from an at() lookup throws and ends
        // in the catch below, which names the file.
        config.announcement = json.value("announcement", "");
        for (const auto& slot : json.at("timeSlots"))
            config.timeSlots.push_back({slot.at("start").get<std::string>(), slot.at("end").get<std::string>()});
        for (const auto& chart : json.at("pool")) {
            PoolChart entry{chart.at("track").get<std::string>(), chart.at("difficulty").get<int>()};
            if (entry.track.empty() || entry.wireDifficulty < 0 || entry.wireDifficulty > 3)
                return file.string() + ": a pool chart needs a track and a difficulty of 0 to 3";
            config.pool.push_back(std::move(entry));
        }
        if (config.pool.size() < kOfferedCharts) return file.string() + ": the pool needs at least five charts";
        return config;
    } catch (const nlohmann::json::exception& e) {
        return file.string() + ": " + e.what();
    }
}

std::string ChartAddressOf(const PoolChart& chart) {
    static constexpr const char* kNames[] = {"detected", "invaded", "massive", "chaotic"};
    // The index is not checked here, so wireDifficulty must be 0 to 3: track "a/b" with 2 gives
    // "a/b/massive".
    return chart.track + "/" + kNames[chart.wireDifficulty];
}

std::variant<wire::BattleKey, std::string> LoadOrCreateBattleKey(const std::filesystem::path& dataDir) {
    const auto path = dataDir / "battle_key";
    if (std::filesystem::exists(path)) {
        const auto text = ReadWholeFile(path);
        const auto key = text ? wire::BattleKey::FromText(*text) : std::nullopt;
        if (!key) return path.string() + " does not hold a battle key; move it aside to make a new one";
        return *key;
    }
    const auto key = wire::BattleKey::Random();
    // A key that could not be stored is not returned, since the next start would make a different
    // one.
    if (auto error = WritePrivateFile(path, key.Text())) return *error;
    return key;
}

}  // namespace zv::server

// The settings file: addresses, keys and switches that a machine or a server hands the game (JSON object).
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace zv {

class Settings {
public:
    Settings() = default;
    explicit Settings(nlohmann::ordered_json values) : values_(std::move(values)) {}
    // Reads a JSON object; an error text when the file is missing or not an object.
    static std::optional<std::string> Load(const std::filesystem::path& file, Settings& out);

    [[nodiscard]] std::string GetString(const std::string& key, const std::string& fallback = "") const;
    [[nodiscard]] int GetInt(const std::string& key, int fallback = 0) const;
    [[nodiscard]] bool GetBool(const std::string& key, bool fallback = false) const;
    [[nodiscard]] bool Has(const std::string& key) const { return values_.contains(key); }
    void Set(const std::string& key, nlohmann::ordered_json value) { values_[key] = std::move(value); }
    [[nodiscard]] const nlohmann::ordered_json& Values() const { return values_; }

private:
    nlohmann::ordered_json values_ = nlohmann::ordered_json::object();
};

}  // namespace zv
